// Coverage templates and the reader of pasted shot lists.
#include "planning/shotlist.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// "title|action" per row, joined by " / ".
QString describe(const QList<ShotListEntry> &rows)
{
    // The bar is written even when the action is empty, so "Wide|" is a row without a note. No
    // rows at all give an empty string, which is how the cases below say that nothing was read.
    QStringList parts;
    for (const ShotListEntry &row : rows)
        parts << row.title + u'|' + row.action;
    return parts.join(u" / "_s);
}

} // namespace

// The parser cases are a table, one row for each rule of the text format, so a new rule needs a
// row in parse_data() and no new code. The other tests cover the framing, the built-in templates
// and the step from entry to shot.
class TestShotList : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void everyPastedRowTakesTheChosenFraming();
    void templates();
    void entriesBecomeNewShots();
};

void TestShotList::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rows");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("blank and white-space lines") << u"\n   \n\t\n\u00A0\n"_s << QString();
    QTest::newRow("a title alone") << u"Wide shot"_s << u"Wide shot|"_s;
    QTest::newRow("title, tab, note") << u"Wide\tShe enters"_s << u"Wide|She enters"_s;
    QTest::newRow("spaces around both columns") << u"  Wide  \t  She enters  "_s << u"Wide|She enters"_s;
    QTest::newRow("no-break spaces trimmed") << u"\u00A0Wide\u00A0\t\u2007note\u00A0"_s << u"Wide|note"_s;
    // A row needs a title: when the part before the first tab is empty, the note is dropped with
    // it.
    QTest::newRow("leading tab: no title") << u"\tonly a note"_s << QString();
    // The first tab alone divides the columns. "first\tsecond\t" keeps its inner tab and loses the
    // one at the end to trimming.
    QTest::newRow("second tab stays in the note") << u"Wide\tfirst\tsecond\t"_s << u"Wide|first\tsecond"_s;
    QTest::newRow("hyphen") << u"- Wide"_s << u"Wide|"_s;
    QTest::newRow("asterisk") << u"*  Wide"_s << u"Wide|"_s;
    QTest::newRow("bullet") << u"\u2022 Wide"_s << u"Wide|"_s;
    QTest::newRow("number and full stop") << u"1. Wide"_s << u"Wide|"_s;
    QTest::newRow("number and parenthesis") << u"12) Wide"_s << u"Wide|"_s;
    QTest::newRow("marker then a no-break space") << u"1.\u00A0Wide"_s << u"Wide|"_s;
    // A list marker counts when white space follows it, so a title that merely begins with "1."
    // keeps its number.
    QTest::newRow("no space after the marker") << u"1.Wide"_s << u"1.Wide|"_s;
    QTest::newRow("letter marker kept") << u"a. Wide"_s << u"a. Wide|"_s;
    QTest::newRow("parenthesised number kept") << u"(1) Wide"_s << u"(1) Wide|"_s;
    // One marker is removed, not a run of them, so "2." is left as part of the title.
    QTest::newRow("only the first marker") << u"1. 2. Wide"_s << u"2. Wide|"_s;
    QTest::newRow("lone hyphen is a title") << u"-"_s << u"-|"_s;
    // The spaces at the end are trimmed away, so nothing follows the marker and "3." is kept as
    // the title instead of giving an empty row.
    QTest::newRow("number and spaces is a title") << u"3.   "_s << u"3.|"_s;
    QTest::newRow("CR LF like LF") << u"One\r\nTwo\r\n"_s << u"One| / Two|"_s;
    QTest::newRow("every line end") << u"A\u2028B\u2029C\u0085D\vE\fF\rG"_s << u"A| / B| / C| / D| / E| / F| / G|"_s;
    QTest::newRow("blank lines between rows") << u"One\n\n\nTwo"_s << u"One| / Two|"_s;
}

void TestShotList::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, rows);
    // describe() leaves the framing out, so the value passed here does not matter to these cases;
    // the next test checks it.
    QCOMPARE(describe(ShotListEntry::parse(text, Framing::wide)), rows);
}

void TestShotList::everyPastedRowTakesTheChosenFraming()
{
    // The titles speak of a close and a wide shot on purpose: the framing comes from the argument
    // and is not guessed from the words.
    const QList<ShotListEntry> rows = ShotListEntry::parse(u"Close on hands\nWide of the room"_s, Framing::insert);
    QCOMPARE(rows.size(), 2);
    for (const ShotListEntry &row : rows)
        QCOMPARE(row.framing, Framing::insert);
}

void TestShotList::templates()
{
    QCOMPARE(allShotTemplates(), (QList<ShotTemplate>{ShotTemplate::scene, ShotTemplate::dialogue, ShotTemplate::details}));
    QCOMPARE(entries(ShotTemplate::scene).size(), 4);
    QCOMPARE(entries(ShotTemplate::dialogue).size(), 5);
    QCOMPARE(entries(ShotTemplate::details).size(), 4);
    QCOMPARE(entries(ShotTemplate::scene).at(0),
             ShotListEntry(u"Establishing shot"_s, Framing::establishing, u"Orient the audience to the location."_s));
    // An entry made without a third argument has an empty action, so this comparison also proves
    // that the row carries none.
    QCOMPARE(entries(ShotTemplate::dialogue).at(2), ShotListEntry(u"Over-the-shoulder on B"_s, Framing::overShoulder));
    QCOMPARE(entries(ShotTemplate::details).at(3), ShotListEntry(u"Location detail"_s, Framing::close));
    // Only the first dialogue row and the first two scene rows carry an action.
    QStringList withAction;
    // Collects each template's stored name with the index of every row that has an action, such as
    // "Basic Scene Coverage0". An action added to or lost from any row then shows up in one
    // comparison.
    for (ShotTemplate shotTemplate : allShotTemplates()) {
        const QList<ShotListEntry> rows = entries(shotTemplate);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (!rows.at(i).action.isEmpty())
                withAction << rawValue(shotTemplate) + QString::number(i);
        }
    }
    QCOMPARE(withAction, (QStringList{u"Basic Scene Coverage0"_s, u"Basic Scene Coverage1"_s, u"Two-Person Dialogue0"_s}));
    // The stored name must match exactly; a difference in case gives no template.
    QCOMPARE(parseShotTemplate(u"Inserts & Cutaways"_s), ShotTemplate::details);
    QCOMPARE(parseShotTemplate(u"inserts & cutaways"_s), std::nullopt);
}

void TestShotList::entriesBecomeNewShots()
{
    // An entry works as a pattern: each call to shot() makes a shot with a new id, so the same row
    // can be added twice without two shots sharing one. What the entry does not say starts at its
    // default: locked camera, planned, 0 seconds and no image.
    const ShotListEntry entry(u"Key close-up"_s, Framing::close, u"Her eyes"_s);
    const QUuid scene = QUuid::createUuid();
    const Shot first = entry.shot(scene);
    const Shot second = entry.shot(std::nullopt);
    QVERIFY(first.id != second.id);
    QCOMPARE(first.sceneID, scene);
    QCOMPARE(second.sceneID, std::nullopt);
    QCOMPARE(first.title, u"Key close-up"_s);
    QCOMPARE(first.action, u"Her eyes"_s);
    QCOMPARE(first.framing, Framing::close);
    QCOMPARE(first.movement, CameraMove::locked);
    QCOMPARE(first.status, ShotStatus::planned);
    QCOMPARE(first.seconds, 0);
    QCOMPARE(first.image, std::nullopt);
}

// Nothing here needs a window, so the test runs with a core application and no display.
QTEST_GUILESS_MAIN(TestShotList)
#include "tst_shotlist.moc"
