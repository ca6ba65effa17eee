#pragma once

#include <QList>
#include <QString>

#include <optional>

// The project window's four workspaces. Declaration order is the order of the Workspace menu and
// of the window's workspace picker; the raw value is the title shown for each.
enum class Workspace { script, board, storyboard, production };

QString rawValue(Workspace workspace);
// Exactly the four titles, case and spaces included.
std::optional<Workspace> parseWorkspace(const QString &raw);
const QList<Workspace> &allWorkspaces();
