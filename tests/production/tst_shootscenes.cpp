/*
 * Checks how planning data is joined to script scenes, and how shoot days are budgeted, sorted and
 * edited. Many tests build a Project, which is a planned four-scene draft plus one scene gone from
 * the script, add tags, shots or breakdowns, and read the records shootScenes returns for a list
 * of ids or a day. Scene ids hold it together: the plan's id list pairs with the script's scenes
 * by position, while tags, shots, breakdowns and days refer to those ids. The tests that sort,
 * update or move days use a bare Planning with no script.
 */
#include "helpers_project.h"
#include "planning/shootscene.h"

#include <QtTest>

using namespace ProductionFixtures;

namespace {

// Tests refer to these four scenes by number, so their order and content matter. TOM has the only
// speaker cue, while Ann appears only in the action; the attic is a heading with nothing under it,
// which gives a scene without a summary.
const QString script = QStringLiteral(
    "INT. KITCHEN - DAY\n"
    "\n"
    "Ann stirs the soup.\n"
    "\n"
    "TOM\n"
    "Smells good.\n"
    "\n"
    "EXT. STREET - NIGHT\n"
    "\n"
    "Rain on the cobbles.\n"
    "\n"
    "INT. ATTIC - DAY\n"
    "\n"
    "EXT. PIER - DUSK\n"
    "\n"
    "Gulls.\n");

// The kitchen (scene 1) with everything production can attach to it, plus a removed scene.
struct Project {
    // Member initialisers run before the constructor body, so the plan already exists when the
    // body adds an anchor to it.
    Draft draft = planned(script);
    QUuid removedID = QUuid::createUuid();

    Project()
    {
        // The anchor is stored under an id that is not in sceneIDs. That makes the scene a removed
        // one: no script scene pairs with it, but its title is still known.
        SceneAnchor gone;
        gone.title = u"EXT. OLD PIER - NIGHT"_qs;
        draft.planning->anchors.insert(removedID, gone);
    }

    // Turns a scene number, counted from 1, into the id at that position in the plan. The number
    // must lie between 1 and the length of the list, so 0 and negative numbers have to be handled
    // by the caller. It reads the list afresh, so a test that edits sceneIDs gets the edited ids.
    QUuid id(int number) const { return draft.planning->sceneIDs.at(number - 1); }

    // Adds one item and one tag that points to it by id. Each call makes a new item even when the
    // name is already there, which lets tests build several items with equal names. Number 0 puts
    // the tag on the removed scene.
    void tag(int number, const QString &itemName, BreakdownDepartment department, bool linked)
    {
        // The catalogue is optional and is made on the first tag, as items can't be appended
        // before it exists.
        if (!draft.planning->tagCatalog)
            draft.planning->tagCatalog = BreakdownCatalog();
        BreakdownItem item;
        item.name = itemName;
        item.department = department;
        draft.planning->tagCatalog->items.append(item);
        BreakdownTag made;
        made.itemID = item.id;
        made.sceneID = number == 0 ? removedID : id(number);
        made.excerpt = itemName;
        // A tag with a range counts as linked to the text; one without it is what the tests expect
        // to be reported as needing review. The values of the range play no part here.
        if (linked)
            made.range = TextRange{0, 1};
        draft.planning->tagCatalog->tags.append(made);
    }

    // Shots keep the order of the calls, and labels number them within their scene in that order.
    // A shot with no scene id is a loose one.
    void shot(std::optional<QUuid> sceneID, const QString &title)
    {
        Shot made;
        made.sceneID = sceneID;
        made.title = title;
        draft.planning->shots.append(made);
    }

    // Builds the record anew on each call, so it sees whatever was added to the draft since the
    // last one. Taking the first element relies on shootScenes giving a record for each id, even
    // an unknown one, as long as there is a plan.
    ShootScene one(const QUuid &sceneID) const { return shootScenes(draft, QList<QUuid>{sceneID}).at(0); }
};

ShootDay day(const QString &name, const QDateTime &when, const QList<QUuid> &scenes = {})
{
    ShootDay made;
    made.name = name;
    made.date = Date::fromDateTime(when);
    made.sceneIDs = scenes;
    return made;
}

QStringList names(const QList<ShootDay> &days)
{
    QStringList list;
    for (const ShootDay &d : days)
        list << d.name;
    return list;
}

} // namespace

