#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

// The menu commands that the project window carries out. The menus are built at the application
// level, where no window state is at hand, so each command travels on one process-wide bus under
// the name "Inkwarden." followed by its raw value (the case name). `new_` is `new`: the keyword is
// taken.
enum class Action {
    new_,
    open,
    find,
    findNext,
    findPrevious,
    goToScene,
    focus,
    snapshot,
    namedSnapshot,
    element,
    workspace,
    rewrite,
    voiceMemos,
};

// The case name, e.g. "findNext".
QString rawValue(Action action);
// Exactly the case names, case-sensitive; nothing for any other text, the empty text included.
std::optional<Action> parseAction(const QString &raw);
const QList<Action> &allActions();

// The command's name on the bus: "Inkwarden." followed by the raw value.
QString name(Action action);
// The command travelling under a bus name, if any.
std::optional<Action> actionNamed(const QString &name);

// Posts the command with its value, if it carries one: an Element, a Workspace or a RewriteMode
// (the value itself, never its display text). Delivered on the posting thread.
void post(Action action, const QVariant &object = QVariant());

// The one command bus of the process. Receivers connect to `posted` and check the value's exact
// type with `commandValue`, doing nothing when it is missing or of another type.
class CommandBus : public QObject {
    Q_OBJECT
public:
    static CommandBus &instance();

    void post(const QString &name, const QVariant &object);

Q_SIGNALS:
    void posted(const QString &name, const QVariant &object);

private:
    CommandBus() = default;
};

// The value a command carries, only when it is exactly of type T (no conversion: an int or a text
// never reads as an enumeration).
template <typename T>
std::optional<T> commandValue(const QVariant &object)
{
    if (!object.isValid() || object.metaType() != QMetaType::fromType<T>())
        return std::nullopt;
    return object.value<T>();
}
