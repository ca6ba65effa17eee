#pragma once

#include "exchange/pdfdocument.h"
#include "model/draft.h"
#include "model/shootday.h"
#include "planning/breakdowntagrows.h"
#include "planning/shootscene.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Production reports printed as flowing entries under a repeated header, with a page number.
namespace PlanningExport {

// A heading and its text; either may be empty and is then left out. Each line of the text is a
// paragraph of its own.
struct ReportEntry {
    QString title;
    QString text;
    friend bool operator==(const ReportEntry &, const ReportEntry &) = default;
};

// The report's pages: title, subtitle and rule on every page, the entries flowing through the
// body frame, "Page N" at the bottom left. Absent when the body cannot be laid out.
std::optional<PdfDocument> reportPlan(const QString &title, const QString &subtitle,
                                      const QList<ReportEntry> &entries);
std::optional<QByteArray> reportPDF(const QString &title, const QString &subtitle,
                                    const QList<ReportEntry> &entries);

// The daily production packet of a shoot day: call details, cast calls, then everything the crew
// needs per scheduled scene.
QString shootDaySubtitle(const ShootDay &day);
QList<ReportEntry> shootDayEntries(const Draft &draft, const ShootDay &day);
// The same from the day's shoot scenes (`shootScenes` of the day), for a caller that holds them.
QList<ReportEntry> shootDayEntries(const ShootDay &day, const QList<ShootScene> &scenes);
std::optional<QByteArray> shootDayPDF(const Draft &draft, const ShootDay &day);
std::optional<QByteArray> shootDayPDF(const Draft &draft, const ShootDay &day, const QList<ShootScene> &scenes);

// The tagged items report of the given rows, for one department or all (absent).
QString taggedItemsSubtitle(const std::optional<BreakdownDepartment> &department);
QList<ReportEntry> taggedItemsEntries(const QList<BreakdownTagRow> &rows,
                                      const std::optional<BreakdownDepartment> &department);
std::optional<QByteArray> taggedItemsPDF(const Draft &draft, const QList<BreakdownTagRow> &rows,
                                         const std::optional<BreakdownDepartment> &department);

} // namespace PlanningExport
