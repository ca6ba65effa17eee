/*
 * Checks how the tags of a breakdown catalog become sorted, labelled rows. The test data comes
 * from a small fixture that builds a planned twelve-scene draft, to which a test adds items first
 * and then tags that carry the item ids. A tag's excerpt serves as its name, so a result can be
 * compared as a plain list of strings. The tests for chosen scenes and for rows needing review
 * take the full sorted list, filter it themselves and expect the narrower call to give the same
 * rows in the same order. The remaining tests cover row fields, scene labels, empty drafts and
 * unusual scene ids.
 */
#include "helpers_project.h"
#include "planning/breakdowntagrows.h"

#include <QtTest>

using namespace ProductionFixtures;

namespace {

QStringList twelveBodies()
{
    QStringList bodies;
    for (int i = 1; i <= 12; ++i)
        bodies << QStringLiteral("Something happens in room %1.").arg(i);
    return bodies;
}

struct Catalog {
    Draft draft;
    // Initialized before the constructor body runs, so the body can already use it as the key of
    // the anchor.
    QUuid removedID = QUuid::createUuid();

    Catalog()
    {
        draft = planned(rooms(twelveBodies()));
        SceneAnchor gone;
        gone.title = QStringLiteral("EXT. OLD PIER - NIGHT");
        // The anchor keeps the title of a scene that is no longer in the script. Without it a tag
        // on removedID would have no heading to show but the fallback "Unknown scene".
        draft.planning->anchors.insert(removedID, gone);
        // item() and tag() append through this optional catalog without checking it, so it has to
        // be set before either is called.
        draft.planning->tagCatalog = BreakdownCatalog();
    }

    QUuid item(const QString &name, BreakdownDepartment department)
    {
        BreakdownItem made;
        made.name = name;
        made.department = department;
        draft.planning->tagCatalog->items.append(made);
        // The id was made with the item, so two items with the same name still have different ids
        // and tags can tell them apart.
        return made.id;
    }

    // A tag labelled through its excerpt; scene 0 means the removed scene.
    void tag(const QUuid &itemID, int scene, std::optional<qsizetype> location, const QString &label)
    {
        BreakdownTag made;
        made.itemID = itemID;
        // Scene numbers count from 1 and the id list from 0: scene 12 reads index 11, the last one
        // twelve bodies give.
        made.sceneID = scene == 0 ? removedID : draft.planning->sceneIDs.at(scene - 1);
        made.excerpt = label;
        // With no location the range stays unset, which is what the tests call a lost range.
        if (location)
            made.range = TextRange{*location, 3};
        draft.planning->tagCatalog->tags.append(made);
    }
};

QStringList excerpts(const QList<BreakdownTagRow> &rows)
{
    QStringList list;
    for (const BreakdownTagRow &row : rows)
        list << row.tag.excerpt;
    return list;
}

} // namespace

