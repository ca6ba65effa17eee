#pragma once

#include "library/action.h"
#include "library/editorcommand.h"
#include "library/productionreport.h"
#include "library/storyboardscope.h"
#include "library/workspace.h"
#include "model/common.h"
#include "model/draft.h"
#include "model/element.h"
#include "model/screenplay.h"
#include "planning/breakdowntagrows.h"
#include "revisions/rewritemode.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

class Library;
class QSettings;

// The tabs of the Script workspace's inspector; the raw value is the tab's title.
enum class Inspector { draft, notes, history };
QString rawValue(Inspector inspector);
// Exactly the three titles, case and spaces included.
std::optional<Inspector> parseInspector(const QString &raw);
const QList<Inspector> &allInspectors();

// The remembered find position: which match of which text in which script.
struct SearchMatch {
    QString query;
    QString source;
    int index = 0;
    friend bool operator==(const SearchMatch &, const SearchMatch &) = default;
};

// A pending request to tag script text; a new id opens a new tag sheet.
struct TagEditor {
    QUuid id;
    TextRange range;
    QString excerpt;
    QList<TextRange> matches;
    friend bool operator==(const TagEditor &, const TagEditor &) = default;
};

// A pending revision comparison; absent snapshot: the newest.
struct ComparisonRequest {
    QUuid id;
    std::optional<QUuid> snapshotID;
    friend bool operator==(const ComparisonRequest &, const ComparisonRequest &) = default;
};

// A pending snapshot name sheet: a new snapshot without a snapshot id, else a rename.
struct SnapshotEdit {
    QUuid id;
    std::optional<QUuid> snapshotID;
    QString name;
    friend bool operator==(const SnapshotEdit &, const SnapshotEdit &) = default;
};

// A pending project details sheet: a new project without a draft, else the project to edit.
struct ProjectEdit {
    std::optional<Draft> draft;
    // "new", or the project's id as text.
    QString identity() const;
    friend bool operator==(const ProjectEdit &a, const ProjectEdit &b) { return a.identity() == b.identity(); }
};

// A pending character bible sheet for one cast name.
struct CharacterFocus {
    QString name;
    friend bool operator==(const CharacterFocus &, const CharacterFocus &) = default;
};

// The script text and selected scene at the moment the window last left the Script workspace.
struct ScriptDeparture {
    QString source;
    int scene = 1;
    friend bool operator==(const ScriptDeparture &, const ScriptDeparture &) = default;
};

// The project window's view state: which workspace and inspector are shown, the find state, the
// selected scene, the pending editor instruction and the sheet requests, plus the three editor
// settings kept in the user's settings. It holds no project data: everything it shows is read from
// the store, and projects change only through the store. No widget is involved, so every rule here
// can be checked on its own. `changed` is emitted after any value changed.
class StudioState : public QObject {
    Q_OBJECT
public:
    // Settings: where the editor settings live; none means the application's own.
    explicit StudioState(Library &library, QSettings *settings = nullptr, QObject *parent = nullptr);
    ~StudioState() override;

    Library &library() const { return m_library; }

