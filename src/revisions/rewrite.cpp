// What the rewrite sheet shows and does: its replacement list, labels, enable rules and the two rewrites.
#include "revisions/rewrite.h"

#include "planning/projectplanning.h"
#include "revisions/replacements.h"
#include "revisions/search.h"

#include <QStringView>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace Rewrite {

namespace {

// Exact equality whatever matchCase says: "wren" found for "Wren" stays listed.
bool readsAs(const QString &source, const TextRange &range, const QString &replacement)
{
    // The length test comes first, so a match of another length is rejected without comparing
    // text; the range must lie within the source for the slice.
    return range.length == replacement.size() && QStringView(source).sliced(range.location, range.length) == replacement;
}

// The occurrences found, less those that already read as the replacement; they share the found
// list when none does, as is usual.
Listing listing(const QString &source, const QList<TextRange> &found, const QString &replacement)
{
    // Nothing found reads as an empty replacement: every range is at least one unit long.
    const auto first = replacement.isEmpty()
        ? found.cend()
        : std::find_if(found.cbegin(), found.cend(),
                       [&](const TextRange &range) { return readsAs(source, range, replacement); });
    // The ranges were found unfiltered, so the list is passed on as it is, without copying its
    // elements.
    if (first == found.cend())
        return Listing(found, replacement);
    // Ranges before the first hit are known to differ and are copied untested. For "Wren wren"
    // with "wren" replaced by "Wren", the hit is row 0, so nothing is copied here and only the
    // range at 5 is kept below.
    QList<TextRange> kept(found.cbegin(), first);
    std::copy_if(first, found.cend(), std::back_inserter(kept),
                 [&](const TextRange &range) { return !readsAs(source, range, replacement); });
    return Listing(std::move(kept), replacement);
}

} // namespace

QList<ScriptReplacement> replacements(const QString &source, const QString &query, const QString &replacement,
                                      bool matchCase)
{
    // A search that ignores case folds the whole script again on each call; the overload below
    // reuses a folding.
    return listing(source, Screenplay::search(query, source, matchCase), replacement).replacements();
}

QList<ScriptReplacement> replacements(const Screenplay::FoldedText &script, const QString &query,
                                      const QString &replacement, bool matchCase)
{
    return listing(script.source(), script.find(query, matchCase), replacement).replacements();
}

const Listing &Derived::replacements(const Screenplay::FoldedText &script, const QString &query,
                                     const QString &replacement, bool matchCase)
{
    // The replacement text is left out of this test, so typing in that field never repeats the
    // search.
    if (!m_found || m_found->source != script.source() || m_found->query != query || m_found->matchCase != matchCase) {
        m_found = Found{script.source(), query, matchCase, script.find(query, matchCase)};
        // The listed rows were filtered from the old ranges. Without this reset, an unchanged
        // replacement text would return them for the new query.
        m_listedReplacement.reset();
    }
    // An unset optional differs from every string, the empty one included, so a new search always
    // gets its listing built.
    if (m_listedReplacement != replacement) {
        m_listed = listing(m_found->source, m_found->ranges, replacement);
        m_listedReplacement = replacement;
    }
    // The reference is to a member that a later call may overwrite.
    return m_listed;
}

Derived::RenameInputs Derived::renameInputs(const Draft &draft)
{
    // A draft without planning keeps empty breakdowns and unset shoot days.
    RenameInputs inputs{draft.source, {}, std::nullopt};
    if (draft.planning) {
        inputs.breakdowns = draft.planning->breakdowns;
        inputs.shootDays = draft.planning->shootDays;
    }
    return inputs;
}

void Derived::readScript(const QString &source)
{
    // The optional starts unset, so even an empty script is read once.
    if (m_readSource == source)
        return;
    m_lines = Screenplay::lines(source);
    // The cue index is built from the new lines, so the two members must be replaced together and
    // in this order.
    m_cues = CueIndex(m_lines);
    m_readSource = source;
}

const QStringList &Derived::characters(const Draft &draft)
{
    RenameInputs inputs = renameInputs(draft);
    if (m_charactersFrom != inputs) {
        // The cues must match this draft before the names are gathered. When only the planning
        // changed, this returns at once and the names are worked out over the cues already read.
        readScript(draft.source);
        m_characters = renameableCharacters(draft, m_cues);
        m_charactersFrom = std::move(inputs);
    }
    return m_characters;
}

const std::optional<CharacterRenamePlan> &Derived::plan(const Draft &draft, const QString &from, const QString &to)
{
    PlanKey key{renameInputs(draft), from, to};
    if (m_plannedFrom != key) {
        // Called for more than the names: it also brings m_lines and m_cues up to date with the
        // draft, so it has to run before the plan is made from them.
        const QStringList &names = characters(draft);
        m_plan = characterRename(draft, m_lines, m_cues, names, from, to);
        m_plannedFrom = std::move(key);
    }
    return m_plan;
}

QList<ScriptReplacement> selected(const QList<ScriptReplacement> &listed, const QSet<qsizetype> &omitted)
{
    if (omitted.isEmpty())
        return listed;
    QList<ScriptReplacement> kept;
    kept.reserve(listed.size());
    for (const ScriptReplacement &replacement : listed) {
        if (!omitted.contains(replacement.id()))
            kept.append(replacement);
    }
    return kept;
}

Listing::Listing(const QList<ScriptReplacement> &replacements)
{
    // Each row gets its own text and `text` stays empty; both lists must keep the same length,
    // since rows are read from them by the same index.
    ranges.reserve(replacements.size());
    texts.reserve(replacements.size());
    for (const ScriptReplacement &replacement : replacements) {
        ranges.append(replacement.range);
        texts.append(replacement.text);
    }
}

