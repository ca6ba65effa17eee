// Feeds arbitrary bytes to the FDX reader. A file either reads or fails with a message; a file that
// reads is kept byte for byte, and a changed project always writes a document that reads again
// to the same script: the same elements in the same order, with texts that settle after one round
// (the markup closes an unclosed parenthetical, for one), the same title and author.
#include "exchange/fdx.h"
#include "model/screenplay.h"

#include <cstdint>
#include <cstdlib>

namespace {

using Script = QList<QPair<Element, QString>>;

Script script(const QString &source)
{
    QList<QPair<Element, QString>> entries;
    for (const ScriptLine &line : Screenplay::lines(source)) {
        if (line.element && !line.text.isEmpty())
            entries.append({*line.element, line.text});
    }
    return entries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const FDX::ReadResult result = FDX::read(bytes, QStringLiteral("fuzz"));
    if (!result.draft) {
        if (result.error.isEmpty())
            std::abort();
        return 0;
    }
    const Draft &draft = *result.draft;
    if (!draft.importedFDX || draft.importedFDX->data != bytes || FDX::write(draft) != bytes)
        std::abort();

    Draft changed = draft;
    changed.title += u'!';
    const FDX::ReadResult again = FDX::read(FDX::write(changed), QStringLiteral("fuzz"));
    if (!again.draft || again.draft->title != changed.title || again.draft->author != changed.author)
        std::abort();
    const Script before = script(changed.source);
    const Script after = script(again.draft->source);
    if (before.size() != after.size())
        std::abort();
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (before.at(i).first != after.at(i).first)
            std::abort();
    }
    Draft second = *again.draft;
    second.title += u'!';
    const FDX::ReadResult third = FDX::read(FDX::write(second), QStringLiteral("fuzz"));
    if (!third.draft || script(third.draft->source) != after)
        std::abort();
    return 0;
}
