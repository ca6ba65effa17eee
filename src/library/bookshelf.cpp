#include "library/bookshelf.h"

#include "model/strings.h"
#include "revisions/search.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QTextLayout>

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

// Where each line of the text starts and how long it is, wrapped at the width: at most `limit` + 1
// lines, enough to tell a text that needs more than `limit`.
QList<std::pair<int, int>> wrappedLines(const QString &text, const QFont &font, double width, int limit,
                                        QTextOption::WrapMode mode)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(mode);
    layout.setTextOption(option);
    QList<std::pair<int, int>> lines;
    layout.beginLayout();
    while (lines.size() <= limit) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        lines.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    return lines;
}

// Whether a line ends inside a word: a word wider than a line was broken.
bool brokeInsideAWord(const QString &text, const QList<std::pair<int, int>> &lines)
{
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    for (const auto &[start, length] : lines) {
        const int end = start + length;
        if (end >= text.size())
            continue;
        breaks.setPosition(end);
        if (!breaks.isAtBoundary())
            return true;
    }
    return false;
}

QString lineText(const QString &text, std::pair<int, int> line)
{
    QString shown = text.mid(line.first, line.second);
    while (!shown.isEmpty() && (shown.back().isSpace() || shown.back() == QChar::LineSeparator))
        shown.chop(1);
    return shown;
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
    QList<std::pair<int, int>> lines;
    double spacing = 0;
    for (int size = largest; size >= smallest; --size) {
        font.setPixelSize(size);
        spacing = QFontMetricsF(font).lineSpacing();
        result.pixelSize = size;
        // Between words where the words fit; a word wider than a line breaks where a line is full,
        // as a lone piece of it (a hyphen) would waste a line of four.
        for (const QTextOption::WrapMode mode : {QTextOption::WrapAtWordBoundaryOrAnywhere, QTextOption::WrapAnywhere}) {
            lines = wrappedLines(text, font, width, coverTitleLines, mode);
            if (lines.size() <= coverTitleLines && lines.size() * spacing <= height + 0.5) {
                for (const auto &line : std::as_const(lines))
                    result.lines.append(lineText(text, line));
                return result;
            }
            if (!brokeInsideAWord(text, lines))
                break;
        }
    }
    // At the smallest size: the lines the box holds, the last one cut where the rest no longer fits.
    const int shown = std::clamp(int((height + 0.5) / spacing), 1, coverTitleLines);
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
