#pragma once

#include "exchange/pdfdocument.h"
#include "exchange/textflow.h"
#include "model/draft.h"
#include "model/screenplay.h"
#include "model/shootday.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

// Script text printed as screenplay pages: US Letter, the script font at a fixed 12-point line,
// elements set between their indents. Every document is planned (see PdfDocument) and painted;
// the screenplay paints each page as soon as it is planned. A plan or a document is absent when
// the body cannot be laid out.
namespace ScriptPDF {

// The title page's fields, as the project holds them.
struct TitlePage {
    QString title;
    QString author;
    QString draftLabel;
    QString contact;
    QString basedOn;
};

// A body under construction: one paragraph per printed line.
struct Body {
    QList<TextFlow::Paragraph> paragraphs;
    QList<TextFlow::Style> styles;
    bool isEmpty() const { return paragraphs.isEmpty(); }
};

// The screenplay body frame: 54 lines of 12 points, 108 to 540 across.
QRectF bodyFrame();

// Appends one classified line: notes and lines of blanks print nothing, a blank line prints an
// empty line, any other line its display text after the prefix, between the element's indents.
// Returns false when the line prints nothing.
bool append(Body &body, const ScriptLine &line, const QString &prefix, const QFont &font);

// The title page and the body pages of a script, page numbers from the second body page on.
std::optional<PdfDocument> screenplayPlan(const QList<ScriptLine> &lines, const TitlePage &titlePage);

// The screenplay document of a project.
std::optional<QByteArray> make(const Draft &draft);

// The sides body frame: 108 to 540 across, 72 to 704 up the page.
QRectF sidesFrame();

// The script sides of a shoot day: its scheduled scenes still in the script, in shooting order,
// each once. Absent when none of them is in the script.
std::optional<PdfDocument> sidesPlan(const Draft &draft, const ShootDay &day);
std::optional<QByteArray> makeSides(const Draft &draft, const ShootDay &day);
// The same from the project's script already read into lines (`Screenplay::lines` of its source).
std::optional<PdfDocument> sidesPlan(const Draft &draft, const ShootDay &day, const QList<ScriptLine> &lines);
std::optional<QByteArray> makeSides(const Draft &draft, const ShootDay &day, const QList<ScriptLine> &lines);

// The cast sides of one character: the scenes the character speaks in, in script order, limited
// to the given scene ids when there are any; the character's cues and speeches are bold. Absent
// when no scene is taken.
std::optional<PdfDocument> castSidesPlan(const Draft &draft, const QString &character,
                                         const std::optional<QSet<QUuid>> &sceneIDs);
std::optional<QByteArray> makeCastSides(const Draft &draft, const QString &character,
                                        const std::optional<QSet<QUuid>> &sceneIDs);
// The same from the project's script already read: its lines and the scenes parsed from them.
std::optional<PdfDocument> castSidesPlan(const Draft &draft, const QString &character,
                                         const std::optional<QSet<QUuid>> &sceneIDs, const QList<ScriptLine> &lines,
                                         const QList<ScriptScene> &scenes);
std::optional<QByteArray> makeCastSides(const Draft &draft, const QString &character,
                                        const std::optional<QSet<QUuid>> &sceneIDs, const QList<ScriptLine> &lines,
                                        const QList<ScriptScene> &scenes);

} // namespace ScriptPDF
