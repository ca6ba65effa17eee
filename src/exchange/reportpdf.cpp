/*
 * Lays out titled text entries as portrait pages and prints them, for a shoot day's packet and for
 * a list of tagged items. The entry builders turn planning data into plain heading and text pairs;
 * reportPlan flows these through a body frame and draws header, rule and page number around each
 * frame; reportPDF renders the plan to bytes. A failed layout or rendering travels up as an empty
 * optional. Text lines are joined with line feeds in the builders and split at them again in
 * reportPlan, so a line feed inside a stored value also starts a new paragraph.
 */
#include "exchange/reportpdf.h"

#include "planning/shootscene.h"
#include "model/strings.h"

#include <QSet>

#include <algorithm>

namespace PlanningExport {
namespace {

// Has to equal PdfDocument::height() for the portrait page that reportPlan leaves as the default;
// the rectangles below are flipped against it.
constexpr qreal pageHeight = 792;

QColor grey(float level)
{
    return QColor::fromRgbF(level, level, level);
}

} // namespace

std::optional<PdfDocument> reportPlan(const QString &title, const QString &subtitle,
                                      const QList<ReportEntry> &entries)
{
    TextFlow::Style heading;
    heading.font = PdfFonts::sans(11, QFont::DemiBold);
    heading.spaceBefore = 9;
    heading.spaceAfter = 3;
    TextFlow::Style text;
    text.font = PdfFonts::sans(10);
    text.spaceAfter = 2;
    // Paragraphs name their style by its index in this list: 0 is the heading, 1 the text. The
    // same list goes to paginate and to appendLines, so the order must stay.
    const QList<TextFlow::Style> styles{heading, text};

    QList<TextFlow::Paragraph> paragraphs;
    for (const ReportEntry &entry : entries) {
        if (!entry.title.isEmpty()) {
            for (const QString &line : entry.title.split(QLatin1Char('\n')))
                paragraphs.append({line, 0});
        }
        if (!entry.text.isEmpty()) {
            // split keeps empty parts, so a blank line inside the text stays as an empty
            // paragraph.
            for (const QString &line : entry.text.split(QLatin1Char('\n')))
                paragraphs.append({line, 1});
        }
    }
    // The body covers 51 to 681 points from the page bottom, between the page number's box, which
    // ends at 29 + 15 = 44, and the header rule at 690.
    const auto frames = TextFlow::paginate(paragraphs, styles, Pdf::fromPdf(44, 51, 524, 630, pageHeight));
    if (!frames)
        return std::nullopt;

    PdfDocument document;
    document.title = title + QStringLiteral(" \u2014 ") + subtitle;
    const QColor dark = grey(0.12f);
    int number = 1;
    for (const QList<TextFlow::Line> &frame : *frames) {
        PdfPage page;
        Pdf::appendBoxedText(page, title, PdfFonts::sans(22, QFont::DemiBold), dark,
                             Pdf::fromPdf(44, 727, 524, 28, pageHeight));
        Pdf::appendBoxedText(page, subtitle, PdfFonts::sans(12), dark, Pdf::fromPdf(44, 699, 524, 19, pageHeight));
        // The header rule is a filled rectangle one point high, so it is painted before the texts.
        page.fills.append({Pdf::fromPdf(44, 690, 524, 1, pageHeight), grey(0.76f)});
        Pdf::appendLines(page, frame, styles);
        Pdf::appendBoxedText(page, QStringLiteral("Page ") + QString::number(number), PdfFonts::sans(9), grey(0.35f),
                             Pdf::fromPdf(44, 29, 100, 15, pageHeight));
        document.pages.append(page);
        ++number;
    }
    return document;
}

std::optional<QByteArray> reportPDF(const QString &title, const QString &subtitle,
                                    const QList<ReportEntry> &entries)
{
    const auto document = reportPlan(title, subtitle, entries);
    if (!document)
        return std::nullopt;
    return Pdf::render(*document);
}

namespace {

// "Label: value" when the value holds more than white space, the value printed as stored.
void appendLabelled(QStringList &lines, const QString &label, const QString &value)
{
    if (!value.trimmed().isEmpty())
        lines.append(label + QStringLiteral(": ") + value);
}

const QString dot = QStringLiteral(" \u00b7 ");

} // namespace

QString shootDaySubtitle(const ShootDay &day)
{
    return day.name + dot + day.dateLabel() + QStringLiteral(" \u00b7 Daily Production Packet");
}

QList<ReportEntry> shootDayEntries(const Draft &draft, const ShootDay &day)
{
    return shootDayEntries(day, shootScenes(draft, day));
}

QList<ReportEntry> shootDayEntries(const ShootDay &day, const QList<ShootScene> &scenes)
{
    QList<ReportEntry> entries;

    QStringList details;
    appendLabelled(details, QStringLiteral("Crew call (local time)"), day.crewCall);
    appendLabelled(details, QStringLiteral("Set address"), day.address);
    appendLabelled(details, QStringLiteral("Parking and access"), day.parking);
    appendLabelled(details, QStringLiteral("Production notes"), day.notes);
    if (!details.isEmpty())
        entries.append({QStringLiteral("Call Details"), details.join(QLatin1Char('\n'))});

    // Names are collected once across the scenes, compared exactly as spelled, and sorted
    // afterwards, so the call list does not depend on the order of the scenes.
    QStringList cast;
    QSet<QString> seen;
    for (const ShootScene &scene : scenes) {
        if (!scene.scene)
            continue;
        for (const QString &name : scene.cast()) {
            if (!seen.contains(name)) {
                seen.insert(name);
                cast.append(name);
            }
        }
    }
    std::sort(cast.begin(), cast.end(), Strings::plainLess);
    if (!cast.isEmpty()) {
        QStringList calls;
        for (const QString &name : cast) {
            // A cast member without a call stays in the list, marked as still to be decided,
            // rather than dropping out.
            const QString call = day.castCall(name);
            calls.append(call.isEmpty() ? name + QStringLiteral(" \u00b7 Call time TBD") : name + dot + call);
        }
        entries.append({QStringLiteral("Cast Calls"), calls.join(QLatin1Char('\n'))});
    }

    // A day without scenes still prints its call details, followed by this one notice.
    if (scenes.isEmpty()) {
        entries.append({QStringLiteral("Scenes"), QStringLiteral("No scenes assigned.")});
        return entries;
    }
    // The number in the heading is the place in the given list, from 1, not the scene's number in
    // the script: the third entry starts with "3  |  ".
    for (qsizetype i = 0; i < scenes.size(); ++i) {
        const ShootScene &scene = scenes.at(i);
        QStringList lines;
        appendLabelled(lines, QStringLiteral("Cast"), scene.cast().join(QStringLiteral(", ")));
        appendLabelled(lines, QStringLiteral("Story beat"), scene.storyBeat());
        appendLabelled(lines, QStringLiteral("Production notes"), scene.breakdown.notes);
        appendLabelled(lines, QStringLiteral("Review"), scene.warnings().join(QStringLiteral(", ")));
        // The revision ends up on a line of its own under the notice, because the line feed splits
        // them into two paragraphs.
        if (const auto revision = scene.scheduleRevision(day))
            lines.append(QStringLiteral("Scene heading changed\n") + *revision);
        for (BreakdownDepartment department : allBreakdownDepartments()) {
            const QString line = scene.departmentDetails(department);
            if (!line.trimmed().isEmpty())
                lines.append(rawValue(department) + QStringLiteral(": ") + line);
        }
        for (const PlannedShot &planned : scene.shots) {
            const Shot &shot = planned.shot;
            QStringList summary;
            // The first part holds at least the blank between label and name, so the test for
            // empty parts matters for camera details and status: without camera details the line
            // reads "label name · status", with no doubled dot.
            for (const QString &part : {planned.label + QLatin1Char(' ') + shot.name(), shot.cameraDetails(),
                                        rawValue(shot.status)}) {
                if (!part.isEmpty())
                    summary.append(part);
            }
            lines.append(summary.join(dot));
            appendLabelled(lines, QStringLiteral("Action"), shot.action);
            appendLabelled(lines, QStringLiteral("Preferred take"), shot.preferredTake.value_or(QString()));
            appendLabelled(lines, QStringLiteral("Coverage notes"), shot.coverageNotes.value_or(QString()));
        }
        entries.append({QString::number(i + 1) + QStringLiteral("  |  ") + scene.label(), lines.join(QLatin1Char('\n'))});
    }
    return entries;
}

std::optional<QByteArray> shootDayPDF(const Draft &draft, const ShootDay &day)
{
    return reportPDF(draft.title, shootDaySubtitle(day), shootDayEntries(draft, day));
}

std::optional<QByteArray> shootDayPDF(const Draft &draft, const ShootDay &day, const QList<ShootScene> &scenes)
{
    return reportPDF(draft.title, shootDaySubtitle(day), shootDayEntries(day, scenes));
}

QString taggedItemsSubtitle(const std::optional<BreakdownDepartment> &department)
{
    return (department ? rawValue(*department) : QStringLiteral("All Departments"))
        + QStringLiteral(" \u00b7 Tagged Items");
}

QList<ReportEntry> taggedItemsEntries(const QList<BreakdownTagRow> &rows,
                                      const std::optional<BreakdownDepartment> &department)
{
    // The empty title makes reportPlan print the notice alone, without a heading.
    if (rows.isEmpty())
        return {{QString(), QStringLiteral("No tagged items.")}};
    QList<ReportEntry> entries;
    for (const BreakdownTagRow &row : rows) {
        // With one department chosen the subtitle already names it; across all departments each
        // heading carries its own.
        const QString title = department ? row.item.name : row.item.name + dot + rawValue(row.item.department);
        const QString text = row.sceneLabel() + (row.needsReview() ? QStringLiteral(" \u00b7 Needs Review") : QString())
            + QStringLiteral(" \u2014 \u201c") + row.tag.excerpt + QStringLiteral("\u201d");
        entries.append({title, text});
    }
    return entries;
}

std::optional<QByteArray> taggedItemsPDF(const Draft &draft, const QList<BreakdownTagRow> &rows,
                                         const std::optional<BreakdownDepartment> &department)
{
    return reportPDF(draft.title, taggedItemsSubtitle(department), taggedItemsEntries(rows, department));
}

} // namespace PlanningExport