class TestBreakdownTagRows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Names are sorted by localized rules, so the locale is fixed to keep the expected order the
    // same on machines with other settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void displayOrder()
    {
        Catalog c;
        // The items are added in an order unlike the expected one, so a list left in catalog order
        // would fail.
        const QUuid scarf = c.item(u"Scarf"_qs, BreakdownDepartment::props);
        const QUuid hat = c.item(u"hat"_qs, BreakdownDepartment::props);
        const QUuid hatFx = c.item(u"hat"_qs, BreakdownDepartment::effects);
        const QUuid hat10 = c.item(u"Hat 10"_qs, BreakdownDepartment::sound);
        const QUuid hat9 = c.item(u"Hat 9"_qs, BreakdownDepartment::extras);
        const QUuid hatWardrobe = c.item(u"HAT"_qs, BreakdownDepartment::wardrobe);
        c.tag(scarf, 1, 0, u"scarf"_qs);
        // Its location 4 is lower than the 5 of the scene 12 tag, yet it must come after it: the
        // scene is compared before the location.
        c.tag(hat, 0, 4, u"hat removed scene"_qs);
        c.tag(hat, 12, 5, u"hat scene 12"_qs);
        c.tag(hat, 3, std::nullopt, u"hat scene 3 lost"_qs);
        c.tag(hat, 3, 9, u"hat scene 3 at 9"_qs);
        c.tag(hat, 3, 2, u"hat scene 3 at 2"_qs);
        c.tag(hatFx, 5, 1, u"hat effects"_qs);
        c.tag(hat10, 1, 1, u"hat 10"_qs);
        c.tag(hat9, 1, 1, u"hat 9"_qs);
        c.tag(hatWardrobe, 2, 1, u"HAT wardrobe"_qs);
        c.tag(hat, 3, 2, u"hat scene 3 at 2 again"_qs);  // ties on every key: catalog order
        // No item has this id, so the tag gives no row: twelve tags go in and eleven rows are
        // expected.
        c.tag(QUuid::createUuid(), 1, 1, u"no item"_qs);

        // Names by the localized order (case-insensitive, numbers by value); equal names by the
        // department's raw value in plain order (Effects, Props, Wardrobe & Makeup); then scene
        // number, removed scenes last; then range location, lost ranges last.
        QCOMPARE(excerpts(breakdownTagRows(c.draft)),
                 (QStringList{u"hat effects"_qs, u"hat scene 3 at 2"_qs, u"hat scene 3 at 2 again"_qs,
                              u"hat scene 3 at 9"_qs, u"hat scene 3 lost"_qs, u"hat scene 12"_qs,
                              u"hat removed scene"_qs, u"HAT wardrobe"_qs, u"hat 9"_qs, u"hat 10"_qs,
                              u"scarf"_qs}));
    }

    void rowsOfSomeScenesKeepTheirPlaceAmongAllRows_data()
    {
        QTest::addColumn<QList<int>>("scenes");  // 0 the removed scene, -1 an id no tag is on
        // An empty set asks for no scenes and must give no rows; it does not mean "no filter".
        QTest::newRow("none") << QList<int>{};
        QTest::newRow("one scene, two items and a lost range") << QList<int>{3};
        // The full order here is hat effects 3, hat effects 5, hat 2, hat 3, hat 3 lost, hat 12,
        // hat removed, scarf 1, scarf 3. Scenes 12, 1 and 3 leave hat effects 3, hat 3, hat 3
        // lost, hat 12, scarf 1, scarf 3, whatever order the numbers were given in.
        QTest::newRow("scenes apart, given out of order") << QList<int>{12, 1, 3};
        QTest::newRow("the removed scene") << QList<int>{0};
        QTest::newRow("an id without tags") << QList<int>{-1, 5};
        QTest::newRow("every scene") << QList<int>{0, 1, 2, 3, 5, 12};
    }
    void rowsOfSomeScenesKeepTheirPlaceAmongAllRows()
    {
        QFETCH(QList<int>, scenes);
        Catalog c;
        const QUuid hat = c.item(u"hat"_qs, BreakdownDepartment::props);
        const QUuid hatFx = c.item(u"HAT"_qs, BreakdownDepartment::effects);
        const QUuid scarf = c.item(u"Scarf"_qs, BreakdownDepartment::props);
        c.tag(scarf, 3, 0, u"scarf 3"_qs);
        c.tag(hat, 12, 5, u"hat 12"_qs);
        c.tag(hat, 3, std::nullopt, u"hat 3 lost"_qs);
        c.tag(hat, 0, 4, u"hat removed"_qs);
        c.tag(hatFx, 3, 2, u"hat effects 3"_qs);
        c.tag(hat, 3, 2, u"hat 3"_qs);
        c.tag(scarf, 1, 1, u"scarf 1"_qs);
        c.tag(hat, 2, 1, u"hat 2"_qs);
        c.tag(hatFx, 5, 1, u"hat effects 5"_qs);

        QSet<QUuid> ids;
        for (int number : std::as_const(scenes))
            ids.insert(number == 0 ? c.removedID
                                   : number < 0 ? QUuid::createUuid() : c.draft.planning->sceneIDs.at(number - 1));
        // The expectation is the full list with other scenes dropped, so this test checks the
        // filter and relies on displayOrder() for the sorting itself.
        QStringList expected;
        for (const BreakdownTagRow &row : breakdownTagRows(c.draft)) {
            if (ids.contains(row.tag.sceneID))
                expected << row.tag.excerpt;
        }
        QCOMPARE(excerpts(breakdownTagRows(c.draft, scriptScenes(c.draft), ids)), expected);
    }

    void rowsNeedingReviewKeepTheirPlaceAmongAllRows()
    {
        Catalog c;
        const QUuid hat = c.item(u"hat"_qs, BreakdownDepartment::props);
        const QUuid hatFx = c.item(u"HAT"_qs, BreakdownDepartment::effects);
        const QUuid scarf = c.item(u"Scarf"_qs, BreakdownDepartment::props);
        c.tag(scarf, 3, std::nullopt, u"scarf lost"_qs);
        c.tag(hat, 12, 5, u"hat linked"_qs);
        c.tag(hat, 3, std::nullopt, u"hat lost"_qs);
        c.tag(hat, 0, 4, u"hat removed"_qs);
        c.tag(hatFx, 2, std::nullopt, u"hat effects lost"_qs);
        c.tag(scarf, 1, 1, u"scarf linked"_qs);
        QStringList expected;
        for (const BreakdownTagRow &row : breakdownTagRows(c.draft)) {
            if (row.needsReview())
                expected << row.tag.excerpt;
        }
        // The literal list is checked first. Otherwise a needsReview() that answered false for
        // each row would leave two empty lists, and the comparison below would pass.
        QCOMPARE(expected, (QStringList{u"hat effects lost"_qs, u"hat lost"_qs, u"hat removed"_qs, u"scarf lost"_qs}));
        QCOMPARE(excerpts(breakdownTagRowsNeedingReview(c.draft, scriptScenes(c.draft))), expected);
    }

    void rowFields()
    {
        Catalog c;
        const QUuid hat = c.item(u"Hat"_qs, BreakdownDepartment::wardrobe);
        BreakdownItem duplicate;  // a second item with the same id, read from a file: the first wins
        duplicate.id = hat;
        duplicate.name = u"Other"_qs;
        c.draft.planning->tagCatalog->items.append(duplicate);
        c.tag(hat, 7, 3, u"linked"_qs);
        c.tag(hat, 7, std::nullopt, u"lost range"_qs);
        c.tag(hat, 0, 3, u"removed"_qs);
        BreakdownTag unknown;
        unknown.itemID = hat;
        // This id belongs to no scene and has no anchor either, unlike removedID, so not even an
        // old title is known.
        unknown.sceneID = QUuid::createUuid();
        unknown.excerpt = u"unknown"_qs;
        unknown.range = TextRange{5, 1};
        c.draft.planning->tagCatalog->tags.append(unknown);

        const QList<BreakdownTagRow> rows = breakdownTagRows(c.draft);
        // The two scene 7 tags come first, the one with a range ahead of the lost one. The other
        // two have no scene, so their locations decide: 3 before 5. The duplicate item adds no
        // rows.
        QCOMPARE(excerpts(rows), (QStringList{u"linked"_qs, u"lost range"_qs, u"removed"_qs, u"unknown"_qs}));
        for (const BreakdownTagRow &row : rows)
            QCOMPARE(row.item.name, u"Hat"_qs);

        QCOMPARE(rows[0].scene->number, 7);
        QCOMPARE(rows[0].heading, u"INT. ROOM 7 - DAY"_qs);
        QCOMPARE(rows[0].sceneLabel(), u"07 \u00B7 INT. ROOM 7 - DAY"_qs);
        QVERIFY(!rows[0].needsReview());
        QCOMPARE(rows[0].id(), rows[0].tag.id);

        // A lost range leaves the scene link intact: the label is the same as for the linked tag,
        // and the missing range alone calls for review.
        QCOMPARE(rows[1].sceneLabel(), u"07 \u00B7 INT. ROOM 7 - DAY"_qs);
        QVERIFY(rows[1].needsReview());

        // Here the range is present and the scene is missing, which is enough for review too.
        QVERIFY(!rows[2].scene);
        QCOMPARE(rows[2].sceneLabel(), u"Removed scene \u00B7 EXT. OLD PIER - NIGHT"_qs);
        QVERIFY(rows[2].needsReview());

        QCOMPARE(rows[3].heading, u"Unknown scene"_qs);
        QCOMPARE(rows[3].sceneLabel(), u"Removed scene \u00B7 Unknown scene"_qs);
        QVERIFY(rows[3].needsReview());
    }

    void sceneLabelNumbers_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("label");
        // Numbers are padded to two digits but not cut: 7 becomes 07, 12 and 123 stay as they are.
        QTest::newRow("one digit") << 7 << u"07 \u00B7 INT. KITCHEN - DAY"_qs;
        QTest::newRow("two digits") << 12 << u"12 \u00B7 INT. KITCHEN - DAY"_qs;
        QTest::newRow("three digits") << 123 << u"123 \u00B7 INT. KITCHEN - DAY"_qs;
    }
    void sceneLabelNumbers()
    {
        QFETCH(int, number);
        QFETCH(QString, label);
        ScriptScene scene;
        scene.number = number;
        scene.title = u"INT. KITCHEN - DAY"_qs;
        // The row is put together by hand, with no draft or catalog, because the label needs just
        // the scene and the heading.
        const BreakdownTagRow row{BreakdownTag(), BreakdownItem(), scene, scene.title};
        QCOMPARE(row.sceneLabel(), label);
    }

    void noRows()
    {
        // The draft passes through three stages, and none may give a row: a source alone, the
        // draft as planned() returns it, and a plan with an empty catalog.
        Draft draft;
        draft.source = rooms({u"x"_qs});
        QVERIFY(breakdownTagRows(draft).isEmpty());
        draft = planned(draft.source);
        QVERIFY(breakdownTagRows(draft).isEmpty());
        draft.planning->tagCatalog = BreakdownCatalog();
        QVERIFY(breakdownTagRows(draft).isEmpty());
    }

    void sceneComesBack()
    {
        // An id listed twice pairs with its first scene; an id past the parsed scenes pairs with none.
        Catalog c;
        const QUuid hat = c.item(u"Hat"_qs, BreakdownDepartment::props);
        c.tag(hat, 2, 0, u"second"_qs);
        // Index 5 is scene 6, which now carries the id of scene 2. The tag must still resolve to
        // number 2, the first place the id is listed.
        c.draft.planning->sceneIDs[5] = c.draft.planning->sceneIDs[1];
        c.draft.planning->sceneIDs.append(QUuid::createUuid());
        BreakdownTag beyond;
        beyond.itemID = hat;
        beyond.sceneID = c.draft.planning->sceneIDs.last();
        beyond.range = TextRange{0, 1};
        c.draft.planning->tagCatalog->tags.append(beyond);
        const QList<BreakdownTagRow> rows = breakdownTagRows(c.draft);
        QCOMPARE(rows.size(), 2);
        // Both tags are at location 0, so the order rests on the scene: the tag that has one comes
        // before the tag that has none.
        QCOMPARE(rows[0].scene->number, 2);
        QVERIFY(!rows[1].scene);
    }
};

QTEST_GUILESS_MAIN(TestBreakdownTagRows)
#include "tst_breakdowntagrows.moc"
