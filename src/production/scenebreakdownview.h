// The Breakdown tab: the form that breaks down the selected scene, saved with every keystroke.
#pragma once

#include "library/scenebreakdown.h"
#include "planning/breakdowntagrows.h"
#include "widgets/studiowidgets.h"

#include <QHash>
#include <QList>
#include <QUuid>

#include <optional>

class BreakdownTagList;
class GrowingTextEdit;
class ProductionView;
class QPushButton;
class QScrollArea;
class TagOccurrenceRow;
class UnavailableView;

class SceneBreakdownView : public StudioWidgets::Fill {
public:
    SceneBreakdownView(ProductionView &production, QWidget *parent = nullptr);

    void render();

    // The scene shown, if any.
    const std::optional<ScriptScene> &scene() const { return m_scene; }
    GrowingTextEdit *field(SceneBreakdown::Field field) const { return m_fields.value(field); }
    QString headingText() const;
    QString partsLine() const;
    // Empty while the caption is hidden.
    QString castLine() const;
    // The tag rows in view, top to bottom.
    QList<TagOccurrenceRow *> tagRows() const;
    // The scene's tag rows; widgets exist only for those in view.
    BreakdownTagList *tagList() const { return m_tagList; }
    QScrollArea *scrollArea() const { return m_scroll; }
    QPushButton *openScriptButton() const { return m_openScript; }
    QPushButton *openStoryboardButton() const { return m_openBoard; }
    UnavailableView *emptyState() const { return m_empty; }

private:
    QWidget *buildForm();
    QWidget *buildField(SceneBreakdown::Field field);
    void edit(SceneBreakdown::Field field, const QString &text);
    void renderTags(const QList<BreakdownTagRow> &rows);

    ProductionView &m_production;
    UnavailableView *m_empty;
    QScrollArea *m_scroll;
    QWidget *m_form;
    StudioWidgets::Label *m_number;
    StudioWidgets::Label *m_location;
    StudioWidgets::Label *m_parts;
    QPushButton *m_openScript;
    QPushButton *m_openBoard;
    QWidget *m_cast;
    StudioWidgets::Label *m_castNames;
    QHash<SceneBreakdown::Field, GrowingTextEdit *> m_fields;
    QWidget *m_tags;
    BreakdownTagList *m_tagList;

    std::optional<ScriptScene> m_scene;
    std::optional<QUuid> m_sceneID;
    // What the tag rows shown were joined from, and for which scene.
    std::optional<std::pair<BreakdownTagRowInputs, QUuid>> m_tagsFrom;
};
