// What the rewrite sheet shows and does: its replacement list, labels, enable rules and the two rewrites.
#include "revisions/rewrite.h"

#include "planning/projectplanning.h"
#include "revisions/replacements.h"
#include "revisions/search.h"

#include <QStringView>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Rewrite {

QList<ScriptReplacement> replacements(const QString &source, const QString &query, const QString &replacement,
                                      bool matchCase)
{
    QList<ScriptReplacement> listed;
    const QList<TextRange> found = Screenplay::search(query, source, matchCase);
    listed.reserve(found.size());
    for (const TextRange &range : found) {
        // Exact equality whatever matchCase says: "wren" found for "Wren" stays listed.
        if (QStringView(source).sliced(range.location, range.length) != replacement)
            listed.append({range, replacement});
    }
    return listed;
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
    const auto after = std::upper_bound(m_scenes.cbegin(), m_scenes.cend(), location,
                                        [](qsizetype at, const ScriptScene &scene) {
                                            return at < scene.range.location;
                                        });
    if (after == m_scenes.cbegin())
        return u"Before the first scene"_s;
    const ScriptScene &scene = *(after - 1);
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
    if (draft.source != listedFrom || !replacedText(draft.source, selected))
        return u"The script changed while this list was open, so nothing was replaced. Check the list and "
               "replace again."_s;
    return std::nullopt;
}

bool replaceSelected(Draft &draft, const QList<ScriptReplacement> &selected)
{
    const std::optional<QString> text = replacedText(draft.source, selected);
    if (!text || *text == draft.source)
        return false;
    takeSnapshot(draft, QString::fromUtf16(beforeReplaceName));
    return applyReplacements(draft, selected);
}

std::optional<QString> renameProblem(const Draft &draft, const CharacterRenamePlan &plan, const QString &from)
{
    if (!renameFits(draft, plan, from))
        return u"The script changed since this rename was planned, so nothing was renamed. Check the changes and "
               "rename again."_s;
    return std::nullopt;
}

bool renameCharacter(Draft &draft, const CharacterRenamePlan &plan, const QString &from, const QString &to)
{
    if (!renameFits(draft, plan, from))
        return false;
    if (!plan.cues.isEmpty())
        takeSnapshot(draft, QString::fromUtf16(beforeRenameName));
    return applyCharacterRename(draft, plan, from, to);
}

} // namespace Rewrite
