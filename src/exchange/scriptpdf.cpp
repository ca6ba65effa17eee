/*
 * Lays out a screenplay as PDF pages: the full script with a title page, the scenes of one shoot
 * day, or the scenes in which one character speaks. Script lines become styled paragraphs in a
 * Body, which is paginated and then placed on pages; its style list must go with the paragraphs
 * through both steps, since they refer to it by index. The full script is handed on page by page,
 * while both kinds of sides are planned whole in sidesDocument. Plan functions return positioned
 * pages, make functions bytes, and sides come back empty when no scene is taken.
 */
#include "exchange/scriptpdf.h"

#include "model/element.h"
#include "model/strings.h"

#include <QHash>

#include <algorithm>
#include <functional>

namespace ScriptPDF {
namespace {

constexpr qreal pageHeight = 792;
constexpr qreal lineHeight = 12;

// Baselines are given from the page bottom and turned into the top-left coordinates of PdfText:
// 746 becomes 46.
qreal fromBottom(qreal y)
{
    return pageHeight - y;
}

} // namespace

// The frame is 432 points wide, from 108 to 540, and 648 high, which is 54 lines of 12 points; the
// page number at 746 lies above its top edge at 720.
QRectF bodyFrame()
{
    return Pdf::fromPdf(108, 72, 432, 648, pageHeight);
}

// Adds one script line to the body as one paragraph in the given font. Indents and right alignment
// follow from the line's element. A line without an element is added only when its raw text is
// empty, as a paragraph without indents; one with raw text adds nothing and returns false. The
// prefix carries the scene number of sides.
bool append(Body &body, const ScriptLine &line, const QString &prefix, const QFont &font)
{
    TextFlow::Style style;
    style.font = font;
    style.lineHeight = lineHeight;
    if (!line.element) {
        if (!line.raw.isEmpty())
            return false;
    } else {
        const Indents indent = indents(*line.element);
        style.leftIndent = indent.left;
        style.rightIndent = indent.right;
        style.alignRight = *line.element == Element::transition;
    }
    body.paragraphs.append({prefix + line.text, TextFlow::styleIndex(body.styles, style)});
    return true;
}

namespace {

// The title page, then each body page as it is laid out; false when the body cannot be laid out.
bool screenplayPages(const QList<ScriptLine> &lines, const TitlePage &titlePage,
                     const std::function<void(const PdfPage &)> &take)
{
    const QFont font = PdfFonts::script();
    Body body;
    for (const ScriptLine &line : lines)
        append(body, line, QString(), font);

    PdfPage cover;
    // Centres on 306, half the page width of 612; a limit of 0 leaves the text at full length.
    const auto line = [&](const QString &text, qreal baseline, qreal limit = 0) {
        cover.texts.append(Pdf::centred(text, font, 306, fromBottom(baseline), limit));
    };
    line(Strings::upper(titlePage.title), 455);
    if (!titlePage.author.isEmpty()) {
        line(QStringLiteral("Written by"), 415);
        line(titlePage.author, 397);
    }
    if (const auto label = Strings::nilIfEmpty(titlePage.draftLabel))
        line(Strings::upper(*label), 355);
    if (const auto basedOn = Strings::nilIfEmpty(titlePage.basedOn)) {
        line(QStringLiteral("Based on"), 250);
        line(*basedOn, 232, 360);
    }
    if (const auto contact = Strings::nilIfEmpty(titlePage.contact))
        line(*contact, 96, 360);
    // The cover is handed over before the body is laid out, so a caller may hold it when this
    // function returns false; both callers then drop what they have.
    take(cover);

    // Counts body pages only. The first carries no number and the second prints "2.", so the cover
    // does not shift the numbering.
    int counter = 1;
    return TextFlow::paginate(body.paragraphs, body.styles, bodyFrame(), [&](const QList<TextFlow::Line> &frame) {
        PdfPage page;
        if (counter >= 2)
            page.texts.append(Pdf::centred(QString::number(counter) + QLatin1Char('.'), font, 528, fromBottom(746)));
        Pdf::appendLines(page, frame, body.styles);
        take(page);
        ++counter;
    });
}

} // namespace

std::optional<PdfDocument> screenplayPlan(const QList<ScriptLine> &lines, const TitlePage &titlePage)
{
    PdfDocument document;
    document.title = titlePage.title;
    document.author = titlePage.author;
    if (!screenplayPages(lines, titlePage, [&](const PdfPage &page) { document.pages.append(page); }))
        return std::nullopt;
    return document;
}

std::optional<QByteArray> make(const Draft &draft)
{
    TitlePage titlePage;
    titlePage.title = draft.title;
    titlePage.author = draft.author;
    titlePage.draftLabel = draft.draftLabelText();
    titlePage.contact = draft.contactText();
    titlePage.basedOn = draft.basedOnText();
    // Each page is painted as soon as it is laid out: a long script is never held whole as pages.
    Pdf::Writer writer(titlePage.title, titlePage.author);
    // The result of add can be ignored here, because finish returns nothing once the writer has
    // failed.
    if (!screenplayPages(Screenplay::lines(draft.source), titlePage, [&](const PdfPage &page) { writer.add(page); }))
        return std::nullopt;
    return writer.finish();
}

QRectF sidesFrame()
{
    // The top edge is sixteen points lower than that of the script's body: it lies at 704, under
    // the header rule at 719.
    return Pdf::fromPdf(108, 72, 432, 632, pageHeight);
}

namespace {

// The lines [first, last] of one taken scene, its number and its heading line.
struct TakenScene {
    int number = 0;
    qsizetype first = 0;
    qsizetype last = 0;
};

// Trailing lines without display text are not part of the scene's sides; the heading always is.
qsizetype lastPrinted(const QList<ScriptLine> &lines, qsizetype first, qsizetype last)
{
    while (last > first && lines.at(last).text.isEmpty())
        --last;
    return last;
}

enum class Weight { regular, bold };

// Lays out the body in the sides frame under the header, rule and footer of every page.
std::optional<PdfDocument> sidesDocument(const Body &body, const QString &title, const QString &author,
                                         const QString &documentTitle, const QString &subtitle)
{
    // An empty list of frames counts as a failure too, so a returned document has at least one
    // page.
    const auto frames = TextFlow::paginate(body.paragraphs, body.styles, sidesFrame());
    if (!frames || frames->isEmpty())
        return std::nullopt;
    PdfDocument document;
    document.title = documentTitle;
    document.author = author;
    const QFont headerFont = PdfFonts::sans(14, QFont::DemiBold);
    const QFont smallFont = PdfFonts::sans(10);
    const QColor grey = QColor::fromRgbF(0.65f, 0.65f, 0.65f);
    int counter = 1;
    for (const QList<TextFlow::Line> &frame : *frames) {
        PdfPage page;
        // The limit of 468 equals the length of the rule below, from 72 to 540, so long titles are
        // shortened to the rule's width.
        page.texts.append(Pdf::centred(title, headerFont, 306, fromBottom(749), 468));
        page.texts.append(Pdf::centred(subtitle, smallFont, 306, fromBottom(732), 468));
        page.rules.append({QLineF(72, fromBottom(719), 540, fromBottom(719)), 0.5, grey});
        page.texts.append(Pdf::centred(QStringLiteral("Page ") + QString::number(counter), smallFont, 306,
                                       fromBottom(41)));
        Pdf::appendLines(page, frame, body.styles);
        document.pages.append(page);
        ++counter;
    }
    return document;
}

void appendSeparator(Body &body, const QFont &font)
{
    TextFlow::Style style;
    style.font = font;
    body.paragraphs.append({QString(), TextFlow::styleIndex(body.styles, style)});
}

} // namespace

std::optional<PdfDocument> sidesPlan(const Draft &draft, const ShootDay &day)
{
    return sidesPlan(draft, day, Screenplay::lines(draft.source));
}

std::optional<PdfDocument> sidesPlan(const Draft &draft, const ShootDay &day, const QList<ScriptLine> &lines)
{
    // Only scene headings with text are counted; the k-th of them, from 0, is scene k + 1 and is
    // paired with the k-th planned id.
    QList<qsizetype> starts;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const ScriptLine &line = lines.at(i);
        if (line.element == Element::scene && !line.text.isEmpty())
            starts.append(i);
    }
    QHash<QUuid, qsizetype> positions;
    if (draft.planning) {
        const QList<QUuid> &ids = draft.planning->sceneIDs;
        // The shorter of the two lists sets the limit. For a repeated id the inner lookup returns
        // the position already stored, so its first place wins.
        for (qsizetype k = 0; k < qMin(ids.size(), starts.size()); ++k)
            positions.insert(ids.at(k), positions.value(ids.at(k), k));
    }