    // --- view state -----------------------------------------------------------------------------
    Workspace workspace() const { return m_workspace; }
    Inspector inspector() const { return m_inspector; }
    void setInspector(Inspector inspector) { assign(m_inspector, inspector); }
    bool showInspector() const { return m_showInspector; }
    void setShowInspector(bool shows) { assign(m_showInspector, shows); }
    bool focused() const { return m_focused; }
    void setFocused(bool focused) { assign(m_focused, focused); }
    bool showSearch() const { return m_showSearch; }
    void setShowSearch(bool shows) { assign(m_showSearch, shows); }
    const QString &query() const { return m_query; }
    void setQuery(const QString &query) { assign(m_query, query); }
    const std::optional<SearchMatch> &match() const { return m_match; }
    bool showScenePicker() const { return m_showScenePicker; }
    void setShowScenePicker(bool shows) { assign(m_showScenePicker, shows); }
    const std::optional<ScriptScene> &pickedScene() const { return m_pickedScene; }
    void setPickedScene(const std::optional<ScriptScene> &scene) { assign(m_pickedScene, scene); }
    const StoryboardScope &storyboardScope() const { return m_storyboardScope; }
    void setStoryboardScope(const StoryboardScope &scope) { assign(m_storyboardScope, scope); }
    ProductionReport productionTab() const { return m_productionTab; }
    void setProductionTab(ProductionReport tab) { assign(m_productionTab, tab); }
    // The production workspace shows its memos tab, which makes the separate memo list needless.
    bool isShowingProductionMemos() const
    {
        return m_workspace == Workspace::production && m_productionTab == ProductionReport::memos;
    }
    const std::optional<QUuid> &scheduleDay() const { return m_scheduleDay; }
    void setScheduleDay(const std::optional<QUuid> &day) { assign(m_scheduleDay, day); }
    const std::optional<QUuid> &coverageDay() const { return m_coverageDay; }
    void setCoverageDay(const std::optional<QUuid> &day) { assign(m_coverageDay, day); }
    const std::optional<ScriptDeparture> &scriptDeparture() const { return m_scriptDeparture; }
    int selectedScene() const { return m_selectedScene; }
    void setSelectedScene(int number) { assign(m_selectedScene, number); }
    bool bookmarkedScenesOnly() const { return m_bookmarkedScenesOnly; }
    void setBookmarkedScenesOnly(bool only) { assign(m_bookmarkedScenesOnly, only); }
    const std::optional<Element> &activeElement() const { return m_activeElement; }
    const std::optional<EditorRequest> &request() const { return m_request; }
    void setRequest(const std::optional<EditorRequest> &request) { assign(m_request, request); }
    // A fresh request carrying the command.
    void requestEditor(const EditorCommand &command) { setRequest(EditorRequest(command)); }
    const std::optional<ProjectEdit> &projectEdit() const { return m_projectEdit; }
    void setProjectEdit(const std::optional<ProjectEdit> &edit) { assign(m_projectEdit, edit); }
    const std::optional<Snapshot> &restore() const { return m_restore; }
    void setRestore(const std::optional<Snapshot> &snapshot);
    const std::optional<SnapshotEdit> &snapshotEdit() const { return m_snapshotEdit; }
    void setSnapshotEdit(const std::optional<SnapshotEdit> &edit) { assign(m_snapshotEdit, edit); }
    TextRange scriptSelection() const { return m_scriptSelection; }
    const std::optional<TagEditor> &tagEditor() const { return m_tagEditor; }
    void setTagEditor(const std::optional<TagEditor> &editor) { assign(m_tagEditor, editor); }
    // The breakdown tag being given a new place in the script.
    const std::optional<BreakdownTagRow> &relinking() const { return m_relinking; }
    void setRelinking(const std::optional<BreakdownTagRow> &row);
    const std::optional<RewriteMode> &rewriteMode() const { return m_rewriteMode; }
    void setRewriteMode(const std::optional<RewriteMode> &mode) { assign(m_rewriteMode, mode); }
    const std::optional<ComparisonRequest> &comparison() const { return m_comparison; }
    void setComparison(const std::optional<ComparisonRequest> &request) { assign(m_comparison, request); }
    const QString &boardQuery() const { return m_boardQuery; }
    void setBoardQuery(const QString &query) { assign(m_boardQuery, query); }
    const std::optional<RewriteStatus> &boardStatus() const { return m_boardStatus; }
    void setBoardStatus(const std::optional<RewriteStatus> &status) { assign(m_boardStatus, status); }
    bool boardUnmarkedOnly() const { return m_boardUnmarkedOnly; }
    void setBoardUnmarkedOnly(bool only) { assign(m_boardUnmarkedOnly, only); }
    const std::optional<CharacterFocus> &characterFocus() const { return m_characterFocus; }
    void setCharacterFocus(const std::optional<CharacterFocus> &focus) { assign(m_characterFocus, focus); }
    bool showsVoiceMemos() const { return m_showsVoiceMemos; }
    void setShowsVoiceMemos(bool shows) { assign(m_showsVoiceMemos, shows); }
    // The find field is to have the keyboard focus.
    bool searchField() const { return m_searchField; }
    void setSearchField(bool focused) { assign(m_searchField, focused); }

    // --- editor settings, stored at once --------------------------------------------------------
    // The settings the window keeps its choices in (the editor's, the choosers' folder).
    QSettings &settings() const { return *m_settings; }
    static constexpr double defaultFontSize = 13;
    bool hideMarkers() const { return m_hideMarkers; }
    void setHideMarkers(bool hide);
    double fontSize() const { return m_fontSize; }
    void setFontSize(double points);
    bool spellChecking() const { return m_spellChecking; }
    void setSpellChecking(bool checks);

