#include "studio/scriptpage.h"

#include "library/palette.h"
#include "studio/editor/scripteditor.h"

#include <QPainter>
#include <QScrollBar>
#include <QSettings>

#include <algorithm>

namespace {

// The editor settings in the user defaults.
constexpr const char *hideMarkersKey = "editor.hideMarkers";
constexpr const char *fontSizeKey = "editor.fontSize";
constexpr const char *spellCheckingKey = "editor.spellChecking";

// Room kept around the paper, and the paper's narrowest and widest.
constexpr int paperGutter = 58;
constexpr int widestPaper = 718;
constexpr int narrowestPaper = 340;

} // namespace

ScriptPage::ScriptPage(Store store, QSettings *settings, QWidget *parent)
    : QWidget(parent)
    , m_store(std::move(store))
    , m_settings(settings)
{
}

int ScriptPage::paperWidth(int available)
{
    return std::max(std::min(available - paperGutter, widestPaper), narrowestPaper);
}

void ScriptPage::render()
{
    if (!m_store.draft)
        return;
    const Draft draft = m_store.draft();

    ScriptEditor::Description description;
    description.source = draft.source;
    description.hideMarkers = m_settings->value(QLatin1String(hideMarkersKey), true).toBool();
    bool sized = false;
    const double fontSize = m_settings->value(QLatin1String(fontSizeKey), 13.0).toDouble(&sized);
    description.fontSize = sized && fontSize > 0 ? fontSize : 13.0;
    description.spellChecking = m_settings->value(QLatin1String(spellCheckingKey), false).toBool();
    const int paper = paperWidth(width());
    description.contentWidth = paper - 2 * ScriptEditor::horizontalInset;
    description.onEdit = m_store.editScript;

    if (!m_editor || m_project != draft.id) {
        // Another project gets an editor of its own, with its own history. The old one may be
        // the caller, so it goes once control is back in the event loop.
        if (m_editor) {
            m_editor->hide();
            m_editor->deleteLater();
        }
        m_editor = new ScriptEditor(description, this);
        m_project = draft.id;
        m_editor->show();
    } else {
        description.initialSelection = m_editor->description().initialSelection;
        m_editor->setDescription(description);
    }
    const int scrollBar = m_editor->textView()->verticalScrollBar()->sizeHint().width();
    m_editor->setGeometry((width() - paper) / 2, 0, paper + scrollBar, height());
}

void ScriptPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_editor)
        render();
}

void ScriptPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::of(Palette::Color::canvas, palette()));
}
