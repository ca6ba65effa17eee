// The cast and location cards and the character bible sheet: texts, Sides, chips and titles.
#include "library/castlist.h"
#include "library/locationlist.h"
#include "model/bibles.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// BEN speaks in scenes 1 and 3, ZOË (stored in the bible in decomposed form) in scene 1.
const QString script = u"INT. KITCHEN - DAY\n\nBEN\nMorning.\n\nZO\u00CB\nTea?\n\n"
                       u"EXT. BACK YARD - NIGHT\n\nWind.\n\n"
                       u"INT. KITCHEN - NIGHT\n\nBEN\nNight.\n"_s;

// A draft and the analysis of the same script, with bible entries chosen so that names, summaries
// and scene links can differ. BEN and ZOË are found by parsing; VOICE and GHOST are added to the
// statistics by hand and have no bible entry.
struct Cast {
    Draft draft;
    ScriptAnalysis analysis{script, Screenplay::lines(script)};

    Cast()
    {
        draft.source = script;
        CharacterBibleEntry ben;
        ben.name = u"BEN"_s;
        ben.role = u"Neighbour"_s;
        ben.age = u"40"_s;
        CharacterBibleEntry zoe;
        // This is E followed by a combining diaeresis, while the script has the single character
        // U+00CB. The two look alike but differ as strings, so matching them takes more than
        // comparing code units.
        zoe.name = u"ZOE\u0308"_s;
        zoe.arc = u"Leaves town"_s;  // details, but none the summary shows
        draft.characterBible = QList<CharacterBibleEntry>{ben, zoe};
        LocationBibleEntry kitchen;
        kitchen.name = u"KITCHEN"_s;
        kitchen.address = u"12 Elm St"_s;
        LocationBibleEntry yard;
        yard.name = u"BACK YARD"_s;
        yard.notes = u"Dogs next door"_s;
        draft.locationBible = QList<LocationBibleEntry>{kitchen, yard};
        // Two rows the parser does not make here: a cue before any heading and a scene number
        // that no parsed scene has.
        analysis.characterStats.append(CharacterStat{u"VOICE"_s, 1, 3, {}});
        // The script has three scenes, so number 9 finds none. VOICE has no scene numbers at all,
        // and the two are expected to behave differently on a card.
        analysis.characterStats.append(CharacterStat{u"GHOST"_s, 1, 2, {9}});
    }
};

// "BEN | Neighbour  ·  40 | Sides 1,3": name, summary and, for a card offering Sides, its chips.
QString describe(const CastList::Card &card)
{
    QStringList chips;
    for (const ScriptScene &scene : card.scenes)
        chips << QString::number(scene.number);
    // The last part separates a card that offers no Sides ("-") from one that offers them but has
    // no chips ("Sides " with nothing after it).
    return u"%1 | %2 | %3"_s.arg(card.name, card.summary,
                                 card.offersSides ? u"Sides "_s + chips.join(u',') : u"-"_s);
}

} // namespace

class TestCastAndLocations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void castCards_data();
    void castCards();
    void bibleSheet_data();
    void bibleSheet();
    void locationCards_data();
    void locationCards();
};

void TestCastAndLocations::castCards_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("cards");
    const QString ben = u"BEN | Neighbour  \u00B7  40 | Sides 1,3"_s;
    // ZOË is shown in the script's composed spelling although the bible stores the other one, and
    // her summary is empty because an arc is not part of it. GHOST offers Sides without chips,
    // while VOICE offers none.
    QTest::newRow("every speaking character")
        << QString()
        << QStringList{ben, u"ZO\u00CB |  | Sides 1"_s, u"VOICE |  | -"_s, u"GHOST |  | Sides "_s};
    QTest::newRow("filtered, case ignored") << u"be"_s << QStringList{ben};
    QTest::newRow("nothing matches") << u"xyz"_s << QStringList{};
}

void TestCastAndLocations::castCards()
{
    QFETCH(QString, query);
    QFETCH(QStringList, cards);
    const Cast cast;
    QStringList shown;
    for (const CastList::Card &card : CastList::cards(cast.draft, cast.analysis, query)) {
        shown << describe(card);
        // The statistics are looked up again by the name on the card, so that name must still lead
        // to its own row, and the counts text must be the one made from it.
        QCOMPARE(card.counts, CastList::countsLine(*CastList::stat(cast.analysis.characterStats, card.name)));
    }
    QCOMPARE(shown, cards);
}

