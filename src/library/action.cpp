/*
 * Maps menu commands to bus names and back, and sends them over one process-wide signal. post
 * builds the name from the prefix and the raw value; a receiver of posted can turn it back with
 * actionNamed. The raw values therefore have to stay unique and agree in both directions.
 */
#include "library/action.h"

#include "model/common.h"

QString rawValue(Action action)
{
    switch (action) {
    case Action::new_: return QStringLiteral("new");
    case Action::open: return QStringLiteral("open");
    case Action::find: return QStringLiteral("find");
    case Action::findNext: return QStringLiteral("findNext");
    case Action::findPrevious: return QStringLiteral("findPrevious");
    case Action::goToScene: return QStringLiteral("goToScene");
    case Action::focus: return QStringLiteral("focus");
    case Action::snapshot: return QStringLiteral("snapshot");
    case Action::namedSnapshot: return QStringLiteral("namedSnapshot");
    case Action::element: return QStringLiteral("element");
    case Action::workspace: return QStringLiteral("workspace");
    case Action::rewrite: return QStringLiteral("rewrite");
    case Action::voiceMemos: return QStringLiteral("voiceMemos");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

std::optional<Action> parseAction(const QString &raw)
{
    return parseAmong(allActions(), raw);
}

const QList<Action> &allActions()
{
    // Parsing searches this list, so a new action must be added here as well as in rawValue, or
    // its name will not be recognised.
    static const QList<Action> all{
        Action::new_,      Action::open,          Action::find,    Action::findNext,
        Action::findPrevious, Action::goToScene,  Action::focus,   Action::snapshot,
        Action::namedSnapshot, Action::element,   Action::workspace, Action::rewrite,
        Action::voiceMemos,
    };
    return all;
}

static const QString prefix = QStringLiteral("Inkwarden.");

QString name(Action action)
{
    return prefix + rawValue(action);
}

std::optional<Action> actionNamed(const QString &name)
{
    // "Inkwarden.find" leaves "find" to parse; a name without the prefix is refused first.
    if (!name.startsWith(prefix))
        return std::nullopt;
    return parseAction(name.mid(prefix.size()));
}

void post(Action action, const QVariant &object)
{
    CommandBus::instance().post(name(action), object);
}

CommandBus &CommandBus::instance()
{
    static CommandBus bus;
    return bus;
}

void CommandBus::post(const QString &name, const QVariant &object)
{
    // Directly connected receivers run before this returns.
    Q_EMIT posted(name, object);
}
