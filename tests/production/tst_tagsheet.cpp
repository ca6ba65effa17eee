// The breakdown tag sheet's rules: its prefill, the items it offers and when it may save.
#include "library/tagsheet.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The data table stores lists of items in QVariant, which needs the type known to Qt's meta-type
// system. The macro specialises a template, so it stands outside the unnamed namespace and before
// the first use.
Q_DECLARE_METATYPE(BreakdownItem)

namespace {

BreakdownItem item(const QString &name, BreakdownDepartment department)
{
    BreakdownItem made;
    made.name = name;
    made.department = department;
    return made;
}

} // namespace

// The tests call TagSheet directly with plain values and compare what it returns, so no sheet has
// to be opened and no state passes between them.
class TestTagSheet : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void prefill_data();
    void prefill();
    void existingItemsSortLikeFileNames();
    void saveNeedsMoreThanWhiteSpace_data();
    void saveNeedsMoreThanWhiteSpace();
    void linkAllFromTwoMatches();
};

void TestTagSheet::prefill_data()
{
    QTest::addColumn<QList<BreakdownItem>>("items");
    QTest::addColumn<QString>("excerpt");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("department");
    // Without a matching item the name is the excerpt itself and the department falls back to
    // props.
    QTest::newRow("no catalog") << QList<BreakdownItem>{} << u"Knife"_s << u"Knife"_s << int(BreakdownDepartment::props);
    // A single match wins over the excerpt: its own spelling, knife, and its department, effects,
    // are both taken over.
    QTest::newRow("one item in any case")
        << QList<BreakdownItem>{item(u"knife"_s, BreakdownDepartment::effects)} << u"Knife"_s << u"knife"_s
        << int(BreakdownDepartment::effects);
    // Two items differ only in case, so neither is preferred. The name keeps the excerpt's
    // spelling, which is that of neither item.
    QTest::newRow("two items: the excerpt")
        << QList<BreakdownItem>{item(u"knife"_s, BreakdownDepartment::props), item(u"KNIFE"_s, BreakdownDepartment::effects)}
        << u"Knife"_s << u"Knife"_s << int(BreakdownDepartment::props);
    // Were the accent ignored, the name would become cafe and the department sound.
    QTest::newRow("accents count") << QList<BreakdownItem>{item(u"cafe"_s, BreakdownDepartment::sound)}
                                   << u"caf\u00E9"_s << u"caf\u00E9"_s << int(BreakdownDepartment::props);
}

void TestTagSheet::prefill()
{
    QFETCH(QList<BreakdownItem>, items);
    QFETCH(QString, excerpt);
    QFETCH(QString, name);
    QFETCH(int, department);
    const TagSheet::Prefill prefill = TagSheet::prefill(excerpt, items);
    QCOMPARE(prefill.name, name);
    QCOMPARE(int(prefill.department), department);
}

void TestTagSheet::existingItemsSortLikeFileNames()
{
    // Plain string order would put Prop 10 before prop 2, by case and by its first digit. The
    // expected order ignores case and compares 2 and 10 as numbers; Coat drops out as wardrobe.
    const QList<BreakdownItem> items{item(u"Prop 10"_s, BreakdownDepartment::props),
                                     item(u"Coat"_s, BreakdownDepartment::wardrobe),
                                     item(u"prop 2"_s, BreakdownDepartment::props),
                                     item(u"Prop 1"_s, BreakdownDepartment::props)};
    QStringList names;
    for (const BreakdownItem &kept : TagSheet::existingItems(items, BreakdownDepartment::props))
        names << kept.name;
    QCOMPARE(names, (QStringList{u"Prop 1"_s, u"prop 2"_s, u"Prop 10"_s}));
    QVERIFY(TagSheet::existingItems(items, BreakdownDepartment::sound).isEmpty());
}

void TestTagSheet::saveNeedsMoreThanWhiteSpace_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("saves");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("spaces and line ends") << u"  \n\t "_s << false;
    // Only the presence of other characters counts here; surrounding spaces do not block saving.
    QTest::newRow("a word in spaces") << u"  mug  "_s << true;
}

void TestTagSheet::saveNeedsMoreThanWhiteSpace()
{
    QFETCH(QString, name);
    QFETCH(bool, saves);
    QCOMPARE(TagSheet::canSave(name), saves);
}

void TestTagSheet::linkAllFromTwoMatches()
{
    QVERIFY(!TagSheet::offersLinkAll(0));
    // One match is the selection on its own, so there is nothing further to link; the offer starts
    // at two.
    QVERIFY(!TagSheet::offersLinkAll(1));
    QVERIFY(TagSheet::offersLinkAll(2));
    QCOMPARE(TagSheet::linkAllLabel(3), u"Link all 3 matches in this scene"_s);
}

QTEST_GUILESS_MAIN(TestTagSheet)
#include "tst_tagsheet.moc"
