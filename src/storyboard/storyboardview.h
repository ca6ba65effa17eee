// The Storyboard workspace: the planned shots as frames or a shot list, with their sheets.
#pragma once

#include "library/storyboard.h"
#include "planning/storyboardimage.h"
#include "storyboard/framepresentation.h"
#include "storyboard/quickshotssheet.h"
#include "storyboard/shotsheet.h"
#include "storyboard/storyboardactions.h"
#include "widgets/followedsheet.h"
#include "widgets/studiowidgets.h"

#include <QList>
#include <QMessageBox>

#include <memory>

class QBoxLayout;
class QButtonGroup;
class QComboBox;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class ShotGrid;
class StudioState;

// Shows the shots of the window's storyboard scope, narrowed by a status filter, and turns every
// action on them into one store update. Its own state (layout, filter, open sheets) starts afresh
// each time the workspace is entered; the scope lives in the window's state.
class StoryboardView : public StudioWidgets::Fill, public StoryboardActions {
    Q_OBJECT
public:
    explicit StoryboardView(StudioState &state, QWidget *parent = nullptr);
    ~StoryboardView() override;

    // Brings the view up to the store and the window's state; returns early when nothing it shows changed.
    void render();
    // Back to the start: frames, no status filter, no sheet.
    void reset();
    // What takes the keyboard as the workspace is entered: the frames or the shot list, or the
    // page of the empty state.
    QWidget *mainView() const;

    // The visible rows of the last render.
    const QList<StoryboardRow> &rows() const { return m_rows; }
    StoryboardDisplay display() const { return m_display; }
    void setDisplay(StoryboardDisplay display);
    const std::optional<ShotStatus> &statusFilter() const { return m_status; }
    void setStatusFilter(const std::optional<ShotStatus> &status);
    // Tests answer the picture chooser themselves.
    void setImageChooser(std::shared_ptr<StoryboardImage::Chooser> chooser) { m_chooser = std::move(chooser); }

    // Header and content, as a user reads them.
    QString countsLine() const;
    // Empty while shots are shown.
    QString emptyTitle() const;
    bool isStacked() const;
    QPushButton *presentButton() const { return m_present; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *exportButton() const { return m_export; }
    QToolButton *quickAddMenu() const { return m_quickAdd; }
    QToolButton *statusMenu() const { return m_statusMenu; }
    QComboBox *scopePicker() const { return m_scope; }
    QPushButton *displayButton(StoryboardDisplay display) const;
    QPushButton *emptyActionButton() const { return m_emptyAction; }
    ShotGrid *grid() const { return m_grid; }
    QScrollArea *contentScroll() const { return m_contentScroll; }

    ShotSheet *shotSheet() const;
    QuickShotsSheet *quickShotsSheet() const;
    FramePresentation *presentation() const;
    QMessageBox *deleteAlert() const;

    // The header's and menus' actions.
    void newShot();
    void openQuickAdd(QuickAddMode mode);
    void present();
    // The quick-add sheet's add: stores the shots, shows their scene (or the unassigned shots)
    // with every status, and closes the sheet.
    void addShots(const std::optional<QUuid> &sceneID, const QList<Shot> &shots);
    // The shot editor's save.
    void save(const Shot &shot);

    // StoryboardActions
    void editShot(const Shot &shot) override;
    void openScene(const ScriptScene &scene) override;
    void setShotStatus(const Shot &shot, ShotStatus status) override;
    bool reorderShot(const QUuid &source, const QUuid &target) override;
    void duplicateShot(const Shot &shot) override;
    void askToDelete(const Shot &shot) override;
    Storyboard::Neighbours neighbours(const Shot &shot) const override;

protected:
    // Tab and Backtab walk the header and the shown content in reading order.
    bool focusNextPrevChild(bool next) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Inputs {
        QList<Shot> shots;
        QList<QUuid> sceneIDs;
        QList<ScriptScene> scenes;
        StoryboardScope scope;
        std::optional<ShotStatus> status;
        StoryboardDisplay display = StoryboardDisplay::frames;
        QString title;
        friend bool operator==(const Inputs &, const Inputs &) = default;
    };

    // The quick-add sheet asked for; two modes are two sheets.
    struct QuickAddRequest {
        QuickAddMode mode;
        int identity() const { return int(mode); }
    };

    QWidget *buildHeader();
    QWidget *buildEmptyState();
    void fillScopes(const QList<ScriptScene> &scenes, const QList<QUuid> &sceneIDs);
    void arrangeHeader();
    // Opens, keeps or closes each sheet to match what is asked of it now.
    void followSheets();
    void closeSheets();
    void deleteConfirmed(const QUuid &shotID);

    StudioState &m_state;
    std::shared_ptr<StoryboardImage::Chooser> m_chooser;
    StoryboardDisplay m_display = StoryboardDisplay::frames;
    std::optional<ShotStatus> m_status;
    std::optional<Inputs> m_shown;
    QList<StoryboardRow> m_rows;
    QList<Storyboard::ScopeChoice> m_scopeChoices;
    bool m_scopesFilled = false;

    QWidget *m_titleBlock = nullptr;
    QWidget *m_actions = nullptr;
    QBoxLayout *m_firstLine = nullptr;
    StudioWidgets::Label *m_counts = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_present = nullptr;
    QToolButton *m_quickAdd = nullptr;
    QPushButton *m_add = nullptr;
    QComboBox *m_scope = nullptr;
    QToolButton *m_statusMenu = nullptr;
    QButtonGroup *m_displays = nullptr;
    QStackedWidget *m_pages = nullptr;
    StudioWidgets::Label *m_emptyTitle = nullptr;
    StudioWidgets::Label *m_emptyHint = nullptr;
    QPushButton *m_emptyAction = nullptr;
    StudioWidgets::Symbol *m_emptySymbol = nullptr;
    QScrollArea *m_contentScroll = nullptr;
    ShotGrid *m_grid = nullptr;

    // What the sheets show while they are open, and the sheets themselves.
    std::optional<Shot> m_editing;
    std::optional<QuickAddRequest> m_quickAdding;
    bool m_presenting = false;
    std::optional<QUuid> m_deleting;
    FollowedSheet<ShotSheet> m_shotSheet;
    FollowedSheet<QuickShotsSheet> m_quickSheet;
    FollowedSheet<FramePresentation> m_presentation;
    FollowedSheet<QMessageBox> m_deleteAlert;
};
