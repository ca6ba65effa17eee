#include "exchange/exchange.h"

#include "model/screenplay.h"
#include "model/scripttext.h"

namespace {

// Keys are matched on the lower-cased line, so "TITLE:" and "Title:" both start a header.
bool startsWithKey(QStringView line, QLatin1StringView key)
{
    // Lower-casing never shortens a character, so only the first few can make up the key; one more
    // is kept so that a combining mark after the colon still counts as part of that character.
    return ScriptText::startsWithChars(line.left(key.size() + 4).toString().toLower(), key);
}

// The header holds one line per key: a line end inside a value would end it early and spill the
// rest of the value into the script.
QString headerValue(const QString &value)
{
    QString line = value;
    line.replace(QLatin1StringView("\r\n"), QLatin1StringView(" "));
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return line;
}

} // namespace

namespace Exchange {

Draft readText(const QString &text, const QString &title)
{
    const QString normalized = Screenplay::normalize(text);
    qsizetype begin = 0;
    qsizetype end = normalized.size();
    while (begin < end && normalized.at(begin) == QChar(0xFEFF))
        ++begin;
    while (end > begin && normalized.at(end - 1) == QChar(0xFEFF))
        --end;
    const QStringView body = QStringView(normalized).sliced(begin, end - begin);

    Draft draft;
    draft.title = title;

    // The script starts after the header block, if the first line opens one.
    qsizetype scriptStart = 0;
    if (startsWithKey(body, QLatin1StringView("title:"))) {
        qsizetype lineStart = 0;
        while (lineStart < body.size()) {
            qsizetype lineEnd = body.indexOf(u'\n', lineStart);
            if (lineEnd < 0)
                lineEnd = body.size();
            const QStringView line = body.sliced(lineStart, lineEnd - lineStart);
            if (ScriptText::trimmedSpacesTabs(line).isEmpty()) {
                // An empty line ends the block and goes with it; a line of spaces stays in the script.
                if (line.isEmpty())
                    lineStart = qMin(lineEnd + 1, body.size());
                break;
            }
            if (startsWithKey(line, QLatin1StringView("title:"))) {
                const QString value = ScriptText::trimmedSpacesTabs(line.sliced(6)).toString();
                if (!value.isEmpty())
                    draft.title = value;
            } else if (startsWithKey(line, QLatin1StringView("author:"))
                       || startsWithKey(line, QLatin1StringView("authors:"))) {
                draft.author = ScriptText::trimmedSpacesTabs(line.sliced(line.indexOf(u':') + 1)).toString();
            }
            lineStart = lineEnd + 1;
        }
        scriptStart = qMin(lineStart, body.size());
    }
    draft.source = body.sliced(scriptStart).toString();
    return draft;
}

QString writeText(const Draft &draft)
{
    return QLatin1StringView("Title: ") + headerValue(draft.title) + QLatin1StringView("\nAuthor: ")
        + headerValue(draft.author) + QLatin1StringView("\n\n") + draft.source;
}

} // namespace Exchange
