#pragma once

#include <QString>

// Small text rules shared by the exchange readers and writers.
namespace ExchangeText {

// White space as the header and paragraph rules mean it: tab and the Unicode space separators,
// not line ends.
inline bool isBlankSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// The text without leading and trailing white space (line ends are kept).
inline QString trimmedBlank(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankSpace(text.at(begin)))
        ++begin;
    while (end > begin && isBlankSpace(text.at(end - 1)))
        --end;
    return text.sliced(begin, end - begin).toString();
}

inline bool isBlank(QStringView text)
{
    for (QChar c : text) {
        if (!isBlankSpace(c))
            return false;
    }
    return true;
}

} // namespace ExchangeText
