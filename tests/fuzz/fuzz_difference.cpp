// The line difference of any two texts is an edit script that turns the one into the other: the
// lines it keeps of each side are the same lines in the same order, whatever the cost bound cut.
#include "revisions/difference.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

QStringList kept(const QStringList &lines, const QList<qsizetype> &dropped)
{
    QStringList result;
    qsizetype next = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (next < dropped.size() && dropped.at(next) == i) {
            ++next;
            continue;
        }
        result.append(lines.at(i));
    }
    check(next == dropped.size());
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Bytes as Latin-1, split into two texts at the first NUL; a small alphabet of lines repeats often.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = bytes.indexOf('\0');
    const QString before = QString::fromLatin1(split < 0 ? bytes : bytes.first(split));
    const QString after = QString::fromLatin1(split < 0 ? QByteArray() : bytes.sliced(split + 1));
    const QStringList a = Difference::splitLines(before);
    const QStringList b = Difference::splitLines(after);
    const Difference::Script script = Difference::lines(a, b);
    for (qsizetype k = 1; k < script.removals.size(); ++k)
        check(script.removals.at(k - 1) < script.removals.at(k));
    for (qsizetype k = 1; k < script.insertions.size(); ++k)
        check(script.insertions.at(k - 1) < script.insertions.at(k));
    check(kept(a, script.removals) == kept(b, script.insertions));
    return 0;
}
