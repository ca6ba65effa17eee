/*
 * Checks Find & Replace and character renaming in a script: which occurrences are listed, which of
 * them are ticked, how they are labelled, and when a change to the draft is refused or preceded by
 * a snapshot. Most tests run on one short script whose mixed spellings of a name separate text
 * matches from dialogue cues. The last test keeps one Derived object through a series of edits and
 * compares its values after each with freshly computed ones.
 */
#include "planning/projectplanning.h"
#include "revisions/rewrite.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The name occurs five times in three spellings: before the first scene, twice in action, once as
// a cue and once in dialogue. Only the one on a line of its own above dialogue is a cue. The
// counts and list positions below depend on this text.
const QString kScript = u"Cold open: wren hums.\n\nINT. HALL - DAY\n\nWren waits. WREN!\n\n"
                        "EXT. YARD - DAY\n\nWREN\nHello, wren.\n\nINT. BARN - NIGHT\n\nNobody."_s;

// Reads the found text back through each range, so wrong positions show up as wrong words. The
// source must be the one the list was made from.
QStringList found(const QList<ScriptReplacement> &list, const QString &source)
{
    QStringList texts;
    for (const ScriptReplacement &replacement : list)
        texts << source.mid(replacement.range.location, replacement.range.length);
    return texts;
}

} // namespace

