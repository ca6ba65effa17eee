/*
 * Checks the planning records by themselves: the texts their enum values are stored as, the
 * strings they show, how a catalog drops tags and items, and the JSON they are written to and read
 * from. Each test builds its records by hand, so the tests share no changing state and need no
 * order. The JSON tests mostly encode a record, look for exact pieces of the text and decode it
 * again to compare. Fixed ids from one helper let the expected JSON be written out as literals.
 */
#include "model/draft.h"
#include "model/planning.h"

#include <QtTest>

namespace {

// The number becomes the first eight hex digits, so id(10) begins with 0000000a. The literals in
// the JSON tests spell the same ids in upper case, which is how the encoder writes them.
QUuid id(int n)
{
    return QUuid::fromString(QStringLiteral("%1-0000-4000-8000-00000000000c").arg(n, 8, 16, QLatin1Char('0')));
}

// The separator between the parts of a shot's camera details, with two spaces on each side of the
// dot.
const QString dot = QStringLiteral("  \u00B7  ");

} // namespace

class TestPlanningRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void vocabularies()
    {
        // Whole lists are compared, so a new value, a changed text or another order fails here.
        // The texts are also what the JSON holds, so changing one would leave stored projects
        // unreadable.
        QStringList framings;
        for (Framing framing : allFramings())
            framings << rawValue(framing);
        QCOMPARE(framings, (QStringList{"Establishing", "Wide", "Medium", "Close-up", "Extreme close-up",
                                        "Over the shoulder", "POV", "Insert"}));
        QStringList moves;
        for (CameraMove move : allCameraMoves())
            moves << rawValue(move);
        QCOMPARE(moves, (QStringList{"Locked", "Handheld", "Pan", "Tilt", "Tracking", "Push in", "Pull out", "Crane"}));
        QStringList statuses;
        for (ShotStatus status : allShotStatuses())
            statuses << rawValue(status);
        QCOMPARE(statuses, (QStringList{"Planned", "Ready", "Filmed", "Needs Another Take", "Pickup"}));
        QStringList departments;
        for (BreakdownDepartment department : allBreakdownDepartments())
            departments << rawValue(department);
        QCOMPARE(departments, (QStringList{"Props", "Wardrobe & Makeup", "Extras", "Sound", "Effects"}));

        for (Framing framing : allFramings())
            QCOMPARE(parseFraming(rawValue(framing)), framing);
        for (CameraMove move : allCameraMoves())
            QCOMPARE(parseCameraMove(rawValue(move)), move);
        for (ShotStatus status : allShotStatuses())
            QCOMPARE(parseShotStatus(rawValue(status)), status);
        for (BreakdownDepartment department : allBreakdownDepartments())
            QCOMPARE(parseBreakdownDepartment(rawValue(department)), department);
        // Parsing wants the exact text: a different case fails, and so does "Wardrobe", which is
        // just the start of "Wardrobe & Makeup".
        QCOMPARE(parseFraming(QStringLiteral("Close-Up")), std::nullopt);
        QCOMPARE(parseShotStatus(QStringLiteral("Needs another take")), std::nullopt);
        QCOMPARE(parseBreakdownDepartment(QStringLiteral("Wardrobe")), std::nullopt);
    }

    void shotTexts()
    {
        // A new shot is wide and locked, with an empty lens and zero seconds; those last two are
        // left out of the details.
        Shot shot;
        QCOMPARE(shot.name(), QStringLiteral("Untitled Shot"));
        QCOMPARE(shot.cameraDetails(), QStringLiteral("Wide") + dot + QStringLiteral("Locked"));
        // Only an empty title is replaced by the placeholder. A single space counts as a title and
        // is shown as it is.
        shot.title = QStringLiteral(" ");
        QCOMPARE(shot.name(), QStringLiteral(" "));

        shot.framing = Framing::close;
        shot.movement = CameraMove::push;
        shot.lens = QStringLiteral("50 mm");
        shot.seconds = 6;
        QCOMPARE(shot.cameraDetails(), QStringList({"Close-up", "Push in", "50 mm", "6s"}).join(dot));
        // The same rule holds for the lens: a space is not empty and keeps its place. Seconds
        // below zero are left out like zero.
        shot.lens = QStringLiteral(" ");
        shot.seconds = -3;
        QCOMPARE(shot.cameraDetails(), QStringList({"Close-up", "Push in", " "}).join(dot));
    }

    void shotDefaults()
    {
        // Two new shots are needed to see that each gets an id of its own.
        const Shot a;
        const Shot b;
        QVERIFY(a.id != b.id);
        QVERIFY(!a.sceneID && !a.image && !a.sampleImage && !a.preferredTake && !a.coverageNotes);
        QCOMPARE(a.status, ShotStatus::planned);
        // The optional keys are absent, which must read as no value. The framing has the wrong
        // case, and that one text makes the whole shot fail to decode.
        const QByteArray minimal = R"({"id":"00000001-0000-4000-8000-00000000000C","title":"","action":"",)"
                                   R"("framing":"Pov","movement":"Locked","lens":"","seconds":0,"status":"Planned"})";
        QVERIFY(!Json::tryDecode<Shot>(minimal));
        // Just the framing is corrected, on a copy because replace() changes the array in place.
        // Decoding now works, so nothing else in the text was at fault.
        const Shot decoded = Json::decode<Shot>(QByteArray(minimal).replace("Pov", "POV"));
        QCOMPARE(decoded.framing, Framing::pov);
        QVERIFY(!decoded.sceneID && !decoded.image && !decoded.coverageNotes);
    }

    void breakdownDetails()
    {
        Breakdown breakdown;
        QVERIFY(!breakdown.hasDetails());
        // Spaces, tabs and line ends do not count as details, in whichever field they stand; a
        // single full stop does.
        breakdown.props = QStringLiteral(" \n\t");
        breakdown.notes = QStringLiteral("\n");
        QVERIFY(!breakdown.hasDetails());
        breakdown.sound = QStringLiteral(".");
        QVERIFY(breakdown.hasDetails());
        // Nothing that differs from one new breakdown to the next takes part in the comparison,
        // unlike the fresh id of a shot.
        QVERIFY(Breakdown{} == Breakdown{});
    }

    void castIncluding_data()
    {
        QTest::addColumn<QString>("cast");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty") << QString() << QStringList() << QStringList();
        // Commas and line ends both separate names, and parts that are blank after trimming are
        // dropped.
        QTest::newRow("separators only") << QStringLiteral(" , ,\n \n") << QStringList() << QStringList();
        // The typed names are trimmed and put in upper case before merging, so "wren" meets the
        // given WREN and appears once in the sorted result.
        QTest::newRow("merged") << QStringLiteral("wren,  mara\n\n") << QStringList{"WREN", "CLERK"}
                                << QStringList{"CLERK", "MARA", "WREN"};
        // Given names are taken as they are; only the typed cast is cleaned.
        QTest::newRow("names untouched") << QString() << QStringList{"zed", "ABE", "zed"} << QStringList{"ABE", "zed"};
        // Names sort by character code and not by alphabet: the accented E is U+00C9 and comes
        // after Z, which is U+005A.
        QTest::newRow("plain order") << QStringLiteral("\u00C9MILE, ZED") << QStringList() << QStringList{"ZED", "\u00C9MILE"};
    }
    void castIncluding()
    {
        QFETCH(QString, cast);
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        Breakdown breakdown;
        breakdown.cast = cast;
        QCOMPARE(breakdown.castIncluding(names), expected);
    }

    void anchorFromScene()
    {
        ScriptScene scene;
        scene.title = QStringLiteral("INT. ROOM - DAY");
        scene.summary = QStringLiteral("Wren waits.");
        // An anchor takes over the scene's heading and summary unchanged.
        const SceneAnchor anchor(scene);
        QCOMPARE(anchor.title, scene.title);
        QCOMPARE(anchor.summary, scene.summary);
    }

    void catalogRemove()
    {
        BreakdownCatalog catalog;
        catalog.items = {BreakdownItem{id(1), QStringLiteral("Map"), BreakdownDepartment::props},
                         BreakdownItem{id(2), QStringLiteral("Coat"), BreakdownDepartment::wardrobe},
                         BreakdownItem{id(3), QStringLiteral("Wind"), BreakdownDepartment::sound}};
        // Item 1 has two tags, 10 and 12, while items 2 and 3 have one each. That is what
        // separates removing a tag from removing an item.
        catalog.tags = {BreakdownTag{id(10), id(1), id(20), QStringLiteral("map"), TextRange{0, 3}},
                        BreakdownTag{id(11), id(2), id(20), QStringLiteral("coat"), TextRange{5, 4}},
                        BreakdownTag{id(12), id(1), id(21), QStringLiteral("map"), std::nullopt},
                        BreakdownTag{id(13), id(3), id(21), QStringLiteral("wind"), std::nullopt}};

        // remove() takes the id of a tag. One that no tag has changes nothing.
        catalog.remove(id(99));
        QCOMPARE(catalog.tags.size(), 4);
        QCOMPARE(catalog.items.size(), 3);

        catalog.remove(id(10));  // the item keeps its other tag
        QCOMPARE(catalog.tags.size(), 3);
        QCOMPARE(catalog.items.size(), 3);

        catalog.remove(id(11));  // the last tag of Coat takes the item with it, others keep their order
        QCOMPARE(catalog.tags.size(), 2);
        QCOMPARE(catalog.items.size(), 2);
        // Map is still here through tag 12, and Wind has moved up into the place Coat left.
        QCOMPARE(catalog.items.at(0).id, id(1));
        QCOMPARE(catalog.items.at(1).id, id(3));
    }

    void tagRangeForm()
    {
        // A range is stored as a pair, location then length. Encoding must give back these very
        // bytes, so the order of the keys is fixed too.
        const QByteArray withRange = R"({"id":"00000001-0000-4000-8000-00000000000C","itemID":"00000002-0000-4000-8000-00000000000C",)"
                                     R"("sceneID":"00000003-0000-4000-8000-00000000000C","excerpt":"key","range":[12,3]})";
        const BreakdownTag tag = Json::decode<BreakdownTag>(withRange);
        QCOMPARE(tag.range, (TextRange{12, 3}));
        QCOMPARE(Json::encode(tag), withRange);

        QByteArray nullRange = withRange;
        // A null range reads as no range, but on writing the key is left out, so this form is
        // accepted and not produced.
        nullRange.replace("[12,3]", "null");
        const BreakdownTag unlinked = Json::decode<BreakdownTag>(nullRange);
        QCOMPARE(unlinked.range, std::nullopt);
        QVERIFY(!Json::encode(unlinked).contains("range"));
    }

    // What an edit remembers (a tag's lost range, the scenes taken out, a snapshot's tag ranges) is
    // written only when there is some, and an archive written without it still reads.
    void rememberedLinksAreOptional()
    {
        BreakdownTag tag;
        tag.excerpt = QStringLiteral("key");
        tag.lostRange = TextRange{12, 3};
        // The tag has no current range, so the lost one follows the excerpt directly and closes
        // the object.
        QVERIFY(Json::encode(tag).endsWith(R"("excerpt":"key","lostRange":[12,3]})"));
        QCOMPARE(Json::decode<BreakdownTag>(Json::encode(tag)), tag);

        Planning planning;
        // The text of an empty plan, taken before anything is set, serves below as the archive
        // without the new keys.
        const QByteArray bare = Json::encode(planning);
        for (const char *key : {"sceneMarks", "tagMarks", "takenTexts"})
            QVERIFY(!bare.contains(key));
        planning.sceneMarks = QList<SceneMark>{{id(1), 40}};
        planning.tagMarks = QList<TagMark>{{id(2), TextRange{3, 4}}};
        // A text of 30 characters taken out at 12, with its digest, one scene that stood at its
        // start and one tag with its range.
        planning.takenTexts = QList<TakenText>{{12, 30, QStringLiteral("a9993e36"), {{id(3), 0}}, {{id(4), TextRange{5, 3}}}}};
        const QByteArray written = Json::encode(planning);
        QVERIFY(written.contains(R"("sceneMarks":[{"id":"00000001-0000-4000-8000-00000000000C","location":40}])"));
        QVERIFY(written.contains(R"("takenTexts":[{"location":12,"length":30,"digest":"a9993e36","scenes":[)"));
        QVERIFY(Json::decode<Planning>(written) == planning);
        // An archive of an earlier version, with the scenes it remembered in another form, reads.
        QByteArray earlier = bare;
        // Inserting at size() - 1 puts the key just before the closing brace. The unknown key is
        // passed over, and the result equals an empty plan.
        earlier.insert(earlier.size() - 1, R"(,"departedScenes":[{"id":"00000001-0000-4000-8000-00000000000C"}])");
        QVERIFY(Json::decode<Planning>(earlier) == Planning());

        Snapshot snapshot;
        QVERIFY(!Json::encode(snapshot).contains("tagRanges"));
        QVERIFY(!Json::encode(snapshot).contains("sceneMarks"));
        // A snapshot keeps the ranges by tag id, apart from the catalog, and must come back from
        // JSON with them and its scene marks intact.
        snapshot.tagRanges = QMap<QUuid, TextRange>{{id(3), TextRange{4, 5}}};
        snapshot.sceneMarks = QList<SceneMark>{{id(5), 7}};
        QCOMPARE(Json::decode<Snapshot>(Json::encode(snapshot)), snapshot);
    }
};

QTEST_GUILESS_MAIN(TestPlanningRecords)
#include "tst_planningrecords.moc"
