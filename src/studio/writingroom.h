#pragma once

#include "widgets/studiowidgets.h"

#include <QUuid>

class QMenu;
class QPushButton;
class QToolButton;
class ScriptEditor;
class StudioState;

// The title block at the top of the paper: "SCREENPLAY", the title, the author.
class PaperHeading : public QWidget {
public:
    explicit PaperHeading(QWidget *parent = nullptr);
    void setProject(const QString &title, const QString &author);
    QString title() const { return m_title; }
    QString author() const { return m_author; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static QFont fontWithSize(QFont font, int pixels);
    QString m_title;
    QString m_author;
};

// The Script workspace's column: the bar with the title, Tag Selection and the editor settings,
// the relinking banner, and the paper holding the heading and the script editor.
class WritingRoom : public QWidget {
public:
    explicit WritingRoom(StudioState &state, QWidget *parent = nullptr);
    void render();

    ScriptEditor *editor() const { return m_editor; }
    // Lets the editor go while the script is not shown; the next render builds it anew, starting
    // at the window's remembered selection.
    void dropEditor();
    PaperHeading *heading() const { return m_heading; }
    QPushButton *tagButton() const { return m_tag; }
    QToolButton *settingsButton() const { return m_settings; }
    QWidget *banner() const { return m_banner; }
    QPushButton *bannerCancel() const { return m_cancel; }
    QWidget *paper() const { return m_paper; }
    double paperWidth() const { return m_paperWidth; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildSettingsMenu(QMenu *menu);
    void layoutWidths();

    StudioState &m_state;
    QWidget *m_bar;
    StudioWidgets::Label *m_barTitle;
    QPushButton *m_tag;
    QToolButton *m_settings;
    QWidget *m_banner;
    StudioWidgets::Label *m_bannerText;
    QPushButton *m_cancel;
    QWidget *m_paper;
    PaperHeading *m_heading;
    ScriptEditor *m_editor = nullptr;
    QUuid m_editorProject;
    double m_paperWidth = 718;
};