    QList<TakenScene> taken;
    QSet<qsizetype> seen;
    // Scenes follow the day's order, not the script's. Ids without a heading are passed over and a
    // repeated one is taken once.
    for (const QUuid &id : day.sceneIDs) {
        const auto found = positions.constFind(id);
        if (found == positions.constEnd() || seen.contains(*found))
            continue;
        seen.insert(*found);
        const qsizetype k = *found;
        // A scene runs to the line before the next heading, the last one to the end of the script:
        // with headings at 0, 12 and 30, scene 2 covers 12 to 29.
        const qsizetype end = k + 1 < starts.size() ? starts.at(k + 1) - 1 : lines.size() - 1;
        taken.append({int(k + 1), starts.at(k), lastPrinted(lines, starts.at(k), end)});
    }

    const QFont font = PdfFonts::script();
    const QFont bold = PdfFonts::scriptBold();
    Body body;
    for (const TakenScene &scene : taken) {
        if (!body.isEmpty())
            appendSeparator(body, font);
        append(body, lines.at(scene.first), QString::number(scene.number) + QStringLiteral(". "), bold);
        for (qsizetype i = scene.first + 1; i <= scene.last; ++i)
            append(body, lines.at(i), QString(), font);
    }
    if (body.isEmpty())
        return std::nullopt;
    const QString subtitle = QStringLiteral("SCRIPT SIDES  \u00B7  ") + day.name + QStringLiteral("  \u00B7  ")
        + day.dateLabel();
    return sidesDocument(body, draft.title, draft.author,
                         draft.title + QStringLiteral(" - ") + day.name + QStringLiteral(" - Script Sides"),
                         subtitle);
}

