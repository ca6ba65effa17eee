/*
 * Turns workspaces into fixed texts and back; parsing draws its candidates from the one shared
 * list.
 */
#include "library/workspace.h"

#include "model/common.h"

QString rawValue(Workspace workspace)
{
    switch (workspace) {
    case Workspace::script: return QStringLiteral("Script");
    case Workspace::board: return QStringLiteral("Scene Board");
    case Workspace::storyboard: return QStringLiteral("Storyboard");
    case Workspace::production: return QStringLiteral("Production");
    }
    // Reached only by a value outside the cases above, which yields a null string.
    return {};
}

std::optional<Workspace> parseWorkspace(const QString &raw)
{
    return parseAmong(allWorkspaces(), raw);
}

const QList<Workspace> &allWorkspaces()
{
    // Built on the first call and kept, so the returned reference stays valid; a new workspace
    // needs an entry here and a case in rawValue.
    static const QList<Workspace> all{Workspace::script, Workspace::board, Workspace::storyboard,
                                      Workspace::production};
    return all;
}