class TestRewrite : public QObject {
    Q_OBJECT

private slots:
    void listedOccurrences_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("empty query") << QString() << u"Robin"_s << false << QStringList{};
        QTest::newRow("caseless") << u"wren"_s << u"Robin"_s << false
                                  << QStringList{u"wren"_s, u"Wren"_s, u"WREN"_s, u"WREN"_s, u"wren"_s};
        // The comparison with the replacement is exact even when the search ignores case. "Wren"
        // already reads as wanted and is dropped, which leaves four of the five.
        QTest::newRow("already written as the replacement drops out")
            << u"wren"_s << u"Wren"_s << false << QStringList{u"wren"_s, u"WREN"_s, u"WREN"_s, u"wren"_s};
        QTest::newRow("match case") << u"WREN"_s << u"Robin"_s << true << QStringList{u"WREN"_s, u"WREN"_s};
        // The only match is "Nobody", which equals the replacement, so the list is empty although
        // the search did find something.
        QTest::newRow("every occurrence reads as the replacement") << u"nobody"_s << u"Nobody"_s << false
                                                                   << QStringList{};
    }
    void listedOccurrences()
    {
        QFETCH(QString, query);
        QFETCH(QString, replacement);
        QFETCH(bool, matchCase);
        QFETCH(QStringList, listed);
        const QList<ScriptReplacement> list = Rewrite::replacements(kScript, query, replacement, matchCase);
        QCOMPARE(found(list, kScript), listed);
        for (const ScriptReplacement &each : list)
            QCOMPARE(each.text, replacement);
    }

    void selectionKeepsListOrder()
    {
        const QList<ScriptReplacement> list = Rewrite::replacements(kScript, u"wren"_s, u"Robin"_s, false);
        // Two listed ids and one that isn't in the list are left out, so three of five remain.
        const QSet<qsizetype> omitted{list.at(1).id(), list.at(3).id(), 99999};
        const QList<ScriptReplacement> kept = Rewrite::selected(list, omitted);
        QCOMPARE(kept, (QList<ScriptReplacement>{list.at(0), list.at(2), list.at(4)}));
        // The sheet keeps the same list as ranges and its ticks as exceptions: an id that is not
        // listed counts for nothing, either way round.
        const Rewrite::Listing listing(list);
        QCOMPARE(listing.replacements(), list);
        // Ticks hold a starting state and the exceptions to it. With false everything is ticked
        // except the ids given; with true, as below, nothing is ticked except those.
        QCOMPARE(Rewrite::selected(listing, Rewrite::Ticks{false, omitted}), kept);
        QCOMPARE(Rewrite::selectedCount(listing, Rewrite::Ticks{false, omitted}), 3);
        QCOMPARE(Rewrite::selectedCount(listing, {}), 5);
        Rewrite::Ticks cleared{true, {}};
        QCOMPARE(Rewrite::selectedCount(listing, cleared), 0);
        cleared.set(list.at(3).id(), true);
        cleared.set(99999, true);
        QCOMPARE(Rewrite::selected(listing, cleared), QList<ScriptReplacement>{list.at(3)});
        QCOMPARE(Rewrite::selectedCount(listing, cleared), 1);
        // Unticking takes the exception back. The unlisted id set above may not show up in the
        // count, which has to return to 0.
        cleared.set(list.at(3).id(), false);
        QVERIFY(!cleared.includes(list.at(3).id()));
        QCOMPARE(Rewrite::selectedCount(listing, cleared), 0);
        QVERIFY(listing.contains(list.at(3).id()));
        QVERIFY(!listing.contains(list.at(3).id() + 1));
        QCOMPARE(Rewrite::countText(kept.size(), list.size()), u"3 of 5 replacements selected"_s);
        // The noun stays plural whatever the count.
        QCOMPARE(Rewrite::countText(1, 1), u"1 of 1 replacements selected"_s);
        QCOMPARE(Rewrite::emptyListTitle(QString()), u"Enter text to find"_s);
        QCOMPARE(Rewrite::emptyListTitle(u"x"_s), u"No replacements to preview"_s);
    }

    void sceneLabels_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        QTest::newRow("before the first heading") << u"hums"_s << u"Before the first scene"_s;
        QTest::newRow("on a heading line") << u"BARN"_s << u"Scene 3 \u00B7 INT. BARN - NIGHT"_s;
        QTest::newRow("first scene") << u"waits"_s << u"Scene 1 \u00B7 INT. HALL - DAY"_s;
        QTest::newRow("last character of a scene") << u"Nobody"_s << u"Scene 3 \u00B7 INT. BARN - NIGHT"_s;
    }
    void sceneLabels()
    {
        QFETCH(QString, text);
        QFETCH(QString, label);
        const Rewrite::SceneLabels labels(Screenplay::scenes(Screenplay::lines(kScript), kScript.size()));
        // The position is that of the first match in the script, so each text in the table must
        // occur first in the scene its label names. "BARN" is found inside the heading itself,
        // which already belongs to scene 3.
        QCOMPARE(labels.at(kScript.indexOf(text)), label);
        // Without any scenes, a position counts as being before the first one.
        QCOMPARE(Rewrite::SceneLabels({}).at(0), u"Before the first scene"_s);
    }

    void planTexts()
    {
        CharacterRenamePlan plan;
        plan.cues = {{{0, 4}, u"JON"_s}, {{10, 4}, u"JON"_s}};
        plan.cast.insert(QUuid::createUuid(), u"JON"_s);
        // All three counts are shown, zero included, and the nouns don't change for 1.
        QCOMPARE(Rewrite::planSummary(plan), u"2 dialogue cues  \u00B7  1 cast breakdowns  \u00B7  0 shoot days"_s);
        QCOMPARE(Rewrite::mergeNote(plan), QString());
        // The note is built in steps: empty without an existing name, one sentence with it, and a
        // second sentence once call times conflict.
        plan.existingName = true;
        QCOMPARE(Rewrite::mergeNote(plan), u"This merges entries under an existing name."_s);
        plan.callTimeConflicts = 2;
        QCOMPARE(Rewrite::mergeNote(plan), u"This merges entries under an existing name. The destination "
                                           "character\u2019s call time is kept on 2 conflicting shoot days."_s);
    }

    void replaceTakesTheSnapshotOnlyWhenTheTextChanges()
    {
        Draft draft;
        draft.source = kScript;
        preparePlanning(draft);
        const QList<ScriptReplacement> list = Rewrite::replacements(kScript, u"wren"_s, u"Robin"_s, false);
        // A problem is returned only when there is one, so an empty result means the list can be
        // applied. The second argument is the script the list was made from.
        QVERIFY(!Rewrite::replaceProblem(draft, kScript, list));
        QVERIFY(Rewrite::replaceSelected(draft, list));
        QCOMPARE(draft.snapshots.size(), 1);
        QCOMPARE(draft.snapshots.first().name, u"Before Find & Replace"_s);
        QCOMPARE(draft.snapshots.first().source.toString(), kScript);
        QVERIFY(!draft.source.contains(u"wren"_s, Qt::CaseInsensitive));

        // The same list against the changed script: refused with a reason, nothing stored.
        const Draft before = draft;
        // The draft no longer matches the script the list was made for, so its ranges would point
        // at the wrong text.
        QVERIFY(Rewrite::replaceProblem(draft, kScript, list));
        // Here the script matches but the ranges overlap: the first covers characters 0 to 2, the
        // second 1 to 3.
        QVERIFY(Rewrite::replaceProblem(draft, draft.source, {{{0, 3}, u"x"_s}, {{1, 3}, u"y"_s}}));
        QVERIFY(!Rewrite::replaceSelected(draft, {{{0, 3}, u"x"_s}, {{1, 3}, u"y"_s}}));
        // The first four characters are replaced by themselves. Nothing would change, so the call
        // returns false and no snapshot is added.
        QVERIFY(!Rewrite::replaceSelected(draft, {{{0, 4}, draft.source.left(4)}}));
        QCOMPARE(draft.snapshots.size(), before.snapshots.size());
        QCOMPARE(draft.source, before.source);
    }

    void renameSnapshotOnlyWithCues()
    {
        Draft draft;
        draft.source = kScript;
        preparePlanning(draft);
        Breakdown breakdown;
        // Mae is in the cast of a breakdown but has no cue in the script. Renaming her succeeds
        // without touching the script text, so no snapshot is taken. The lookup as "MAE" also
        // shows that case is ignored.
        breakdown.cast = u"Mae"_s;
        draft.planning->breakdowns.insert(draft.planning->sceneIDs.first(), breakdown);

        std::optional<CharacterRenamePlan> plan = characterRename(draft, u"MAE"_s, u"May"_s);
        QVERIFY(plan && plan->cues.isEmpty());
        QVERIFY(Rewrite::renameCharacter(draft, *plan, u"MAE"_s, u"May"_s));
        QVERIFY(draft.snapshots.isEmpty());

        plan = characterRename(draft, u"WREN"_s, u"Robin"_s);
        QVERIFY(plan && plan->cues.size() == 1);
        QVERIFY(!Rewrite::renameProblem(draft, *plan, u"WREN"_s));
        Draft stale = draft;
        // One character at the front shifts all the text behind it, so the cue range in the plan
        // no longer covers the name.
        stale.source.prepend(u"\n"_s);
        QVERIFY(Rewrite::renameProblem(stale, *plan, u"WREN"_s));
        QVERIFY(!Rewrite::renameCharacter(stale, *plan, u"WREN"_s, u"Robin"_s));
        QVERIFY(stale.snapshots.isEmpty());

        QVERIFY(Rewrite::renameCharacter(draft, *plan, u"WREN"_s, u"Robin"_s));
        QCOMPARE(draft.snapshots.size(), 1);
        QCOMPARE(draft.snapshots.first().name, u"Before Renaming Character"_s);
        // The cue is written in capitals although the new name was given as "Robin", and the
        // spoken "wren" stays as it is.
        QVERIFY(draft.source.contains(u"ROBIN\nHello, wren."_s));
    }

    // The sheet's values, kept between renders, are always those worked out afresh from the
    // project and the fields, whichever of them changed.
    void derivedValuesFollowEveryInput()
    {
        // One object serves all the calls below, so values kept from an earlier call could wrongly
        // survive a change. The order of the calls matters: each one changes some inputs and
        // leaves others alone.
        Rewrite::Derived derived;
        Draft draft;
        draft.source = kScript;
        preparePlanning(draft);
        const auto agrees = [&](const QString &query, const QString &replacement, bool matchCase, const QString &from,
                                const QString &to) {
            const Screenplay::FoldedText folded(draft.source);
            if (derived.replacements(folded, query, replacement, matchCase).replacements()
                != Rewrite::replacements(draft.source, query, replacement, matchCase))
                return false;
            return derived.characters(draft) == renameableCharacters(draft)
                && derived.plan(draft, from, to) == characterRename(draft, from, to);
        };
        QVERIFY(agrees(u"wren"_s, u"Robin"_s, false, u"WREN"_s, u"Robin"_s));
        QVERIFY(agrees(u"wren"_s, u"Jay"_s, false, u"WREN"_s, u"Jay"_s));
        QVERIFY(agrees(u"wren"_s, u"Wren"_s, false, u"WREN"_s, u"Jay"_s));
        // The replacement now drops the two "WREN" and has to bring back the "Wren" that the
        // previous call dropped, so the kept list can't simply be narrowed further.
        QVERIFY(agrees(u"wren"_s, u"WREN"_s, false, u"WREN"_s, u"Jay"_s));
        QVERIFY(agrees(u"wren"_s, u"Jay"_s, true, u"WREN"_s, u"Jay"_s));
        QVERIFY(agrees(u"WREN"_s, u"Jay"_s, true, u"WREN"_s, u"Jay"_s));

        // The fields in the next call equal those of the last one. Only the script differs, with
        // one new character and one more cue for an old one.
        draft.source.replace(u"Nobody."_s, u"MAE\nHi, wren.\n\nWREN (V.O.)\nBye."_s);
        QVERIFY(agrees(u"WREN"_s, u"Jay"_s, true, u"WREN"_s, u"Jay"_s));
        QVERIFY(agrees(u"WREN"_s, u"Jay"_s, true, u"MAE"_s, u"Jay"_s));

        Breakdown breakdown;
        breakdown.cast = u"Anna, Jay"_s;
        draft.planning->breakdowns.insert(draft.planning->sceneIDs.first(), breakdown);
        QVERIFY(agrees(u"WREN"_s, u"Jay"_s, true, u"ANNA"_s, u"Jay"_s));
        // Jay is not a cue in the script but is in the cast entered above, which is enough to make
        // the rename a merge.
        QVERIFY(derived.plan(draft, u"ANNA"_s, u"Jay"_s)->existingName);

        ShootDay day;
        // Both names have a call time on the same day and the times differ, which makes one
        // conflict. The fields are unchanged since the last plan, so only a plan that also follows
        // the shoot days can report it.
        day.castCalls = {{u"ANNA"_s, u"7:00"_s}, {u"JAY"_s, u"8:00"_s}};
        draft.planning->shootDays = QList<ShootDay>{day};
        QVERIFY(agrees(u"WREN"_s, u"Jay"_s, true, u"ANNA"_s, u"Jay"_s));
        QCOMPARE(derived.plan(draft, u"ANNA"_s, u"Jay"_s)->callTimeConflicts, 1);
    }
};

QTEST_GUILESS_MAIN(TestRewrite)
#include "tst_rewrite.moc"
