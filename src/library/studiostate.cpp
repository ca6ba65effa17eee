/*
 * Holds what the project window is showing (workspace, selected scene, search, tagging and editor
 * requests) and turns commands into changes of that state. Script and plan stay in the library:
 * methods read them again when called and write back through its update and changeScript. Commands
 * that need the editor first switch to the script workspace and then post a request, because
 * leaving the script drops a pending one. Scene numbers count from 1 and pair by position with the
 * plan's scene ids. Three editor preferences live in QSettings and outlast a project change; the
 * state tied to a project is reset by projectChanged.
 */
#include "library/studiostate.h"

#include "library/library.h"
#include "library/studiofigures.h"
#include "planning/breakdowntagging.h"

#include <QHash>
#include <QSettings>
#include <QTimer>

#include <cmath>

namespace {

const QString hideMarkersKey = QStringLiteral("editor.hideMarkers");
const QString fontSizeKey = QStringLiteral("editor.fontSize");
const QString spellCheckingKey = QStringLiteral("editor.spellChecking");

// Texts that differ only in how their accented letters are composed are the same script.
bool sameText(const QString &a, const QString &b)
{
    // The plain comparison comes first, so equal texts skip the normalizing. An "é" stored as one
    // character and one stored as "e" plus an accent match after it.
    return a == b || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

bool isLineEnd(QChar c)
{
    // The range takes in line feed, vertical tab, form feed and carriage return; the others are
    // next line, line separator and paragraph separator.
    const char16_t u = c.unicode();
    return (u >= 0x000A && u <= 0x000D) || u == 0x0085 || u == 0x2028 || u == 0x2029;
}

} // namespace

QString rawValue(Inspector inspector)
{
    switch (inspector) {
    case Inspector::draft:
        return QStringLiteral("Draft");
    case Inspector::notes:
        return QStringLiteral("Notes");
    case Inspector::history:
        return QStringLiteral("History");
    }
    return QString();
}

std::optional<Inspector> parseInspector(const QString &raw)
{
    return parseAmong(allInspectors(), raw);
}

const QList<Inspector> &allInspectors()
{
    // Built once on the first call and kept for the whole run, so the returned reference stays
    // valid.
    static const QList<Inspector> all{Inspector::draft, Inspector::notes, Inspector::history};
    return all;
}

QString ProjectEdit::identity() const
{
    // An edit without a draft has no id, so all such edits share the one identity "new".
    return draft ? draft->id.toString(QUuid::WithoutBraces).toUpper() : QStringLiteral("new");
}

StudioState::StudioState(Library &library, QSettings *settings, QObject *parent)
    : QObject(parent)
    , m_library(library)
{
    // Settings passed in stay the caller's and must outlive this object; otherwise it creates its
    // own and keeps them in m_ownedSettings.
    if (settings) {
        m_settings = settings;
    } else {
        m_ownedSettings = std::make_unique<QSettings>(QStringLiteral("Inkwarden"), QStringLiteral("Inkwarden"));
        m_settings = m_ownedSettings.get();
    }
    // The fields are filled directly instead of through the setters, which would write the values
    // just read back to the settings.
    m_hideMarkers = m_settings->value(hideMarkersKey, true).toBool();
    bool ok = false;
    const double size = m_settings->value(fontSizeKey, defaultFontSize).toDouble(&ok);
    // A size that is no number, or none a font can take, reads as the default.
    m_fontSize = ok && size > 0 && std::isfinite(size) ? size : defaultFontSize;
    m_spellChecking = m_settings->value(spellCheckingKey, false).toBool();
}

StudioState::~StudioState() = default;

void StudioState::setRestore(const std::optional<Snapshot> &snapshot)
{
    // Snapshots are compared by id alone: one with the same id but other contents is still stored,
    // without a signal. The has_value comparison comes first, so neither side is dereferenced
    // while empty.
    const bool same = m_restore.has_value() == snapshot.has_value() && (!snapshot || m_restore->id == snapshot->id);
    m_restore = snapshot;
    if (!same)
        Q_EMIT changed();
}

void StudioState::setRelinking(const std::optional<BreakdownTagRow> &row)
{
    // Works as setRestore does, with the tag's id deciding whether the change is announced.
    const bool same = m_relinking.has_value() == row.has_value() && (!row || m_relinking->tag.id == row->tag.id);
    m_relinking = row;
    if (!same)
        Q_EMIT changed();
}

void StudioState::setHideMarkers(bool hide)
{
    // Written under the key the constructor reads, so the choice is there again at the next start.
    m_settings->setValue(hideMarkersKey, hide);
    assign(m_hideMarkers, hide);
}

void StudioState::setFontSize(double points)
{
    m_settings->setValue(fontSizeKey, points);
    assign(m_fontSize, points);
}

void StudioState::setSpellChecking(bool checks)
{
    m_settings->setValue(spellCheckingKey, checks);
    assign(m_spellChecking, checks);
}

// Leaving the script notes its text and scene, and returning compares them to decide whether the
// caret may stay. Moves that end outside the script run on to the shared steps at the end, which
// stop focus mode and relinking and check the storyboard's scope.
void StudioState::switchWorkspace(Workspace next)
{
    const Workspace current = m_workspace;
    if (current == Workspace::script && next != Workspace::script) {
        assign(m_scriptDeparture, std::optional<ScriptDeparture>(ScriptDeparture{m_library.draft().source, m_selectedScene}));
        assign(m_request, std::optional<EditorRequest>());
        assign(m_workspace, next);
    } else if (next == Workspace::script && current != Workspace::script) {
        // With the same scene and text the old selection still fits and is left alone. Without a
        // recorded departure the text counts as changed.
        const bool unchanged = m_scriptDeparture && m_scriptDeparture->scene == m_selectedScene
            && sameText(m_scriptDeparture->source, m_library.draft().source);
        if (!unchanged) {
            const ScriptAnalysis analysis = m_library.analysis();
            // Scene 3 is at index 2. A number with no scene behind it gives null, and the caret
            // then goes to the start of the script.
            const ScriptScene *scene = at_safe(analysis.scenes, qsizetype(m_selectedScene) - 1);
            assign(m_scriptSelection, TextRange{scene ? scene->range.location : 0, 0});
        }
        assign(m_workspace, Workspace::script);
        return;
    } else {
        assign(m_workspace, next);
        // Reached with the script as target only when it was already open; stopping here keeps
        // focus mode and a pending relink.
        if (next == Workspace::script)
            return;
    }
    assign(m_focused, false);
    setRelinking(std::nullopt);
    if (next == Workspace::storyboard) {
        // A scope can outlive its scene when the plan changes, so an id the plan no longer has
        // falls back to all shots.
        if (const std::optional<QUuid> id = m_storyboardScope.scopedScene()) {
            const Draft draft = m_library.draft();
            if (!draft.planning || !draft.planning->sceneIDs.contains(*id))
                assign(m_storyboardScope, StoryboardScope::all());
        }
    }
}

QList<TextRange> StudioState::tagRanges() const
{
    const Draft draft = m_library.draft();
    if (!draft.planning || !draft.planning->tagCatalog || draft.planning->tagCatalog->tags.isEmpty())
        return {};
    const Planning &planning = *draft.planning;
    const QList<ScriptScene> scenes = m_library.analysis().scenes;
    // Ids and scenes pair by position up to the shorter list: 5 ids and 3 scenes make 3 pairs, and
    // tags of the last 2 ids are skipped below.
    const qsizetype paired = std::min(planning.sceneIDs.size(), scenes.size());
    // The pointers lead into the local scenes list, which must stay alive and unchanged while the
    // map is used.
    QHash<QUuid, const ScriptScene *> sceneOf;
    sceneOf.reserve(paired);
    for (qsizetype i = 0; i < paired; ++i) {
        if (!sceneOf.contains(planning.sceneIDs.at(i))) // the first pairing of an id counts
            sceneOf.insert(planning.sceneIDs.at(i), &scenes.at(i));
    }
    QList<TextRange> ranges;
    for (const BreakdownTag &tag : planning.tagCatalog->tags) {
        const ScriptScene *scene = sceneOf.value(tag.sceneID);
        if (!scene || !tag.range)
            continue;
        const TextRange &range = *tag.range;
        // Tag ranges count from the start of their scene. In a scene of length 100, location 98
        // with length 5 ends at 103 and is left out, so no mark runs into the next scene.
        if (range.location < 0 || range.length <= 0 || range.location + range.length > scene->range.length)
            continue;
        // Shifts the range to script positions: location 10 in a scene that starts at 200 becomes
        // 210.
        ranges.append(TextRange{scene->range.location + range.location, range.length});
    }
    return ranges;
}

void StudioState::perform(Action action, const QVariant &object)
{
    switch (action) {
    case Action::find:
        switchWorkspace(Workspace::script);
        setShowSearch(true);
        setSearchField(true);
        break;
    case Action::findNext:
        advanceSearch(+1);
        break;
    case Action::findPrevious:
        advanceSearch(-1);
        break;
    case Action::focus:
        switchWorkspace(Workspace::script);
        // Read after the switch. Leaving the script cleared the flag, so coming from another
        // workspace normally turns focus on, while inside the script it flips.
        setFocused(!m_focused);
        break;
    case Action::workspace:
        // An object that holds no workspace leaves everything as it is.
        if (const std::optional<Workspace> workspace = commandValue<Workspace>(object))
            switchWorkspace(*workspace);
        break;
    case Action::element:
        if (const std::optional<Element> element = commandValue<Element>(object)) {
            switchWorkspace(Workspace::script);
            requestEditor(EditorCommand::applying(*element));
        }
        break;
    default:
        break;
    }
}

// Drops what refers to the previous project's scenes, days, snapshots, tags and text, since those
// ids and positions mean nothing in the next one. A new field of that kind needs its reset here.
void StudioState::projectChanged()
{
    assign(m_selectedScene, 1);
    assign(m_scriptDeparture, std::optional<ScriptDeparture>());
    assign(m_productionTab, ProductionReport::scenes);
    assign(m_scheduleDay, std::optional<QUuid>());
    assign(m_coverageDay, std::optional<QUuid>());
    assign(m_pickedScene, std::optional<ScriptScene>());
    assign(m_bookmarkedScenesOnly, false);
    assign(m_snapshotEdit, std::optional<SnapshotEdit>());
    setRestore(std::nullopt);
    assign(m_request, std::optional<EditorRequest>());
    assign(m_activeElement, std::optional<Element>());
    assign(m_scriptSelection, TextRange{});
    assign(m_tagEditor, std::optional<TagEditor>());
    setRelinking(std::nullopt);
    assign(m_rewriteMode, std::optional<RewriteMode>());
    assign(m_comparison, std::optional<ComparisonRequest>());
    assign(m_characterFocus, std::optional<CharacterFocus>());
    assign(m_showsVoiceMemos, false);
    assign(m_boardQuery, QString());
    assign(m_boardStatus, std::optional<RewriteStatus>());
    assign(m_boardUnmarkedOnly, false);
    assign(m_showSearch, false);
    assign(m_query, QString());
    assign(m_match, std::optional<SearchMatch>());
    assign(m_storyboardScope, StoryboardScope::all());
    // Assigned directly: with the departure already cleared, switchWorkspace would count the text
    // as changed and could move the caret from 0 to the start of scene 1.
    assign(m_workspace, Workspace::script);
}

void StudioState::openProject(const QUuid &id)
{
    // Cleared before the selection changes, so a request made for the old script is not carried
    // out on the new one.
    assign(m_request, std::optional<EditorRequest>());
    assign(m_focused, false);
    m_library.select(id);
}

void StudioState::editorSelected(TextRange range, std::optional<Element> element)
{
    assign(m_scriptSelection, range);
    assign(m_activeElement, element);
    const QList<ScriptScene> scenes = m_library.analysis().scenes;
    int number = 1;
    // Searches from the end for the last scene starting at or before the selection: with starts 0,
    // 120 and 300, position 150 gives the second. Text before the first scene, or a script without
    // scenes, keeps number 1.
    for (qsizetype i = scenes.size() - 1; i >= 0; --i) {
        if (scenes.at(i).range.location <= range.location) {
            number = scenes.at(i).number;
            break;
        }
    }
    assign(m_selectedScene, number);
}

void StudioState::chooseScene(const ScriptScene &scene)
{
    setSelectedScene(scene.number);
    if (m_workspace == Workspace::script) {
        switchWorkspace(Workspace::script);
        requestEditor(EditorCommand::jump(scene.range));
    }
    else if (m_workspace == Workspace::storyboard) {
        const Draft draft = m_library.draft();
        const QUuid *id = draft.planning ? at_safe(draft.planning->sceneIDs, qsizetype(scene.number) - 1) : nullptr;
        // A scene the plan has no id for leaves the storyboard's scope as it was.
        if (id) {
            setStoryboardScope(StoryboardScope::scene(*id));
            switchWorkspace(Workspace::storyboard);
        }
    }
    // The board and production follow the selected number alone.
}

void StudioState::beginTag(TextRange range)
{
    const Draft draft = m_library.draft();
    const std::optional<TagSelection> selection = tagSelection(draft, range);
    // A refused selection returns before relinking is touched, so a pending relink waits for the
    // next try.
    if (!selection) {
        m_library.setError(tr("Select text on one line inside a scene to tag it."));
        return;
    }
    if (!m_relinking) {
        setTagEditor(TagEditor{QUuid::createUuid(), range, selection->excerpt, matchingTagRanges(draft, range)});
        return;
    }
    // A copy, so the edit does not depend on m_relinking staying set while the library updates.
    const BreakdownTagRow row = *m_relinking;
    m_library.update([&](Draft &project) {
        // Passing the existing tag's id, with its item's name and department, makes this a change
        // to that tag instead of a new one.
        tag(project, range, row.item.name, row.item.department, row.tag.id);
    });
    setRelinking(std::nullopt);
}

void StudioState::relinkTag(const BreakdownTagRow &row)
{
    if (row.scene) {
        setSelectedScene(row.scene->number);
        switchWorkspace(Workspace::script);
        requestEditor(EditorCommand::jump(row.scene->range));
    } else {
        switchWorkspace(Workspace::script);
    }
    // Stays set until beginTag accepts a selection, a workspace other than the script opens or the
    // project changes.
    setRelinking(row);
}

void StudioState::addScene()
{
    const QString source = m_library.draft().source;
    qsizetype first = 0;
    qsizetype end = source.size();
    // Only line ends are trimmed, so spaces stay. In a script of nothing but line ends, first
    // reaches end and the new text is just "INT. ".
    while (first < end && isLineEnd(source.at(first)))
        ++first;
    while (end > first && isLineEnd(source.at(end - 1)))
        --end;
    const QString trimmed = source.mid(first, end - first);
    const QString updated = trimmed.isEmpty() ? QStringLiteral("INT. ") : trimmed + QStringLiteral("\n\nINT. ");
    // Only the end changes, and the blank lines that led the script: the store reads the last scene
    // again, as for a keystroke there, and every mark keeps its text.
    QList<Screenplay::TextSplice> runs;
    if (first > 0)
        runs.append({0, first, 0});
    // Runs hold positions in the old text. For "\nA\n", first is 1 and end is 2; the new text has
    // 8 characters, 1 of them kept, so 7 are added and the runs are {0, 1, 0} and {2, 1, 7}.
    const qsizetype added = updated.size() - (end - first);
    if (end < source.size() || added > 0)
        runs.append({end, source.size() - end, added});
    m_library.changeScript(updated, runs);
    switchWorkspace(Workspace::script);
    // An empty range at the very end puts the caret right after "INT. ", ready for the location.
    requestEditor(EditorCommand::jump(TextRange{updated.size(), 0}));
}

std::optional<int> StudioState::currentMatch() const
{
    // The index holds only for the query and exact text it was found in. After any edit there is
    // no current match, and the next forward step starts at the first.
    if (!m_match || m_match->query != m_query || m_match->source != m_library.draft().source)
        return std::nullopt;
    return m_match->index;
}

void StudioState::jumpMatch(int step)
{
    const QList<TextRange> matches = m_library.matches(m_query);
    // Returning here also keeps steppedMatch from giving -1, which would be used as an index
    // below.
    if (matches.isEmpty())
        return;
    const int index = StudioFigures::steppedMatch(currentMatch(), step, int(matches.size()));
    assign(m_match, std::optional<SearchMatch>(SearchMatch{m_query, m_library.draft().source, index}));
    requestEditor(EditorCommand::find(matches.at(index)));
}

void StudioState::advanceSearch(int step)
{
    // With the search already open in the script, stepping goes straight to the match and leaves
    // the search field's state alone.
    if (!(m_showSearch && m_workspace == Workspace::script)) {
        switchWorkspace(Workspace::script);
        setShowSearch(true);
        setSearchField(true);
    }
    jumpMatch(step);
}

void StudioState::closeSearch()
{
    setShowSearch(false);
    setSearchField(false);
    requestEditor(EditorCommand::focusing());
}

void StudioState::findCharacter(const QString &name)
{
    // Forgetting the match first makes every click start at the first appearance.
    assign(m_match, std::optional<SearchMatch>());
    setQuery(name);
    switchWorkspace(Workspace::script);
    setShowSearch(true);
    setSearchField(true);
    // Runs once control is back in the event loop, after the changes above; with no current match,
    // the step lands on index 0. Passing this as context cancels the call if the object is
    // destroyed first.
    QTimer::singleShot(0, this, [this] { jumpMatch(+1); });
}
