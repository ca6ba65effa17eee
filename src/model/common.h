#pragma once

#include <QList>
#include <QString>

#include <optional>

// A range of script text in UTF-16 code units, as QString indexes it.
struct TextRange {
    qsizetype location = 0;
    qsizetype length = 0;

    qsizetype end() const { return location + length; }
    bool contains(qsizetype index) const { return index >= location && index < end(); }
    friend bool operator==(const TextRange &, const TextRange &) = default;
};

// The value among `all` whose stored raw value (`rawValue`) is `raw`, or nothing.
template <typename E>
std::optional<E> parseAmong(const QList<E> &all, const QString &raw)
{
    for (E value : all) {
        if (rawValue(value) == raw)
            return value;
    }
    return std::nullopt;
}

// The element at an index, or nothing when the index is out of range.
template <typename T>
const T *at_safe(const QList<T> &list, qsizetype index)
{
    if (index < 0 || index >= list.size())
        return nullptr;
    return &list.at(index);
}

template <typename T>
T *at_safe(QList<T> &list, qsizetype index)
{
    if (index < 0 || index >= list.size())
        return nullptr;
    return &list[index];
}