bool Listing::contains(qsizetype id) const
{
    // The binary search relies on the ranges ascending by location. With starts 0, 5 and 12, id 5
    // stops at 5 and matches, id 6 stops at 12 and does not, and id 20 reaches the end.
    const auto at = std::lower_bound(ranges.cbegin(), ranges.cend(), id,
                                     [](const TextRange &range, qsizetype location) { return range.location < location; });
    return at != ranges.cend() && at->location == id;
}

QList<ScriptReplacement> Listing::replacements() const
{
    // Made whole and then written through a pointer: a one-letter query lists a few hundred
    // thousand, and appending them one by one costs more than finding them.
    QList<ScriptReplacement> made(size(), ScriptReplacement{{}, text});
    // The pointer stays valid because the list is not resized while it is filled.
    ScriptReplacement *out = made.data();
    for (qsizetype row = 0; row < size(); ++row) {
        out[row].range = ranges.at(row);
        if (!texts.isEmpty())
            out[row].text = texts.at(row);
    }
    return made;
}

QList<ScriptReplacement> selected(const Listing &listed, const Ticks &ticks)
{
    // With the default ticks every row is included, so no row needs a lookup.
    if (!ticks.noneByDefault && ticks.exceptions.isEmpty())
        return listed.replacements();
    QList<ScriptReplacement> kept;
    kept.reserve(selectedCount(listed, ticks));
    for (qsizetype row = 0; row < listed.size(); ++row) {
        if (ticks.includes(listed.ranges.at(row).location))
            kept.append(listed.at(row));
    }
    return kept;
}

qsizetype selectedCount(const Listing &listed, const Ticks &ticks)
{
    // The exceptions are few beside the rows: each is looked up, not each row. An exception may
    // name an occurrence no longer listed, as the replacement text can drop rows.
    qsizetype listedExceptions = 0;
    // With 12 rows and the exceptions 5 and 40, of which only 5 is listed, the count is 1: that
    // leaves 11 ticked by default, or 1 after Clear Selection.
    for (qsizetype id : ticks.exceptions) {
        if (listed.contains(id))
            ++listedExceptions;
    }
    return ticks.noneByDefault ? listedExceptions : listed.size() - listedExceptions;
}

QString countText(qsizetype selected, qsizetype listed)
{
    return u"%1 of %2 replacements selected"_s.arg(selected).arg(listed);
}

QString emptyListTitle(const QString &query)
{
    return query.isEmpty() ? u"Enter text to find"_s : u"No replacements to preview"_s;
}

QString SceneLabels::at(qsizetype location) const
{
    // Finds the first scene starting after the location, so the scenes must be in text order. With
    // starts 10 and 50, location 49 gives the first scene, 50 the second, and 9 none.
    const auto after = std::upper_bound(m_scenes.cbegin(), m_scenes.cend(), location,
                                        [](qsizetype at, const ScriptScene &scene) {
                                            return at < scene.range.location;
                                        });
    if (after == m_scenes.cbegin())
        return u"Before the first scene"_s;
    const ScriptScene &scene = *(after - 1);
    // The title is filled in last, so a "%1" inside it stays as text.
    return u"Scene %1 \u00B7 %2"_s.arg(scene.number).arg(scene.title);
}

QString planSummary(const CharacterRenamePlan &plan)
{
    return u"%1 dialogue cues  \u00B7  %2 cast breakdowns  \u00B7  %3 shoot days"_s.arg(plan.cues.size())
        .arg(plan.cast.size())
        .arg(plan.callTimes.size());
}

QString mergeNote(const CharacterRenamePlan &plan)
{
    if (!plan.existingName)
        return {};
    QString note = u"This merges entries under an existing name."_s;
    if (plan.callTimeConflicts >= 1)
        note += u" The destination character\u2019s call time is kept on %1 conflicting shoot days."_s.arg(
            plan.callTimeConflicts);
    return note;
}

std::optional<QString> replaceProblem(const Draft &draft, const QString &listedFrom,
                                      const QList<ScriptReplacement> &selected)
{
    // Equal text alone is not enough, as the selection is passed separately and must fit the
    // script too.
    if (draft.source != listedFrom || !replacementsFit(draft.source, selected))
        return u"The script changed while this list was open, so nothing was replaced. Check the list and "
               "replace again."_s;
    return std::nullopt;
}

bool replaceSelected(Draft &draft, const QList<ScriptReplacement> &selected, const ScriptAnalysis *read)
{
    // The snapshot is taken first and dropped when nothing changed, so that the new text of a long
    // script is made only once.
    takeSnapshot(draft, QString::fromUtf16(beforeReplaceName));
    if (applyReplacements(draft, selected, read))
        return true;
    // Takes back the snapshot made above, which relies on takeSnapshot putting the new one at the
    // front of the list.
    draft.snapshots.removeFirst();
    return false;
}

std::optional<QString> renameProblem(const Draft &draft, const CharacterRenamePlan &plan, const QString &from)
{
    // This is the same test renameCharacter makes, so a draft and plan that pass here pass there
    // while neither changes.
    if (!renameFits(draft, plan, from))
        return u"The script changed since this rename was planned, so nothing was renamed. Check the changes and "
               "rename again."_s;
    return std::nullopt;
}

bool renameCharacter(Draft &draft, const CharacterRenamePlan &plan, const QString &from, const QString &to,
                     const ScriptAnalysis *read)
{
    // Tested before the snapshot, so a plan that no longer fits leaves the draft untouched.
    if (!renameFits(draft, plan, from))
        return false;
    // A plan without cues changes only cast or call times, so there is no earlier script text to
    // keep.
    if (!plan.cues.isEmpty())
        takeSnapshot(draft, QString::fromUtf16(beforeRenameName));
    return applyCharacterRename(draft, plan, from, to, read);
}

} // namespace Rewrite