    // --- workspaces -----------------------------------------------------------------------------
    // The one way the window changes workspace. Leaving the script remembers its text and scene
    // and drops a pending editor request; coming back to an unchanged script with the same scene
    // keeps the last selection, otherwise the caret goes to the start of the selected scene.
    // Any workspace but the script ends focus mode. The storyboard drops a scene scope whose
    // scene the current plan no longer has.
    void switchWorkspace(Workspace workspace);

    // The script ranges of the project's breakdown tags that can be placed, in tag order.
    QList<TextRange> tagRanges() const;

    // Carries out a menu command that acts on this state alone: find, find next and previous,
    // focus mode, a workspace, an element. Every other command is left to its own views.
    void perform(Action action, const QVariant &object);

    // The window shows another project: every per-project value goes back to its start.
    void projectChanged();
    // The bookshelf opens a project: a pending editor request goes, focus mode ends, and the store
    // makes the project current.
    void openProject(const QUuid &id);

    // --- script column --------------------------------------------------------------------------
    // The editor reported a selection: remember it, its line's element and the scene holding it.
    void editorSelected(TextRange range, std::optional<Element> element);
    // Opens a scene chosen in the scene list in the way the current workspace understands.
    void chooseScene(const ScriptScene &scene);
    // Tags the range (opening the tag sheet's request), or completes a pending relink with it.
    // A range that cannot be tagged puts the message in the store's error text.
    void beginTag(TextRange range);
    // Starts giving a tag a new place: opens the script at its scene and waits for a selection.
    void relinkTag(const BreakdownTagRow &row);
    // Appends a new scene heading to the script and puts the caret after it.
    void addScene();

    // --- find -----------------------------------------------------------------------------------
    // The remembered match index while its find text and script text still apply.
    std::optional<int> currentMatch() const;
    // Steps to the next (+1) or previous (-1) match, wrapping, and asks the editor to show it.
    void jumpMatch(int step);
    // The Find Next / Find Previous commands: opens the find bar in the script when needed, then steps.
    void advanceSearch(int step);
    // Closes the find bar, keeping its text, and gives the editor the keyboard focus back.
    void closeSearch();
    // The cast list's Find: opens the find bar on the name in the script and, on the next turn,
    // shows its first occurrence, whatever match was shown before.
    void findCharacter(const QString &name);

Q_SIGNALS:
    void changed();

private:
    template <typename T>
    void assign(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT changed();
    }

    Library &m_library;
    std::unique_ptr<QSettings> m_ownedSettings;
    QSettings *m_settings = nullptr;

    Workspace m_workspace = Workspace::script;
    Inspector m_inspector = Inspector::draft;
    bool m_showInspector = true;
    bool m_focused = false;
    bool m_showSearch = false;
    QString m_query;
    std::optional<SearchMatch> m_match;
    bool m_showScenePicker = false;
    std::optional<ScriptScene> m_pickedScene;
    StoryboardScope m_storyboardScope;
    ProductionReport m_productionTab = ProductionReport::scenes;
    std::optional<QUuid> m_scheduleDay;
    std::optional<QUuid> m_coverageDay;
    std::optional<ScriptDeparture> m_scriptDeparture;
    int m_selectedScene = 1;
    bool m_bookmarkedScenesOnly = false;
    std::optional<Element> m_activeElement;
    std::optional<EditorRequest> m_request;
    std::optional<ProjectEdit> m_projectEdit;
    std::optional<Snapshot> m_restore;
    std::optional<SnapshotEdit> m_snapshotEdit;
    bool m_hideMarkers = true;
    double m_fontSize = defaultFontSize;
    bool m_spellChecking = false;
    TextRange m_scriptSelection;
    std::optional<TagEditor> m_tagEditor;
    std::optional<BreakdownTagRow> m_relinking;
    std::optional<RewriteMode> m_rewriteMode;
    std::optional<ComparisonRequest> m_comparison;
    QString m_boardQuery;
    std::optional<RewriteStatus> m_boardStatus;
    bool m_boardUnmarkedOnly = false;
    std::optional<CharacterFocus> m_characterFocus;
    bool m_showsVoiceMemos = false;
    bool m_searchField = false;
};
