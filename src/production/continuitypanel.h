// The Continuity tab: the project's continuity warnings with severity badges and "Open" for a scene.
#pragma once

#include "planning/continuity.h"
#include "widgets/studiowidgets.h"

#include <QList>
#include <QStringList>

class CardList;
class ProductionView;
class QPushButton;
class UnavailableView;

// The severity's badge text in its colour: muted, amber, or the standard red at 0.85 opacity.
class SeverityBadge : public QWidget {
public:
    explicit SeverityBadge(ContinuityWarning::Severity severity, QWidget *parent = nullptr);
    QString text() const;
    QColor color() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ContinuityWarning::Severity m_severity;
};

class ContinuityPanel : public StudioWidgets::Fill {
public:
    ContinuityPanel(ProductionView &production, QWidget *parent = nullptr);

    void render();

    QString headerLine() const;
    UnavailableView *emptyState() const { return m_empty; }
    // Each row as "BADGE title", in order.
    QStringList rowTexts() const;
    // The "Open" button of the row, when the row has one.
    QPushButton *openButton(qsizetype row) const { return m_openButtons.value(row); }

private:
    QWidget *buildRow(const ContinuityWarning &warning, const std::optional<ScriptScene> &scene);

    ProductionView &m_production;
    StudioWidgets::Label *m_header;
    UnavailableView *m_empty;
    CardList *m_list;
    QList<QPushButton *> m_openButtons;
    QStringList m_rowTexts;
    QStringList m_shown;  // what the rows were built from (warning ids are new on every pass)
};
