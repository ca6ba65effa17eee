#include "model/compacttext.h"

CompactText::CompactText(const QString &text)
    : m_utf8(text.toUtf8())
{
    // The conversion leaves room for three bytes a unit; a script of plain letters needs one.
    m_utf8.squeeze();
}

CompactText CompactText::fromUtf8(QByteArray utf8)
{
    CompactText text;
    text.m_utf8 = std::move(utf8);
    return text;
}

CompactText Json::Codec<CompactText>::read(const Value &json, const Path &path)
{
    if (!json.isString())
        failType(path, "a string", json);
    const std::string_view text = json.utf8();
    return CompactText::fromUtf8(QByteArray(text.data(), qsizetype(text.size())));
}
