// The Coverage tab of the production workspace: the shots of a shoot day (or of the whole plan)
// grouped by scene, with the filmed summary, a status filter, a search, and each shot's status,
// preferred take and notes.
#pragma once

#include "library/coverage.h"
#include "production/coveragenotesheet.h"
#include "widgets/followedsheet.h"
#include "widgets/studiowidgets.h"

#include <QList>
#include <QMap>
#include <QUuid>

#include <functional>
#include <optional>

class CoverageList;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QProgressBar;
class QScrollArea;
class QStackedWidget;
class StudioState;
class UnavailableView;

// The tab. The chosen day lives in the window's state (so it survives a tab switch); the filter,
// the search and the open notes sheet are this view's own and start afresh with it.
class CoverageView : public StudioWidgets::Fill {
    Q_OBJECT
public:
    CoverageView(StudioState &state, std::function<void(const QUuid &)> openBoard, QWidget *parent = nullptr);
    ~CoverageView() override;

    // Reads the store and the chosen day; lays the list out again only when what it shows changed.
    void render();

    CoverageFilter filter() const { return m_filter; }
    void setFilter(CoverageFilter filter);
    const QString &query() const { return m_query; }
    void setQuery(const QString &query);
    // Opens the notes sheet on a shot; a sheet already open makes way for it.
    void editNotes(const PlannedShot &row);
    // The shot whose notes sheet is open.
    const std::optional<PlannedShot> &editing() const { return m_editing; }
    // Closes the notes sheet without storing anything.
    void cancelEditing();
    // Sets one shot's status through the store.
    void setStatus(const QUuid &shotID, ShotStatus status);

    QComboBox *dayPicker() const { return m_day; }
    QComboBox *filterPicker() const { return m_filterPicker; }
    QLineEdit *searchField() const { return m_search; }
    QString summaryText() const;
    QProgressBar *progressBar() const { return m_progress; }
    // The cards and rows; widgets exist only for those in view.
    CoverageList *list() const { return m_list; }
    QScrollArea *scrollArea() const { return m_scroll; }
    // The empty state's title and description, or two empty texts while cards are shown.
    std::pair<QString, QString> emptyTexts() const;
    CoverageNoteSheet *noteSheet() const { return m_sheet.get(); }

protected:
    // Leaving the tab ends the view's own state: the filter and the search start over when it is
    // shown again, as when it is first made.
    void hideEvent(QHideEvent *event) override;

private:
    // The day and status pickers and the search, in the header row.
    void buildControls(QHBoxLayout *row);
    bool saveNotes(const QUuid &shotID, const QString &take, const QString &notes);
    // Opens or closes the notes sheet to match `editing`.
    void followSheet();
    void renderDays(const Draft &draft);

    // What the groups are made from: the script (for the headings), the plan's scenes, shots and
    // days, and this view's choices. A render with the same inputs returns at once.
    struct Inputs {
        QString source;
        QList<QUuid> sceneIDs;
        QList<Shot> shots;
        std::optional<QList<ShootDay>> shootDays;
        QMap<QUuid, SceneAnchor> anchors;
        bool planned = false;
        std::optional<QUuid> day;
        CoverageFilter filter = CoverageFilter::outstanding;
        QString query;
    };
    static bool same(const Inputs &a, const Inputs &b);
    // What the header and the list last showed, so a render that would show the same returns early.
    struct Shown {
        std::optional<QUuid> day;
        Coverage::Summary summary;
        QList<Coverage::Group> groups;
        std::pair<QString, QString> empty;
    };
    static bool same(const Shown &a, const Shown &b);

    StudioState &m_state;
    std::function<void(const QUuid &)> m_openBoard;
    CoverageFilter m_filter = CoverageFilter::outstanding;
    QString m_query;
    std::optional<Inputs> m_inputs;
    std::optional<Shown> m_shown;
    std::optional<QList<std::pair<QUuid, QString>>> m_shownDays;  // none until the picker is first filled

    QComboBox *m_day = nullptr;
    QComboBox *m_filterPicker = nullptr;
    QLineEdit *m_search = nullptr;
    StudioWidgets::Label *m_summary = nullptr;
    QProgressBar *m_progress = nullptr;
    QStackedWidget *m_content = nullptr;
    QScrollArea *m_scroll = nullptr;
    CoverageList *m_list = nullptr;
    UnavailableView *m_empty = nullptr;
    std::optional<PlannedShot> m_editing;
    FollowedSheet<CoverageNoteSheet> m_sheet;
};
