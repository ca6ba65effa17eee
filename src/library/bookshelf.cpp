#include "library/bookshelf.h"

#include "model/strings.h"
#include "revisions/search.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace Bookshelf {

namespace {

bool contains(const QString &text, const QString &query)
{
    return !Screenplay::search(query, text, false).isEmpty();
}

QString formatText(const Draft &draft)
{
    return draft.projectFormat ? rawValue(*draft.projectFormat) : QStringLiteral("Screenplay");
}

QString lineText(const QString &text, std::pair<int, int> line)
{
    QString shown = text.mid(line.first, line.second);
    while (!shown.isEmpty() && (shown.back().isSpace() || shown.back() == QChar::LineSeparator))
        shown.chop(1);
    return shown;
}

// The lines of a title wrapped at the width: where each starts and how long it is, at most
// `limit` + 1 of them (enough to tell a title that needs more than `limit`), and whether one runs
// wider than the width.
struct Wrapped {
    QList<std::pair<int, int>> lines;
    bool overflows = false;
};

// Lines end where a line may end: between words, after a hyphen, at the title's own breaks. A word
// wider than a whole line stands alone and overflows it or, with `breakWideWords`, is broken
// inside where each line is full, as a lone piece of it would waste a line of four.
Wrapped wrapTitle(const QString &text, const QFont &font, double width, int limit, bool breakWideWords)
{
    const QFontMetricsF metrics(font);
    const auto fitsLine = [&](int from, int to) {
        return metrics.horizontalAdvance(lineText(text, {from, to - from})) <= width + 0.5;
    };
    Wrapped wrapped;
    const auto push = [&](int from, int to) { wrapped.lines.append({from, to - from}); };
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, text);
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    int start = 0;  // the line being filled
    int end = 0;    // its last place to break that fits
    for (int at = int(breaks.toNextBoundary()); at > 0 && wrapped.lines.size() <= limit;
         at = int(breaks.toNextBoundary())) {
        const bool mandatory = breaks.boundaryReasons().testFlag(QTextBoundaryFinder::MandatoryBreak);
        // A word that fits a line of its own starts the next line; one that does not starts here.
        if (!fitsLine(start, at) && end > start && (!breakWideWords || fitsLine(end, at))) {
            push(start, end);
            start = end;
        }
        if (!fitsLine(start, at)) {
            if (!breakWideWords)
                wrapped.overflows = true;
            while (breakWideWords && !fitsLine(start, at)) {
                // As many letters as the line holds, one at least.
                letters.setPosition(start);
                int full = int(letters.toNextBoundary());
                for (int next = full; next > 0 && next < at && fitsLine(start, next); next = int(letters.toNextBoundary()))
                    full = next;
                push(start, full);
                start = full;
            }
        }
        end = at;
        if ((mandatory || at == text.size()) && at > start) {
            push(start, at);
            start = at;
        }
    }
    return wrapped;
}

} // namespace

bool passes(const Draft &draft, const QString &search, std::optional<ProjectFormat> format)
{
    if (format && draft.projectFormat != format)
        return false;
    const std::optional<QString> query = Strings::nilIfEmpty(search);
    if (!query)
        return true;
    return contains(draft.title, *query) || contains(draft.author, *query);
}

QList<const Draft *> visibleDrafts(const QList<Draft> &drafts, const QString &search,
                                   std::optional<ProjectFormat> format)
{
    QList<const Draft *> visible;
    for (const Draft &draft : drafts) {
        if (passes(draft, search, format))
            visible.append(&draft);
    }
    return visible;
}

double layoutWidth(double measuredWidth)
{
    return std::min(measuredWidth, maximumWidth);
}

double shelfWidth(double measuredWidth)
{
    return layoutWidth(measuredWidth) - 2 * inset;
}

int coversPerShelf(double measuredWidth)
{
    const double fitting = (shelfWidth(measuredWidth) - 2 * shelfMargin + bookSpacing)
        / (coverWidth + bookSpacing);
    if (!(fitting >= 1)) // also a width that is no number
        return 1;
    return int(std::trunc(fitting));
}

