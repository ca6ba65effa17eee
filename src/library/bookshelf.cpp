#include "library/bookshelf.h"

#include "model/strings.h"
#include "revisions/search.h"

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

} // namespace Bookshelf