class TestShootScenes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before the first test. Fixing the default locale keeps results that
    // depend on it the same on each machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void assembly()
    {
        Draft bare;
        bare.source = script;
        // Without a plan the list is empty, even though an id was asked for; with a plan an
        // unknown id still gets a record.
        QVERIFY(shootScenes(bare, QList<QUuid>{QUuid::createUuid()}).isEmpty());

        Project p;
        // Scene 2 comes first and a loose shot stands among the others, so picking shots by
        // position instead of by scene id would give wrong records.
        p.shot(p.id(2), u"Street wide"_qs);
        p.shot(p.id(1), u"Pot insert"_qs);
        p.shot(p.removedID, u"Pier wide"_qs);
        p.shot(std::nullopt, u"Loose"_qs);
        p.shot(p.id(1), QString());
        p.tag(1, u"Spoon"_qs, BreakdownDepartment::props, true);
        p.tag(2, u"Umbrella"_qs, BreakdownDepartment::props, true);
        Breakdown kitchen;
        kitchen.props = u"Pot"_qs;
        p.draft.planning->breakdowns.insert(p.id(1), kitchen);

        // This id is neither in the plan's list nor among its anchors, so not even a title is
        // known for it.
        const QUuid unknown = QUuid::createUuid();
        // Four ids give four records in the order asked: nothing is dropped, sorted or merged.
        const QList<ShootScene> scenes = shootScenes(p.draft, QList<QUuid>{p.id(1), p.removedID, unknown, p.id(1)});
        QCOMPARE(scenes.size(), 4);

        const ShootScene &k = scenes[0];
        QCOMPARE(k.id, p.id(1));
        QCOMPARE(k.scene->number, 1);
        QCOMPARE(k.heading, u"INT. KITCHEN - DAY"_qs);
        QCOMPARE(k.label(), u"1. INT. KITCHEN - DAY"_qs);
        QVERIFY(k.breakdown == kitchen);
        QCOMPARE(k.tags.size(), 1);
        QCOMPARE(k.tags[0].item.name, u"Spoon"_qs);
        QCOMPARE(k.shots.size(), 2);
        // The label is the scene number and the shot's place within its scene. The second kitchen
        // shot is the fifth in the plan's list, yet it becomes 01.02.
        QCOMPARE(k.shots[0].label, u"01.01"_qs);
        QCOMPARE(k.shots[0].shot.title, u"Pot insert"_qs);
        QCOMPARE(k.shots[1].label, u"01.02"_qs);
        QCOMPARE(k.shots[1].id(), k.shots[1].shot.id);

        // A scene that left the script keeps its shots (labelled as unassigned) and its anchor's title.
        const ShootScene &removed = scenes[1];
        QVERIFY(!removed.scene);
        QCOMPARE(removed.label(), u"Removed scene \u00B7 EXT. OLD PIER - NIGHT"_qs);
        QCOMPARE(removed.warnings(), QStringList{u"Scene removed from the script"_qs});
        QCOMPARE(removed.shots.size(), 1);
        // Having no script scene, the shot has no scene number for its label. It is the first such
        // shot in the plan's list, ahead of the loose one, hence 01 after the U.
        QCOMPARE(removed.shots[0].label, u"U.01"_qs);

        QCOMPARE(scenes[2].heading, u"Unknown scene"_qs);
        QCOMPARE(scenes[2].label(), u"Removed scene \u00B7 Unknown scene"_qs);
        // An unknown id gets an empty breakdown and empty lists, not a failure.
        QVERIFY(scenes[2].breakdown == Breakdown());
        QVERIFY(scenes[2].shots.isEmpty() && scenes[2].tags.isEmpty());

        // An id given twice gives two equal records.
        QCOMPARE(scenes[3].id, k.id);
        QCOMPARE(scenes[3].label(), k.label());
        QCOMPARE(scenes[3].shots.size(), 2);

        // Of a day: the same, in the day's order.
        const ShootDay d = day(u"Day 1"_qs, QDateTime(QDate(2026, 5, 4), QTime(7, 0)), {p.id(2), p.id(1)});
        const QList<ShootScene> ofDay = shootScenes(p.draft, d);
        QCOMPARE(ofDay.size(), 2);
        QCOMPARE(ofDay[0].label(), u"2. EXT. STREET - NIGHT"_qs);
        QCOMPARE(ofDay[0].shots[0].shot.title, u"Street wide"_qs);
    }

    void aDaysRecordsCarryWhatTheWholeProjectGivesTheirScenes_data()
    {
        QTest::addColumn<QList<int>>("scheduled");  // scene numbers; 0 the removed scene, -1 an unknown id
        QTest::addColumn<bool>("planListsAnIdTwice");
        QTest::newRow("no scenes") << QList<int>{} << false;
        QTest::newRow("one scene") << QList<int>{2} << false;
        QTest::newRow("out of script order") << QList<int>{4, 1, 2} << false;
        QTest::newRow("a scene listed twice") << QList<int>{1, 2, 1} << false;
        QTest::newRow("removed and unknown ids") << QList<int>{0, 3, -1} << false;
        // Scene 3's place in the plan is overwritten with scene 1's id, so a single id pairs with
        // two script scenes.
        QTest::newRow("an id the plan lists twice") << QList<int>{1, 4} << true;
    }
    // Works out the expected content from the tag rows and labelled shots of the whole project,
    // keeps those whose scene id matches, and compares them with the records made for one day. The
    // order and labels come from the whole-project functions, so the test holds no list of its own
    // that could drift from them.
    void aDaysRecordsCarryWhatTheWholeProjectGivesTheirScenes()
    {
        QFETCH(QList<int>, scheduled);
        QFETCH(bool, planListsAnIdTwice);
        Project p;
        // Two tags differ only in letter case and sit on different scenes, and one of them is not
        // linked. Names alone must not move a tag to another scene.
        p.tag(1, u"Spoon"_qs, BreakdownDepartment::props, true);
        p.tag(2, u"spoon"_qs, BreakdownDepartment::props, false);
        p.tag(4, u"Net"_qs, BreakdownDepartment::props, true);
        p.tag(0, u"Rope"_qs, BreakdownDepartment::props, true);
        p.tag(1, u"Apron"_qs, BreakdownDepartment::wardrobe, true);
        p.shot(p.id(2), u"Street wide"_qs);
        p.shot(std::nullopt, u"Loose"_qs);
        p.shot(p.id(1), u"Pot insert"_qs);
        p.shot(p.removedID, u"Pier wide"_qs);
        p.shot(p.id(4), u"Gulls"_qs);
        p.shot(p.id(1), u"Ladle"_qs);
        if (planListsAnIdTwice)
            p.draft.planning->sceneIDs[2] = p.id(1);  // scene 3 pairs with scene 1's id too

        QList<QUuid> ids;
        // Each negative number becomes a fresh id that nothing else uses. This runs after the
        // plan's list may have been changed, so the ids are those of the changed list.
        for (int number : std::as_const(scheduled))
            ids << (number == 0 ? p.removedID : number < 0 ? QUuid::createUuid() : p.id(number));
        // What the whole project's tag rows and labelled shots hold for each scene.
        const QList<BreakdownTagRow> allRows = breakdownTagRows(p.draft);
        const QList<LabelledShot> allShots = p.draft.planning->shotsWithLabels();
        QStringList expected;
        // Each id yields one line of text, tags first and then shots. An id listed twice gives the
        // same line twice, and an unknown one gives an empty line.
        for (const QUuid &id : std::as_const(ids)) {
            QStringList parts;
            for (const BreakdownTagRow &row : allRows) {
                if (row.tag.sceneID == id)
                    parts << row.item.name;
            }
            // Labels are taken from the whole project, so a record that numbered only the day's
            // own shots differently would show up here.
            for (const LabelledShot &labelled : allShots) {
                if (labelled.shot.sceneID == id)
                    parts << labelled.label + u' ' + labelled.shot.title;
            }
            expected << parts.join(u", "_qs);
        }

        const ShootDay d = day(u"Day 1"_qs, QDateTime(QDate(2026, 5, 4), QTime(7, 0)), ids);
        const QList<ShootScene> records = shootScenes(p.draft, d);
        // This overload takes scenes that are already parsed; it must give the same content as the
        // one that is handed only the draft.
        const QList<ShootScene> given = shootScenes(p.draft, d, scriptScenes(p.draft));
        // Has to write records in exactly the form used for the expected lines, since the two are
        // compared as text.
        const auto describe = [](const QList<ShootScene> &list) {
            QStringList out;
            for (const ShootScene &record : list) {
                QStringList parts;
                for (const BreakdownTagRow &row : record.tags)
                    parts << row.item.name;
                for (const PlannedShot &planned : record.shots)
                    parts << planned.label + u' ' + planned.shot.title;
                out << parts.join(u", "_qs);
            }
            return out;
        };
        const QStringList actual = describe(records);
        const QStringList actualGiven = describe(given);
        QCOMPARE(actual, expected);
        QCOMPARE(actualGiven, expected);
        QCOMPARE(records.size(), ids.size());
        // The text can't tell two empty scenes apart, so the ids are compared as well, to tie each
        // record to its place in the day.
        for (qsizetype i = 0; i < records.size(); ++i)
            QCOMPARE(records.at(i).id, ids.at(i));
    }

    void pairingByPosition()
    {
        // More ids than scenes: the surplus behave as removed scenes. Fewer: extra scenes pair with none.
        Project p;
        const QUuid surplus = QUuid::createUuid();
        // The plan now has five ids for four scenes, and the fifth has no scene to pair with.
        p.draft.planning->sceneIDs.append(surplus);
        QVERIFY(!p.one(surplus).scene);
        // Takes out positions 2, 3 and 4, which are the ids of scenes 3 and 4 and the surplus one.
        // Two ids remain for four scenes.
        p.draft.planning->sceneIDs.remove(2, 3);
        QVERIFY(!p.one(surplus).scene);
        // Pairing counts from the front, so the first two scenes keep their ids.
        QCOMPARE(p.one(p.id(2)).scene->number, 2);
    }

    void storyBeatAndCast_data()
    {
        QTest::addColumn<int>("number");  // 0: removed scene
        QTest::addColumn<QString>("beat");
        QTest::addColumn<QString>("castField");
        QTest::addColumn<QString>("storyBeat");
        QTest::addColumn<QStringList>("cast");
        // A beat that isn't blank is returned with its outer spaces. TOM is in the cast through
        // his cue; Ann, who only appears in the action, is not.
        QTest::newRow("beat as stored") << 1 << u" Ann cooks. "_qs << QString() << u" Ann cooks. "_qs
                                        << QStringList{u"TOM"_qs};
        // A space and a line feed count as blank, so the first action line takes the beat's place.
        // The typed names are trimmed and put in capitals, the empty pieces after them are
        // dropped, and the typed tom merges with the speaker TOM instead of appearing twice.
        QTest::newRow("blank beat gives the summary") << 1 << u" \n"_qs << u"ann,  tom\n\n"_qs
                                                      << u"Ann stirs the soup."_qs
                                                      << QStringList{u"ANN"_qs, u"TOM"_qs};
        // The attic has neither action nor dialogue, so beat and cast both stay empty.
        QTest::newRow("no summary") << 3 << QString() << QString() << QString() << QStringList{};
        // There is no script text to draw on, so the cast comes from the typed field alone.
        QTest::newRow("removed scene") << 0 << QString() << u"Mae"_qs << QString() << QStringList{u"MAE"_qs};
    }
    void storyBeatAndCast()
    {
        QFETCH(int, number);
        QFETCH(QString, beat);
        QFETCH(QString, castField);
        QFETCH(QString, storyBeat);
        QFETCH(QStringList, cast);
        Project p;
        const QUuid sceneID = number == 0 ? p.removedID : p.id(number);
        Breakdown breakdown;
        breakdown.storyBeat = beat;
        breakdown.cast = castField;
        // Breakdowns are stored by scene id, so one can be kept for the removed scene as well.
        p.draft.planning->breakdowns.insert(sceneID, breakdown);
        const ShootScene s = p.one(sceneID);
        QCOMPARE(s.storyBeat(), storyBeat);
        QCOMPARE(s.cast(), cast);
    }

    void warnings_data()
    {
        QTest::addColumn<bool>("breakdown");
        QTest::addColumn<int>("linkedTags");
        QTest::addColumn<int>("reviewTags");
        QTest::addColumn<bool>("shots");
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<bool>("hasBreakdown");
        QTest::newRow("shots only") << false << 0 << 0 << true << QStringList{u"Needs breakdown"_qs} << false;
        // One linked tag is enough to count as a breakdown, even with no typed text.
        QTest::newRow("one linked tag") << false << 1 << 0 << true << QStringList{} << true;
        // Tags that need review don't count as a breakdown, and two of them give a single warning.
        QTest::newRow("only tags to review")
            << false << 0 << 2 << true << QStringList{u"Needs breakdown"_qs, u"Tags need review"_qs} << false;
        QTest::newRow("linked and review tags") << false << 1 << 1 << true << QStringList{u"Tags need review"_qs}
                                                << true;
        // The warnings come in a fixed order: breakdown, shot list, tags. The test compares whole
        // lists, so a change of order fails.
        QTest::newRow("nothing") << false << 0 << 0 << false
                                 << QStringList{u"Needs breakdown"_qs, u"Needs shot list"_qs} << false;
        QTest::newRow("breakdown, review tag, no shots")
            << true << 0 << 1 << false << QStringList{u"Needs shot list"_qs, u"Tags need review"_qs} << true;
        QTest::newRow("complete") << true << 0 << 0 << true << QStringList{} << true;
    }
    void warnings()
    {
        QFETCH(bool, breakdown);
        QFETCH(int, linkedTags);
        QFETCH(int, reviewTags);
        QFETCH(bool, shots);
        QFETCH(QStringList, warnings);
        QFETCH(bool, hasBreakdown);
        Project p;
        if (breakdown) {
            Breakdown b;
            b.notes = u"x"_qs;
            p.draft.planning->breakdowns.insert(p.id(1), b);
        } else {
            // A blank entry is stored instead of none, so the rows without a breakdown also check
            // that spaces and line feeds don't count as one.
            Breakdown blank;
            blank.notes = u" \n "_qs;
            p.draft.planning->breakdowns.insert(p.id(1), blank);
        }
        for (int i = 0; i < linkedTags; ++i)
            p.tag(1, u"Linked"_qs, BreakdownDepartment::props, true);
        for (int i = 0; i < reviewTags; ++i)
            p.tag(1, u"Review"_qs, BreakdownDepartment::props, false);
        if (shots)
            p.shot(p.id(1), u"Wide"_qs);
        // The record is taken last, as it holds what the draft contained at that moment.
        const ShootScene s = p.one(p.id(1));
        QCOMPARE(s.warnings(), warnings);
        QCOMPARE(s.hasBreakdown(), hasBreakdown);
    }

    void departmentDetails_data()
    {
        QTest::addColumn<BreakdownDepartment>("department");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("tags");  // item names; a leading "?" marks a tag that needs review
        QTest::addColumn<QString>("line");
        const auto props = BreakdownDepartment::props;
        // White space is cut at the ends only; the semicolon and the spelling inside stay as
        // typed.
        QTest::newRow("typed text alone") << props << u"  Gun; rope \n"_qs << QStringList{} << u"Gun; rope"_qs;
        // Names are matched without regard to case: the typed text has the pieces Gun and rope, so
        // the tag Rope adds nothing.
        QTest::newRow("tag already typed") << props << u"Gun; rope"_qs << QStringList{u"Rope"_qs} << u"Gun; rope"_qs;
        // The item is already in the typed text, so it isn't listed again, but its missing link is
        // still pointed out.
        QTest::newRow("typed tag to review") << props << u"Gun; rope"_qs << QStringList{u"?Rope"_qs}
                                             << u"Gun; rope, Review link for Rope"_qs;
        QTest::newRow("new tagged item") << props << u"Gun; rope"_qs << QStringList{u"Lamp"_qs}
                                         << u"Gun; rope, Lamp"_qs;
        // Lamp and lamp form one group shown under the first spelling. One tag in the group
        // without a link is enough to mark the whole group.
        QTest::newRow("new item to review") << props << u"Gun"_qs << QStringList{u"Lamp"_qs, u"?lamp"_qs}
                                            << u"Gun, Lamp (needs review)"_qs;
        QTest::newRow("one group per lower-cased name") << props << QString() << QStringList{u"lamp"_qs, u"Lamp"_qs}
                                                        << u"lamp"_qs;
        // The typed text splits into Gun, ROPE, lamp and Hat. Three of the four tags match a
        // piece, so only Bag is added, and the typed text keeps its inner white space.
        QTest::newRow("pieces split on commas, semicolons and line feeds, trimmed of spaces and tabs")
            << props << u"Gun,\t ROPE \n lamp ;Hat"_qs << QStringList{u"Rope"_qs, u"Lamp"_qs, u"hat"_qs, u"Bag"_qs}
            << u"Gun,\t ROPE \n lamp ;Hat, Bag"_qs;
        QTest::newRow("groups in plain order of lower-cased names")
            << props << QString() << QStringList{u"zebra"_qs, u"\u00C9lan"_qs, u"Apple"_qs, u"10 kg"_qs, u"9 kg"_qs}
            << u"10 kg, 9 kg, Apple, zebra, \u00C9lan"_qs;
        // The filled text fields belong to other departments, so the line is made from the tag
        // alone.
        QTest::newRow("extras: only tagged items") << BreakdownDepartment::extras << QString()
                                                   << QStringList{u"Crowd"_qs} << u"Crowd"_qs;
        // The tag is filed under extras for this row, so asking for effects must find nothing.
        QTest::newRow("other departments left out") << BreakdownDepartment::effects << QString()
                                                    << QStringList{u"Crowd"_qs} << QString();
        QTest::newRow("wardrobe text") << BreakdownDepartment::wardrobe << u"Coat"_qs << QStringList{}
                                       << u"Coat"_qs;
        QTest::newRow("sound text") << BreakdownDepartment::sound << u"Hum"_qs << QStringList{} << u"Hum"_qs;
    }
    void departmentDetails()
    {
        QFETCH(BreakdownDepartment, department);
        QFETCH(QString, typed);
        QFETCH(QStringList, tags);
        QFETCH(QString, line);
        Project p;
        Breakdown b;
        // The fields that are not under test get text of their own, so reading the wrong one would
        // show in the line.
        b.props = department == BreakdownDepartment::props ? typed : u"Props text"_qs;
        b.wardrobe = department == BreakdownDepartment::wardrobe ? typed : u"Wardrobe text"_qs;
        b.sound = department == BreakdownDepartment::sound ? typed : u"Sound text"_qs;
        p.draft.planning->breakdowns.insert(p.id(1), b);
        for (const QString &t : tags) {
            // The question mark belongs to the test data only and is cut off before the item is
            // named.
            const bool review = t.startsWith(u'?');
            p.tag(1, review ? t.mid(1) : t,
                  department == BreakdownDepartment::effects ? BreakdownDepartment::extras : department, !review);
        }
        QCOMPARE(p.one(p.id(1)).departmentDetails(department), line);
    }

    void scheduleRevision()
    {
        Project p;
        ShootDay d = day(u"Day 1"_qs, QDateTime(QDate(2026, 5, 4), QTime(7, 0)), {p.id(1), p.removedID});
        // The result is optional: empty means there is no change to report for this scene on this
        // day.
        QVERIFY(!p.one(p.id(1)).scheduleRevision(d));  // no recorded headings

        d.scheduledHeadings = QMap<QUuid, QString>{{p.removedID, u"EXT. PIER - NIGHT"_qs}};
        QVERIFY(!p.one(p.id(1)).scheduleRevision(d));  // none for this scene
        // A heading is recorded for this scene, but there is no current one to compare it with.
        QVERIFY(!p.one(p.removedID).scheduleRevision(d));  // the scene is gone

        // Inserting through the optional needs the map assigned above; inserting again under the
        // same id replaces the heading.
        d.scheduledHeadings->insert(p.id(1), u"int. kitchen - day"_qs);
        QVERIFY(!p.one(p.id(1)).scheduleRevision(d));  // letter case only

        d.scheduledHeadings->insert(p.id(1), u"INT. PANTRY - DAY"_qs);
        QCOMPARE(*p.one(p.id(1)).scheduleRevision(d),
                 u"Scheduled as: INT. PANTRY - DAY\nCurrent script: INT. KITCHEN - DAY"_qs);

        // Spoon is tagged in two departments, both needing review, but is listed once. Apron is
        // added after it yet printed before it, and Pot is linked, so it isn't named at all.
        p.tag(1, u"Spoon"_qs, BreakdownDepartment::props, false);
        p.tag(1, u"Apron"_qs, BreakdownDepartment::wardrobe, false);
        p.tag(1, u"Spoon"_qs, BreakdownDepartment::effects, false);
        p.tag(1, u"Pot"_qs, BreakdownDepartment::props, true);
        p.shot(p.id(1), u"Wide"_qs);
        p.shot(p.id(1), QString());
        QCOMPARE(*p.one(p.id(1)).scheduleRevision(d),
                 u"Scheduled as: INT. PANTRY - DAY\nCurrent script: INT. KITCHEN - DAY\n"
                 "Tags to review: Apron, Spoon\nShots to review: 01.01 Wide, 01.02 Untitled Shot"_qs);
    }

    void dayBudget_data()
    {
        // The budget is given relative to the scheduled length, so the rows hold whatever lengths
        // the script's scenes work out to.
        QTest::addColumn<int>("budgetOffset");  // budget = scheduled eighths + offset; INT_MIN: no budget
        QTest::addColumn<bool>("over");
        // Only going beyond the budget counts as over; meeting it exactly does not.
        QTest::newRow("exactly the budget") << 0 << false;
        QTest::newRow("one eighth over") << -1 << true;
        QTest::newRow("under") << 1 << false;
        QTest::newRow("no budget") << INT_MIN << false;
    }
    void dayBudget()
    {
        QFETCH(int, budgetOffset);
        QFETCH(bool, over);
        Project p;
        const QList<ScriptScene> scenes = scriptScenes(p.draft);
        // The removed scene stands between two real ones and must add nothing, without ending the
        // sum early.
        ShootDay d = day(u"Day 1"_qs, QDateTime(QDate(2026, 5, 4), QTime(7, 0)), {p.id(1), p.removedID, p.id(2)});
        const int eighths = scenes[0].eighths + scenes[1].eighths;
        // Makes sure that the row with offset -1 still has a budget of at least 1; zero is tested
        // on its own.
        QVERIFY(eighths > 1);
        if (budgetOffset != INT_MIN)
            d.eighthsBudget = eighths + budgetOffset;
        QCOMPARE(dayEighths(p.draft, d), eighths);
        const DayBudgetStatus status = dayBudgetStatus(p.draft, d);
        QCOMPARE(status.eighths, eighths);
        // With no budget set both sides are empty optionals, so this also checks that the status
        // doesn't turn a missing budget into 0.
        QCOMPARE(status.budget, d.eighthsBudget);
        QCOMPARE(status.over, over);
    }

    void dayBudgetEdges()
    {
        Project p;
        ShootDay empty = day(u"Day 1"_qs, QDateTime(QDate(2026, 5, 4), QTime(7, 0)), {p.removedID});
        QCOMPARE(dayEighths(p.draft, empty), 0);
        // Zero is a real budget, not a missing one. A day with 0 eighths only meets it, so it is
        // not over.
        empty.eighthsBudget = 0;
        QVERIFY(!dayBudgetStatus(p.draft, empty).over);
        ShootDay one = day(u"Day 2"_qs, QDateTime(QDate(2026, 5, 4), QTime(7, 0)), {p.id(4)});
        one.eighthsBudget = 0;
        // Even the shortest scene takes up at least one eighth, which is enough to exceed a budget
        // of zero.
        QVERIFY(dayBudgetStatus(p.draft, one).eighths >= 1);
        QVERIFY(dayBudgetStatus(p.draft, one).over);
    }

    void sortedDays()
    {
        Planning planning;
        const QDateTime monday(QDate(2026, 5, 4), QTime(7, 0));
        // Days sort by date and time first and then by name, with numbers in names compared by
        // value. Day 2 therefore precedes Day 10, while Day 1 comes last because it starts one
        // second later. The names day 2 and Day 2 differ only in case and stay in the order they
        // were stored.
        planning.shootDays = QList<ShootDay>{day(u"Day 10"_qs, monday), day(u"day 2"_qs, monday),
                                             day(u"Pickups"_qs, monday.addDays(-1)), day(u"Day 2"_qs, monday),
                                             day(u"Day 1"_qs, monday.addSecs(1))};
        const QList<ShootDay> sorted = sortedShootDays(planning);
        QCOMPARE(names(sorted), (QStringList{u"Pickups"_qs, u"day 2"_qs, u"Day 2"_qs, u"Day 10"_qs, u"Day 1"_qs}));
        QCOMPARE(names(*planning.shootDays).first(), u"Day 10"_qs);  // stored order untouched
        // A plan whose list of days was never set gives an empty list.
        QVERIFY(sortedShootDays(Planning()).isEmpty());
    }

    void updateDay()
    {
        Planning planning;
        const QDateTime monday(QDate(2026, 5, 4), QTime(7, 0));
        ShootDay first = day(u"Day 1"_qs, monday);
        // Copying the day copies its id, so two days answer to the same one.
        ShootDay twin = first;  // same id, read from a file
        twin.name = u"Twin"_qs;
        planning.shootDays = QList<ShootDay>{first, twin};
        // The function gets a reference to the stored day, so its edits land in the plan. Only the
        // first day with the id is changed; the twin keeps its empty notes.
        updateShootDay(planning, first.id, [](ShootDay &d) { d.notes = u"Rain cover"_qs; });
        QCOMPARE(planning.shootDays->at(0).notes, u"Rain cover"_qs);
        QCOMPARE(planning.shootDays->at(1).notes, QString());
        // No day has this id, so the function must not be applied to some other day instead.
        updateShootDay(planning, QUuid::createUuid(), [](ShootDay &d) { d.notes = u"x"_qs; });
        QCOMPARE(planning.shootDays->at(1).notes, QString());
    }

    void transfer_data()
    {
        QTest::addColumn<QString>("fromDay");
        QTest::addColumn<QString>("toDay");
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QStringList>("after");  // each day as "name: scenes | headings"
        // Days: A holds s1 (heading noted) and s2; B holds s3; C holds s1 too (own heading).
        const QStringList before{u"A: s1 s2 | s1=OLD A"_qs, u"B: s3 | "_qs, u"C: s3 s1 | s1=OLD C"_qs};
        // The scene lands behind s3, and the heading noted on A goes along with it, so a later
        // comparison with the script still has its starting point.
        QTest::newRow("moves to the end, with its heading note")
            << u"A"_qs << u"B"_qs << u"s1"_qs << QStringList{u"A: s2 | "_qs, u"B: s3 s1 | s1=OLD A"_qs, before[2]};
        QTest::newRow("no note to carry") << u"A"_qs << u"B"_qs << u"s2"_qs
                                          << QStringList{u"A: s1 | s1=OLD A"_qs, u"B: s3 s2 | "_qs, before[2]};
        // C holds s1 with a heading of its own. A loses the scene and its note, but OLD C is not
        // overwritten and s1 is not added twice.
        QTest::newRow("target already holds it: only leaves the source")
            << u"A"_qs << u"C"_qs << u"s1"_qs << QStringList{u"A: s2 | "_qs, before[1], before[2]};
        // Nothing moves, not even to the end of the day: A stays s1 s2. This differs from
        // assignScene, which does move a scene to the end of a day that already holds it.
        QTest::newRow("same day") << u"A"_qs << u"A"_qs << u"s1"_qs << before;
        QTest::newRow("source does not hold it") << u"B"_qs << u"A"_qs << u"s1"_qs << before;
        QTest::newRow("not a current scene") << u"A"_qs << u"B"_qs << u"gone"_qs << before;
        // X has an id but no day. The scene must stay on A, so it can't be taken off before the
        // target has been found.
        QTest::newRow("unknown day") << u"A"_qs << u"X"_qs << u"s1"_qs << before;
    }
    void transfer()
    {
        QFETCH(QString, fromDay);
        QFETCH(QString, toDay);
        QFETCH(QString, scene);
        QFETCH(QStringList, after);
        // Maps the short names in the rows to ids. The days' own ids are added further down, once
        // the days exist; X never gets a day.
        QHash<QString, QUuid> ids{{u"s1"_qs, QUuid::createUuid()}, {u"s2"_qs, QUuid::createUuid()},
                                  {u"s3"_qs, QUuid::createUuid()}, {u"gone"_qs, QUuid::createUuid()},
                                  {u"X"_qs, QUuid::createUuid()}};
        Planning planning;
        // Only these three count as current scenes; gone is left out on purpose.
        planning.sceneIDs = {ids[u"s1"_qs], ids[u"s2"_qs], ids[u"s3"_qs]};
        const QDateTime monday(QDate(2026, 5, 4), QTime(7, 0));
        ShootDay a = day(u"A"_qs, monday, {ids[u"s1"_qs], ids[u"s2"_qs]});
        a.scheduledHeadings = QMap<QUuid, QString>{{ids[u"s1"_qs], u"OLD A"_qs}};
        ShootDay b = day(u"B"_qs, monday, {ids[u"s3"_qs]});
        ShootDay c = day(u"C"_qs, monday, {ids[u"s3"_qs], ids[u"s1"_qs]});
        c.scheduledHeadings = QMap<QUuid, QString>{{ids[u"s1"_qs], u"OLD C"_qs}};
        ids[u"A"_qs] = a.id;
        ids[u"B"_qs] = b.id;
        ids[u"C"_qs] = c.id;
        planning.shootDays = QList<ShootDay>{a, b, c};
        transferScene(planning, ids[scene], ids[fromDay], ids[toDay]);

        // Turns each day back into text, looking up names by id, so a single comparison covers the
        // scenes, their order and the headings of all three days.
        QStringList described;
        for (const ShootDay &d : *planning.shootDays) {
            QStringList scenes, headings;
            for (const QUuid &s : d.sceneIDs)
                scenes << ids.key(s);
            for (auto it = d.scheduledHeadings.value_or(QMap<QUuid, QString>()).cbegin();
                 it != d.scheduledHeadings.value_or(QMap<QUuid, QString>()).cend(); ++it)
                headings << ids.key(it.key()) + u'=' + it.value();
            described << d.name + u": "_qs + scenes.join(u' ') + u" | "_qs + headings.join(u' ');
        }
        QCOMPARE(described, after);
    }

    void transferWithoutDays()
    {
        Planning planning;
        const QUuid s = QUuid::createUuid();
        // The scene is a current one, so the missing list of days is what stops the transfer. The
        // list must stay unset and not become an empty one.
        planning.sceneIDs = {s};
        transferScene(planning, s, QUuid::createUuid(), QUuid::createUuid());
        QVERIFY(!planning.shootDays);
    }

    void assignAndUnassign()
    {
        const QUuid s1 = QUuid::createUuid(), s2 = QUuid::createUuid(), gone = QUuid::createUuid();
        Planning planning;
        planning.sceneIDs = {s1, s2};
        assignScene(planning, s1, QUuid::createUuid());
        QVERIFY(!planning.shootDays);

        const QDateTime monday(QDate(2026, 5, 4), QTime(7, 0));
        ShootDay a = day(u"A"_qs, monday, {s1, s2});
        a.scheduledHeadings = QMap<QUuid, QString>{{s1, u"OLD"_qs}};
        // B shares s1 with A and also holds a scene that is not current, so the steps below can
        // tell moving, refusing and clearing apart.
        ShootDay b = day(u"B"_qs, monday, {s1, gone});
        planning.shootDays = QList<ShootDay>{a, b};

        // Already on the target: moves to its end, and leaves every other day.
        assignScene(planning, s1, a.id);
        // s1 was first on A and is now behind s2, and B has lost its copy. After an assignment the
        // scene is on one day only.
        QCOMPARE(planning.shootDays->at(0).sceneIDs, (QList<QUuid>{s2, s1}));
        QCOMPARE(planning.shootDays->at(1).sceneIDs, (QList<QUuid>{gone}));
        // The scene stays on its day, so the heading noted there must survive the move to the end.
        QCOMPARE(planning.shootDays->at(0).scheduledHeadings->value(s1), u"OLD"_qs);

        // Not a current scene, or an unknown day: nothing.
        assignScene(planning, gone, a.id);
        assignScene(planning, s2, QUuid::createUuid());
        // The second call names a current scene but an unknown day, and s2 is still on A: a
        // missing target must not take the scene off its old day.
        QCOMPARE(planning.shootDays->at(0).sceneIDs, (QList<QUuid>{s2, s1}));
        QCOMPARE(planning.shootDays->at(1).sceneIDs, (QList<QUuid>{gone}));

        assignScene(planning, s2, b.id);
        // s2 leaves A without being asked to, as assigning takes a scene off the other days by
        // itself.
        QCOMPARE(planning.shootDays->at(0).sceneIDs, (QList<QUuid>{s1}));
        QCOMPARE(planning.shootDays->at(1).sceneIDs, (QList<QUuid>{gone, s2}));

        // Unassigning clears scenes that left the script too, with their headings.
        unassignScene(planning, gone);
        unassignScene(planning, s1);
        // The day remains in the plan with no scenes, and its headings map is emptied but still
        // set.
        QCOMPARE(planning.shootDays->at(0).sceneIDs, QList<QUuid>{});
        QVERIFY(planning.shootDays->at(0).scheduledHeadings->isEmpty());
        // The scene that is not current is gone from B too, although assignScene would refuse the
        // same id.
        QCOMPARE(planning.shootDays->at(1).sceneIDs, (QList<QUuid>{s2}));
    }
};

// Makes a main function without a GUI application, so the tests need no display. The class is
// declared in a source file, so the generated moc code has to be included after it.
QTEST_GUILESS_MAIN(TestShootScenes)
#include "tst_shootscenes.moc"
