// Finding a text in the script, literally or ignoring case and accents, with ranges in the script's own units.
#pragma once

#include "model/common.h"

#include <QList>
#include <QString>

#include <vector>

namespace Screenplay {

// A text with its caseless, accentless form, folded once on the first caseless search and kept, so
// that any number of queries over one version of the script fold it only once. Every folded unit
// belongs to one cluster: a character of the text together with the combining marks that folding
// dropped after it, so that a match never splits the two. Copies share their data; the first
// caseless search of one object must not race another use of it.
class FoldedText {
public:
    FoldedText() = default;
    explicit FoldedText(const QString &text) : m_source(text) {}

    const QString &source() const { return m_source; }

    // Every non-overlapping occurrence of the query, leftmost first, as ranges of the source. With
    // matchCase the code units must be equal; without it case and diacritics are ignored. An empty
    // query finds nothing.
    QList<TextRange> find(const QString &query, bool matchCase = false) const;
    // Folds the text now, when it has not been: the first caseless search then folds nothing.
    void fold() const;
    bool folded() const { return m_folded; }

private:
    // A cluster whose folded and original lengths are not both one unit (a dropped mark, a
    // surrogate pair, a letter that folds to two). Units between such clusters map one to one.
    struct Span {
        qsizetype folded = 0;
        qsizetype foldedEnd = 0;
        qsizetype source = 0;
        qsizetype sourceEnd = 0;
    };

    // Walks the uneven spans alongside folded positions that only grow, as the matches of one
    // search do, so that mapping a match back costs no search of the spans.
    class Cursor {
    public:
        explicit Cursor(const FoldedText &text) : m_text(text) {}
        bool startsCluster(qsizetype folded);
        // Where the cluster starting at this folded unit starts in the source; the source's end
        // for the folded text's end.
        qsizetype sourceAt(qsizetype folded);

    private:
        // The last uneven span starting at or before the folded unit, or null.
        const Span *spanAt(qsizetype folded);
        const FoldedText &m_text;
        size_t m_next = 0;  // the first span starting after the last position asked
    };

    void foldWhole() const;

    QString m_source;
    mutable bool m_folded = false;
    mutable QString m_text;            // the folded form
    mutable std::vector<Span> m_spans; // ascending
};

// Every non-overlapping occurrence of the query in the text, leftmost first, as UTF-16 ranges of
// the text. With matchCase the code units must be equal; without it case and diacritics are
// ignored. An empty query finds nothing.
QList<TextRange> search(const QString &query, const QString &text, bool matchCase = false);

} // namespace Screenplay
