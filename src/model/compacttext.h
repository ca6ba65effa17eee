// A text kept as its UTF-8 bytes: what a project holds but does not show (its snapshots' scripts)
// takes about half the memory of a QString, and is read into one only when it is used.
#pragma once

#include "model/json.h"

#include <QByteArray>
#include <QString>

class CompactText {
public:
    CompactText() = default;
    // Implicit, as a text is stored wherever a QString was: `snapshot.source = draft.source`.
    CompactText(const QString &text);
    // Bytes that are already valid UTF-8, as the archive's parser hands them over.
    static CompactText fromUtf8(QByteArray utf8);

    QString toString() const { return QString::fromUtf8(m_utf8); }
    const QByteArray &utf8() const { return m_utf8; }
    bool isEmpty() const { return m_utf8.isEmpty(); }

    // Equal texts hold equal bytes (a lone surrogate, which UTF-8 cannot hold, is stored as "?").
    friend bool operator==(const CompactText &, const CompactText &) = default;

private:
    QByteArray m_utf8;
};

// Written as the JSON string of the same text held as a QString, byte for byte, straight from the
// UTF-8 bytes; read without a detour through UTF-16.
template <>
struct Json::Codec<CompactText> {
    static void write(Writer &w, const CompactText &v) { w.utf8String(v.utf8()); }
    static CompactText read(const Value &json, const Path &path);
};
