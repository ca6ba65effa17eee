#pragma once

#include "model/screenplay.h"

#include <QDialog>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The Go to Scene picker's rules, without widgets.
namespace ScenePicking {

// The text as a whole decimal integer: an optional sign and ASCII digits only, within 64 bits.
std::optional<qint64> wholeNumber(const QString &text);

// The scenes listed for the query: a lone number (or "#" and a number) picks that scene; otherwise
// every term must be found in the heading or a cast name, "#n" terms naming the scene by number.
QList<ScriptScene> results(const QList<ScriptScene> &scenes, const QSet<int> &bookmarks, bool bookmarksOnly,
                           const QString &query);

// Position in the results of the scene drawn as current: the highlighted one, else the first.
std::optional<qsizetype> currentIndex(const QList<ScriptScene> &results, std::optional<int> highlighted);

// The highlight after an arrow key: one step, held at both ends; nothing changes for an empty list.
std::optional<int> moved(const QList<ScriptScene> &results, std::optional<int> highlighted, int step);

// The message shown in place of an empty list.
QString emptyMessage(bool hasScenes, bool bookmarksOnly, bool hasBookmarks);

} // namespace ScenePicking

// The "Go to Scene" sheet. It never closes itself after `open`: its caller closes it.
class ScenePicker : public QDialog {
    Q_OBJECT
public:
    ScenePicker(const QList<ScriptScene> &scenes, const QSet<int> &bookmarks,
                std::function<void(const ScriptScene &)> open, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    QCheckBox *bookmarksToggle() const { return m_bookmarksOnly; }
    QListWidget *list() const { return m_list; }
    QLabel *messageLabel() const { return m_message; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *openButton() const { return m_open; }

    QList<ScriptScene> results() const;
    std::optional<ScriptScene> currentScene() const;
    std::optional<int> highlighted() const { return m_highlighted; }

public Q_SLOTS:
    // Arrow keys: -1 up, +1 down.
    void moveHighlight(int step);
    // Return and "Open Scene": opens the current scene, if any.
    void openCurrent();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();
    void showCurrent();

    QList<ScriptScene> m_scenes;
    QSet<int> m_bookmarks;
    std::function<void(const ScriptScene &)> m_onOpen;
    std::optional<int> m_highlighted;
    QList<ScriptScene> m_results;

    QCheckBox *m_bookmarksOnly;
    QLineEdit *m_search;
    QListWidget *m_list;
    QLabel *m_message;
    QPushButton *m_cancel;
    QPushButton *m_open;
};