void TestCastAndLocations::bibleSheet_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("sidesName");
    QTest::addColumn<bool>("canExport");
    QTest::addColumn<int>("scenes");
    QTest::addColumn<bool>("hasStat");
    // The name is found whatever its case, and title and Sides name take the stored spelling. BEN
    // speaks in scenes 1 and 3, hence two scenes.
    QTest::newRow("a stored entry") << u"ben"_s << u"BEN"_s << u"BEN"_s << true << 2 << true;
    // The composed, mixed-case name must find the decomposed entry, and the stored characters come
    // back rather than the ones asked for.
    QTest::newRow("the stored spelling of an equal name")
        << u"Zo\u00EB"_s << u"ZOE\u0308"_s << u"ZOE\u0308"_s << true << 1 << true;
    QTest::newRow("a new entry, in capitals") << u"voice"_s << u"VOICE"_s << u"VOICE"_s << false << 0 << true;
    // Scene 9 does not exist, so the sheet has no scenes and cannot export, even though the card
    // for GHOST offers Sides.
    QTest::newRow("scene numbers without a parsed scene") << u"GHOST"_s << u"GHOST"_s << u"GHOST"_s << false << 0
                                                          << true;
    QTest::newRow("a name the script does not speak") << u"Nobody"_s << u"NOBODY"_s << u"NOBODY"_s << false << 0
                                                      << false;
    QTest::newRow("a blank name") << QString() << QString() << QString() << false << 0 << false;
}

void TestCastAndLocations::bibleSheet()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QString, sidesName);
    QFETCH(bool, canExport);
    QFETCH(int, scenes);
    QFETCH(bool, hasStat);
    const Cast cast;
    const CastList::Sheet sheet = CastList::sheet(cast.draft, cast.analysis, name);
    QCOMPARE(sheet.title, title);
    QCOMPARE(sheet.sidesName, sidesName);
    QCOMPARE(sheet.canExportSides, canExport);
    QCOMPARE(sheet.scenes.size(), scenes);
    QCOMPARE(sheet.stat.has_value(), hasStat);
}

void TestCastAndLocations::locationCards_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("cards");  // "title | summary | scene numbers"
    // Back Yard comes first by name although the kitchen opens the script. The day and night
    // kitchen scenes, 1 and 3, share one card, and the yard's notes do not appear in its summary.
    QTest::newRow("every location, in name order")
        << QString() << QStringList{u"Back Yard |  | 2"_s, u"Kitchen | 12 Elm St | 1,3"_s};
    // "elm" occurs nowhere in the script, so the match can come just from the address in the
    // bible.
    QTest::newRow("found by the bible's address") << u"elm"_s << QStringList{u"Kitchen | 12 Elm St | 1,3"_s};
    QTest::newRow("nothing matches") << u"cellar"_s << QStringList{};
}

void TestCastAndLocations::locationCards()
{
    QFETCH(QString, query);
    QFETCH(QStringList, cards);
    const Cast cast;
    const QList<LocationList::Location> locations = LocationList::locations(cast.draft, cast.analysis.scenes, query);
    const QList<LocationList::Card> shown = LocationList::cards(cast.draft, cast.analysis.scenes, query);
    // A failed comparison leaves the test, so the loop below can index both lists with the same i.
    QCOMPARE(shown.size(), locations.size());
    QStringList texts;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const LocationList::Card &card = shown.at(i);
        QCOMPARE(card.name, locations.at(i).name);
        QCOMPARE(card.counts, LocationList::countsLine(locations.at(i)));
        QStringList numbers;
        for (const ScriptScene &scene : card.scenes)
            numbers << QString::number(scene.number);
        // The title is the display form, such as "Kitchen", while card.name was compared above
        // with the location's own name.
        texts << u"%1 | %2 | %3"_s.arg(card.title, card.summary, numbers.join(u','));
    }
    QCOMPARE(texts, cards);
}

QTEST_GUILESS_MAIN(TestCastAndLocations)
#include "tst_castandlocations.moc"