std::optional<QByteArray> makeSides(const Draft &draft, const ShootDay &day)
{
    return makeSides(draft, day, Screenplay::lines(draft.source));
}

std::optional<QByteArray> makeSides(const Draft &draft, const ShootDay &day, const QList<ScriptLine> &lines)
{
    const auto document = sidesPlan(draft, day, lines);
    if (!document)
        return std::nullopt;
    return Pdf::render(*document);
}

std::optional<PdfDocument> castSidesPlan(const Draft &draft, const QString &character,
                                         const std::optional<QSet<QUuid>> &sceneIDs)
{
    const QList<ScriptLine> lines = Screenplay::lines(draft.source);
    return castSidesPlan(draft, character, sceneIDs, lines, Screenplay::scenes(lines, draft.source.size()));
}

std::optional<PdfDocument> castSidesPlan(const Draft &draft, const QString &character,
                                         const std::optional<QSet<QUuid>> &sceneIDs, const QList<ScriptLine> &lines,
                                         const QList<ScriptScene> &scenes)
{
    const QString name = Strings::upper(character);
    const QList<QUuid> noIDs;
    const QList<QUuid> &ids = draft.planning ? draft.planning->sceneIDs : noIDs;

    // Lines are in text order, so the first line starting at or after a location is found by bisection.
    const auto firstLineFrom = [&](qsizetype location) {
        return std::lower_bound(lines.begin(), lines.end(), location,
                                [](const ScriptLine &line, qsizetype at) { return line.range.location < at; })
            - lines.begin();
    };

    QList<TakenScene> taken;
    for (const ScriptScene &scene : scenes) {
        const bool speaks = std::any_of(scene.cast.begin(), scene.cast.end(), [&](const QString &cue) {
            return Strings::caseInsensitiveEquals(cue, name);
        });
        if (!speaks)
            continue;
        if (sceneIDs) {
            // With a filter given, a scene that has no planned id is left out; without one, the
            // plan is not consulted.
            const QUuid *id = at_safe(ids, scene.number - 1);
            if (!id || !sceneIDs->contains(*id))
                continue;
        }
        // The scene's last line is the one before the first line that starts at or after its end.
        // For a range from 100 to 250 and lines starting at 100, 140 and 250, the lines at 100 and
        // 140 are taken.
        const qsizetype first = firstLineFrom(scene.range.location);
        const qsizetype end = firstLineFrom(scene.range.end()) - 1;
        // Skips a range that no line starts in; the indices would otherwise run past the list or
        // backwards.
        if (first >= lines.size() || first > end)
            continue;
        taken.append({scene.number, first, lastPrinted(lines, first, end)});
    }
    if (taken.isEmpty())
        return std::nullopt;

    const QFont font = PdfFonts::script();
    const QFont bold = PdfFonts::scriptBold();
    Body body;
    for (const TakenScene &scene : taken) {
        if (!body.isEmpty())
            appendSeparator(body, font);
        append(body, lines.at(scene.first), QString::number(scene.number) + QStringLiteral(". "), bold);
        // True while the lines belong to the wanted character's speech. A matching cue sets it,
        // dialogue and parentheticals keep it, and any other line clears it: cue, parenthetical,
        // dialogue and action print bold, bold, bold, regular. Dialogue after that action stays
        // regular until the next matching cue.
        bool speaking = false;
        for (qsizetype i = scene.first + 1; i <= scene.last; ++i) {
            const ScriptLine &line = lines.at(i);
            if (line.element == Element::character) {
                speaking = Strings::caseInsensitiveEquals(Screenplay::characterName(line.text), name);
            } else if (!(speaking && (line.element == Element::dialogue || line.element == Element::parenthetical))) {
                speaking = false;
            }
            append(body, line, QString(), speaking ? bold : font);
        }
    }
    const QString subtitle = QStringLiteral("CAST SIDES  \u00B7  ") + name + QStringLiteral("  \u00B7  ")
        + QString::number(taken.size()) + QStringLiteral(" scenes");
    return sidesDocument(body, draft.title, draft.author,
                         draft.title + QStringLiteral(" - ") + name + QStringLiteral(" - Cast Sides"), subtitle);
}

std::optional<QByteArray> makeCastSides(const Draft &draft, const QString &character,
                                        const std::optional<QSet<QUuid>> &sceneIDs)
{
    const auto document = castSidesPlan(draft, character, sceneIDs);
    if (!document)
        return std::nullopt;
    return Pdf::render(*document);
}

std::optional<QByteArray> makeCastSides(const Draft &draft, const QString &character,
                                        const std::optional<QSet<QUuid>> &sceneIDs, const QList<ScriptLine> &lines,
                                        const QList<ScriptScene> &scenes)
{
    const auto document = castSidesPlan(draft, character, sceneIDs, lines, scenes);
    if (!document)
        return std::nullopt;
    return Pdf::render(*document);
}

} // namespace ScriptPDF
