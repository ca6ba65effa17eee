// The Production workspace: the statistics header, the ten report tabs and the view of the chosen one.
#pragma once

#include "library/productionreport.h"
#include "model/breakdowncatalog.h"
#include "model/screenplay.h"
#include "planning/breakdowntagrows.h"
#include "widgets/studiowidgets.h"

#include <QHash>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QStackedWidget;
class StudioState;

// The content of the window's Production workspace. It keeps no project data: the header and the
// shown tab are drawn from the store on every render, and the chosen tab, the selected scene and
// the two shoot-day choices live in the window's StudioState. Its own view state (the filter text,
// the department filter and a tag awaiting removal) starts empty each time the workspace is shown.
// Studio::render() renders it while the workspace is shown; it renders only the current tab.
class ProductionView : public StudioWidgets::Fill {
    Q_OBJECT
public:
    explicit ProductionView(StudioState &state, QWidget *parent = nullptr);
    ~ProductionView() override;

    void render();
    // What takes the keyboard as the workspace is entered: the shown tab's first list or page that
    // scrolls, else the tab itself.
    QWidget *mainView() const;

    StudioState &state() const { return m_state; }

    // --- view state ----------------------------------------------------------------------------
    // The filter of the Cast, Locations and Tagged Items tabs, as typed; emptied on every tab change.
    const QString &query() const { return m_query; }
    void setQuery(const QString &query);
    // The department filter of the Tagged Items tab; kept across tab changes.
    const std::optional<BreakdownDepartment> &department() const { return m_department; }
    void setDepartment(const std::optional<BreakdownDepartment> &department);
    // The tag row whose removal awaits confirmation.
    const std::optional<BreakdownTagRow> &pendingRemoval() const { return m_pendingRemoval; }
    // Asks to confirm removing the row's tag ("Remove Tag…" of a tag row).
    void requestRemoval(const BreakdownTagRow &row);
    // The confirmation's destructive button: removes the pending tag from the catalog, if any.
    void confirmRemoval();
    // Any other way of closing the confirmation: nothing is removed.
    void cancelRemoval();

    // --- what the tabs may ask of the window ------------------------------------------------------
    void openScene(const ScriptScene &scene);
    // The storyboard of one planning scene.
    void openBoard(const QUuid &sceneID);
    // The tag's text shown as found in the script (its scene's start when the tag lost its range);
    // nothing when the tag's scene is gone.
    void openTag(const BreakdownTagRow &row);
    void relinkTag(const BreakdownTagRow &row);
    // The character bible sheet of that cast name.
    void openCharacter(const QString &name);
    void exportCastSides(const QString &name);
    // Shows the Shoot Days tab with that day chosen (none clears the choice).
    void openSchedule(const std::optional<QUuid> &day);
    // Shows the Coverage tab with that day's shots.
    void openCoverage(const QUuid &day);
    // The scene breakdown CSV through the store's save chooser.
    void exportBreakdown();

    // --- for tests -----------------------------------------------------------------------------
    QString statisticsLine() const;
    QAbstractButton *tabButton(ProductionReport tab) const;
    QLineEdit *filterField() const { return m_filter; }
    // Whether the filter row is shown with the current tab.
    bool showsFilter() const;
    QPushButton *exportButton() const { return m_export; }
    // The view made for a tab, once the tab has been shown.
    QWidget *tabView(ProductionReport tab) const;
    // The open removal confirmation, if any.
    QMessageBox *removalAlert() const { return m_alert; }

protected:
    // Tab and Backtab walk the header and the shown content in reading order.
    bool focusNextPrevChild(bool next) override;
    // The tab row's arrow keys: Left and Right show the tab beside, keeping the keyboard on the row.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // A tab's widget and how to bring it up to date.
    struct Tab {
        QWidget *view = nullptr;
        std::function<void()> render;
    };
    // Any view with a render() method.
    template <typename View>
    static Tab tab(View *view)
    {
        return Tab{view, [view] { view->render(); }};
    }
    Tab makeTab(ProductionReport report);
    Tab placeholder(ProductionReport report, const QString &symbol, const QString &title, const QString &description);
    void renderTab();
    QWidget *buildHeader();
    void applyAppearance();
    void closeAlert();

    StudioState &m_state;
    QString m_query;
    std::optional<BreakdownDepartment> m_department;
    std::optional<BreakdownTagRow> m_pendingRemoval;

    StudioWidgets::Label *m_statistics = nullptr;
    QPushButton *m_export = nullptr;
    QButtonGroup *m_picker = nullptr;
    StudioWidgets::Fill *m_filterRow = nullptr;
    QLineEdit *m_filter = nullptr;
    QStackedWidget *m_content = nullptr;
    QHash<ProductionReport, Tab> m_tabs;
    QMessageBox *m_alert = nullptr;

    // What was shown last, so a render with the same inputs does nothing to the header.
    std::optional<ProductionReport> m_shownTab;
    QString m_shownStatistics;
    QUuid m_shownProject;
    // Set while hidden: the next render starts the view state afresh.
    bool m_fresh = true;
};