QList<Shelf> shelves(qsizetype visibleCount, int perShelf)
{
    perShelf = std::max(perShelf, 1);
    QList<Shelf> result;
    for (qsizetype first = 0; first < visibleCount; first += perShelf)
        result.append(Shelf{first, std::min<qsizetype>(first + perShelf, visibleCount)});
    return result;
}

QString countText(qsizetype projectCount, const QLocale &locale)
{
    if (projectCount == 1)
        return QStringLiteral("1 screenplay");
    return locale.toString(qlonglong(projectCount)) + QStringLiteral(" screenplays");
}

QString statusText(qsizetype projectCount, bool reading, const QLocale &locale)
{
    const QString count = countText(projectCount, locale);
    return reading ? count + QStringLiteral(" · Reading the library…") : count;
}

int bindingRow(const QUuid &id)
{
    return int(quint8(id.toRfc4122().back()) % 6);
}

Binding binding(const QUuid &id)
{
    static const quint32 table[6][2] = {
        {0x743A31, 0x482621}, {0x385D55, 0x243D36}, {0x374F68, 0x232F47},
        {0x654D66, 0x3C293F}, {0x795634, 0x503A22}, {0x4D5C40, 0x313C2B},
    };
    const auto &row = table[bindingRow(id)];
    return {QColor::fromRgb(row[0]), QColor::fromRgb(row[1])};
}

QString formatLabel(const Draft &draft)
{
    return draft.projectFormat ? rawValue(*draft.projectFormat).toUpper() : QStringLiteral("SCREENPLAY");
}

QString accessibilityValue(const Draft &draft)
{
    if (draft.author.isEmpty())
        return formatText(draft);
    return formatText(draft) + QStringLiteral(", written by ") + draft.author;
}

CoverTitle coverTitle(const QString &title, QFont font, double width, double height)
{
    // A line break of the title's own breaks a line of the cover.
    QString text = title;
    text.replace(u'\n', QChar::LineSeparator);
    const int largest = font.pixelSize() > 0 ? font.pixelSize() : int(std::lround(font.pointSizeF()));
    const int smallest = int(std::ceil(largest * coverTitleShrink - 1e-9));
    CoverTitle result;
    const auto fits = [&](const Wrapped &wrapped, double spacing) {
        return !wrapped.overflows && wrapped.lines.size() <= coverTitleLines
            && wrapped.lines.size() * spacing <= height + 0.5;
    };
    const auto set = [&](const Wrapped &wrapped) {
        for (const auto &line : wrapped.lines)
            result.lines.append(lineText(text, line));
        return result;
    };
    // Whole words first (a line may end between words or after a hyphen), shrinking to the smallest size.
    Wrapped wrapped;
    double spacing = 0;
    for (int size = largest; size >= smallest; --size) {
        font.setPixelSize(size);
        spacing = QFontMetricsF(font).lineSpacing();
        result.pixelSize = size;
        wrapped = wrapTitle(text, font, width, coverTitleLines, false);
        if (fits(wrapped, spacing))
            return set(wrapped);
    }
    // Only a word wider than a line even at the smallest size is broken inside.
    if (wrapped.overflows) {
        wrapped = wrapTitle(text, font, width, coverTitleLines, true);
        if (fits(wrapped, spacing))
            return set(wrapped);
    }
    // At the smallest size: the lines the box holds, the last one cut where the rest no longer fits.
    const QList<std::pair<int, int>> &lines = wrapped.lines;
    if (lines.isEmpty())
        return result;
    const int shown = std::clamp(int((height + 0.5) / spacing), 1, std::min<int>(coverTitleLines, lines.size()));
    for (int k = 0; k + 1 < shown; ++k)
        result.lines.append(lineText(text, lines.at(k)));
    QString rest = text.mid(lines.at(shown - 1).first);
    rest.replace(QChar::LineSeparator, u' ');
    const QFontMetricsF metrics(font);
    const QChar ellipsis(0x2026);
    QString last = metrics.elidedText(rest.simplified(), Qt::ElideRight, width);
    if (!last.endsWith(ellipsis)) {
        // Elided to nothing but the mark, or whole when only white space was left out.
        while (!last.isEmpty() && metrics.horizontalAdvance(last + ellipsis) > width)
            last.chop(1);
        last += ellipsis;
    }
    result.lines.append(last);
    result.elided = true;
    return result;
}

} // namespace Bookshelf
