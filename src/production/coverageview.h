// The Coverage tab of the production workspace: the shots of a shoot day (or of the whole plan)
// grouped by scene, with the filmed summary, a status filter, a search, and each shot's status,
// preferred take and notes.
#pragma once

#include "library/coverage.h"
#include "studio/studiowidgets.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <optional>

class CoverageNoteSheet;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class StudioState;

// One shot's row: label, name, take and notes, the status picker and "Take & Notes".
class CoverageShotRow : public QWidget {
public:
    CoverageShotRow(const PlannedShot &row, std::function<void(ShotStatus)> setStatus, std::function<void()> openNotes,
                    QWidget *parent = nullptr);

    const PlannedShot &row() const { return m_row; }
    QComboBox *statusPicker() const { return m_status; }
    QPushButton *notesButton() const { return m_notes; }
    // The texts of the name column, top to bottom.
    QStringList texts() const;

private:
    PlannedShot m_row;
    QList<StudioWidgets::Label *> m_texts;
    QComboBox *m_status;
    QPushButton *m_notes;
};

// One scene's card: its heading, the "Storyboard" button and the rows of its visible shots.
class CoverageCard : public QWidget {
public:
    CoverageCard(const Coverage::Group &group, QWidget *parent = nullptr);

    const Coverage::Group &group() const { return m_group; }
    QPushButton *boardButton() const { return m_board; }
    QList<CoverageShotRow *> rows() const { return m_rows; }
    void addRow(CoverageShotRow *row);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Coverage::Group m_group;
    QVBoxLayout *m_column;
    QPushButton *m_board = nullptr;
    QList<CoverageShotRow *> m_rows;
};

// The tab. The chosen day lives in the window's state (so it survives a tab switch); the filter,
// the search and the open notes sheet are this view's own and start afresh with it.
class CoverageView : public StudioWidgets::Fill {
    Q_OBJECT
public:
    CoverageView(StudioState &state, std::function<void(const QUuid &)> openBoard, QWidget *parent = nullptr);
    ~CoverageView() override;

    // Reads the store and the chosen day; rebuilds the cards only when what they show changed.
    void render();

    CoverageFilter filter() const { return m_filter; }
    void setFilter(CoverageFilter filter);
    const QString &query() const { return m_query; }
    void setQuery(const QString &query);
    // Opens the notes sheet on a shot.
    void editNotes(const PlannedShot &row);
    // Sets one shot's status through the store.
    void setStatus(const QUuid &shotID, ShotStatus status);

    QComboBox *dayPicker() const { return m_day; }
    QComboBox *filterPicker() const { return m_filterPicker; }
    QLineEdit *searchField() const { return m_search; }
    QString summaryText() const;
    QProgressBar *progressBar() const { return m_progress; }
    QList<CoverageCard *> cards() const { return m_cards; }
    // The empty state's title and description, or two empty texts while cards are shown.
    std::pair<QString, QString> emptyTexts() const;
    CoverageNoteSheet *noteSheet() const { return m_sheet; }

protected:
    // Leaving the tab ends the view's own state: the filter and the search start over when it is
    // shown again, as when it is first made.
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildEmptyState();
    bool saveNotes(const QUuid &shotID, const QString &take, const QString &notes);
    void renderDays(const Draft &draft);

    StudioState &m_state;
    std::function<void(const QUuid &)> m_openBoard;
    CoverageFilter m_filter = CoverageFilter::outstanding;
    QString m_query;
    QByteArray m_shown;  // what the cards and header were last built from
    QList<std::pair<QUuid, QString>> m_shownDays;

    QComboBox *m_day = nullptr;
    QComboBox *m_filterPicker = nullptr;
    QLineEdit *m_search = nullptr;
    StudioWidgets::Label *m_summary = nullptr;
    QProgressBar *m_progress = nullptr;
    QStackedWidget *m_content = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    StudioWidgets::Label *m_emptyTitle = nullptr;
    StudioWidgets::Label *m_emptyDescription = nullptr;
    QList<CoverageCard *> m_cards;
    QPointer<CoverageNoteSheet> m_sheet;
};
