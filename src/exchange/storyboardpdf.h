#pragma once

#include "exchange/pdfdocument.h"
#include "model/draft.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The storyboard printed on landscape pages, six frames a page, three across and two down.
namespace PlanningExport {

// What one frame shows, in the order of the storyboard.
struct StoryboardFrame {
    QString labelLine;  // shot label, "  ·  ", scene title or "Unassigned"
    QString name;
    QString camera;     // camera details, "  ·  ", status
    QString action;
    std::optional<QByteArray> image;
};

// The pages of a storyboard: at least one, which says so when there are no frames.
PdfDocument storyboardPlan(const QString &title, const QString &author, const QList<StoryboardFrame> &frames);

// The frames of every planned shot of the project, scene by scene in script order, then the
// unassigned ones.
QList<StoryboardFrame> storyboardFrames(const Draft &draft);
std::optional<QByteArray> storyboardPDF(const Draft &draft);

} // namespace PlanningExport
