#pragma once

#include "model/draft.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// What the project bookshelf shows, apart from its pixels: which projects pass the filters, how
// many covers stand on a shelf, and the texts and colours of a cover.
namespace Bookshelf {

constexpr double bookSpacing = 32; // between neighbouring covers
constexpr double inset = 48;       // left and right of the header and the shelves
constexpr double coverWidth = 174;
constexpr double coverHeight = 238;
constexpr double shelfMargin = 24; // inside each end of a shelf
constexpr double maximumWidth = 1336;

// A project passes when its stored format is the filter (any, without one) and the search text,
// trimmed, is empty or found in its title or its author, ignoring case and diacritics.
bool passes(const Draft &draft, const QString &search, std::optional<ProjectFormat> format);
// The projects that pass, in the order given.
QList<const Draft *> visibleDrafts(const QList<Draft> &drafts, const QString &search,
                                   std::optional<ProjectFormat> format);

// The width the shelves are laid out in: the measured width, at most `maximumWidth`.
double layoutWidth(double measuredWidth);
// A shelf's width: the layout width less the inset on both sides.
double shelfWidth(double measuredWidth);
// How many covers stand on one shelf: at least one.
int coversPerShelf(double measuredWidth);

// The visible projects from `first` up to, not including, `end`, on one shelf.
struct Shelf {
    qsizetype first = 0;
    qsizetype end = 0;
    friend bool operator==(const Shelf &, const Shelf &) = default;
};
QList<Shelf> shelves(qsizetype visibleCount, int perShelf);

// "1 screenplay", or the count with the locale's digit grouping and " screenplays".
QString countText(qsizetype projectCount, const QLocale &locale = QLocale());
// The line under the title: the count, and while the rest of the library is read, that it is:
// "3 screenplays · Reading the library…".
QString statusText(qsizetype projectCount, bool reading, const QLocale &locale = QLocale());

// The cover's colours: the binding's row is the id's last byte modulo 6.
struct Binding {
    QColor cover;
    QColor edge;
};
int bindingRow(const QUuid &id);
Binding binding(const QUuid &id);

// "MOVIE", "SERIES" or, without a stored format, "SCREENPLAY".
QString formatLabel(const Draft &draft);
// "Movie", "Series" or "Screenplay", then ", written by " and the author when there is one.
QString accessibilityValue(const Draft &draft);

// A cover's title as it is drawn: its lines, set at a pixel size.
struct CoverTitle {
    int pixelSize = 0;
    QStringList lines;
    bool elided = false;  // the last line ends in an ellipsis, the rest of the title left out
};
constexpr int coverTitleLines = 4;
constexpr double coverTitleShrink = 0.68;
// The title in `font` (its pixel size the largest tried) in a box of `width` by `height`: in at
// most four lines broken between words (or after a hyphen), shrunk down to 0.68 of the size until
// it fits; a word is broken inside only when it alone is wider than a line at that smallest size;
// only when it fits at no size, set at the smallest and cut with "…" at the end of the last line
// the box holds.
CoverTitle coverTitle(const QString &title, QFont font, double width, double height);

} // namespace Bookshelf
