#pragma once

#include "model/draft.h"
#include "model/screenplay.h"

#include <QUuid>
#include <QWidget>

#include <functional>

class QSettings;
class ScriptEditor;

// The open project's script on its sheet of paper: the script editor shown on the project page,
// fed from the store and reporting every edit back to it.
class ScriptPage : public QWidget {
    Q_OBJECT
public:
    struct Store {
        // The open project.
        std::function<Draft()> draft;
        // The editor's new script text with its lines.
        std::function<void(const QString &source, const QList<ScriptLine> &lines)> editScript;
    };

    ScriptPage(Store store, QSettings *settings, QWidget *parent = nullptr);

    // Shows the store's open project: a new editor for another project, else the current one
    // described anew (which reloads only when the script changed elsewhere).
    void render();
    ScriptEditor *editor() const { return m_editor; }

    // The paper's width for the width the page has, and the editor's text column on it.
    static int paperWidth(int available);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Store m_store;
    QSettings *m_settings;
    ScriptEditor *m_editor = nullptr;
    QUuid m_project;
};
