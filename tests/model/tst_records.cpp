/*
 * Checks the labels, parsing and defaults of the draft records, and that the built-in sample draft
 * can be read by the script analysis. Qt Test runs initTestCase first, which fixes the time zone
 * and locale that the date labels depend on; the other slots build their own values, so they share
 * no state. A slot whose name ends in _data supplies the rows for the slot of the same name
 * without that ending.
 */
#include "model/analysis.h"
#include "model/draft.h"

#include <QtTest>

#include <ctime>

class TestRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The date labels below are compared with literal English text. In a zone west of Greenwich,
    // Date{0} would otherwise fall on the last evening of 2000.
    void initTestCase()
    {
        qputenv("TZ", "UTC");
        // qputenv only changes the environment; tzset makes the C library take its zone from it.
        tzset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void snapshotLabel()
    {
        Snapshot snapshot;
        // Dates count seconds from the start of 2001 in UTC, not from 1970, so zero is midnight on
        // January 1, 2001.
        snapshot.date = Date{0};
        const QString when = snapshot.label();
        QCOMPARE(when, QStringLiteral("Jan 1, 2001, 12:00:00 AM"));
        // The label taken while the name was empty is the date alone; a name goes in front of it
        // with a middle dot between.
        snapshot.name = QStringLiteral("Table read");
        QCOMPARE(snapshot.label(), QStringLiteral("Table read \u00B7 ") + when);
    }

    // Trimming removes line ends as well as spaces but leaves inner runs alone. A name with
    // nothing left gives no value rather than an empty string.
    void cleanedName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("padded") << QStringLiteral("  Act Two \n") << std::optional<QString>(QStringLiteral("Act Two"));
        QTest::newRow("inner kept") << QStringLiteral("Act  Two") << std::optional<QString>(QStringLiteral("Act  Two"));
        QTest::newRow("spaces") << QStringLiteral("   ") << std::optional<QString>();
        QTest::newRow("empty") << QString() << std::optional<QString>();
    }
    void cleanedName()
    {
        QFETCH(QString, name);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(Snapshot::cleanedName(name), expected);
    }

    void bibleDetails()
    {
        CharacterBibleEntry character;
        character.name = QStringLiteral("WREN");
        // White space alone is no detail, and neither is the name, so an entry with just these
        // still counts as having none.
        character.role = QStringLiteral("  \n");
        character.notes = QStringLiteral("\t");
        QVERIFY(!character.hasDetails());
        character.arc = QStringLiteral(" x ");
        QVERIFY(character.hasDetails());

        LocationBibleEntry location;
        location.name = QStringLiteral("Diner");
        location.address = QStringLiteral("   ");
        QVERIFY(!location.hasDetails());
        // One filled field is enough, and the name and blank address before it added nothing.
        location.soundNotes = QStringLiteral("Fridge hum");
        QVERIFY(location.hasDetails());
    }

    void memoLabel()
    {
        VoiceMemo memo;
        // Ninety seconds after midnight is 00:01:30. This label stops at minutes, unlike the
        // snapshot label, so it reads 12:01 AM.
        memo.created = Date{90};
        memo.title = QStringLiteral("   ");
        QCOMPARE(memo.label(), QStringLiteral("Jan 1, 2001, 12:01 AM"));
        // A title with visible text replaces the date altogether and is shown trimmed; the blank
        // title above fell back to the date.
        memo.title = QStringLiteral(" Idea ");
        QCOMPARE(memo.label(), QStringLiteral("Idea"));
    }

    // Seconds are rounded to a whole number before they are split, so 59.5 becomes 60 and reads
    // 1:00, not 0:60. Minutes do not roll over into hours. Values out of range read 0:00, and a
    // full day is still in range.
    void durationLabel_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("label");
        QTest::newRow("zero") << 0.0 << "0:00";
        QTest::newRow("rounds down") << 59.4 << "0:59";
        QTest::newRow("half rounds up") << 59.5 << "1:00";
        QTest::newRow("minute and a second") << 61.0 << "1:01";
        QTest::newRow("no hours") << 3600.0 << "60:00";
        QTest::newRow("negative") << -5.0 << "0:00";
        // NaN compares false with every number, so a plain test for too small or too large would
        // not catch it.
        QTest::newRow("not finite") << std::numeric_limits<double>::quiet_NaN() << "0:00";
        QTest::newRow("a day") << 86400.0 << "1440:00";
        QTest::newRow("longer than a day") << 86401.0 << "0:00";
        // Finite, but far beyond any integer type: converting it would be undefined behaviour, so
        // the range has to be checked before the conversion.
        QTest::newRow("1e308 from a damaged archive") << 1e308 << "0:00";
    }
    void durationLabel()
    {
        QFETCH(double, seconds);
        QFETCH(QString, label);
        VoiceMemo memo;
        memo.duration = seconds;
        QCOMPARE(memo.durationLabel(), label);
    }

    void projectFormat()
    {
        QCOMPARE(allProjectFormats(), (QList<ProjectFormat>{ProjectFormat::movie, ProjectFormat::series}));
        QCOMPARE(parseProjectFormat(QStringLiteral("Series")), ProjectFormat::series);
        // The stored value is matched by case, and an unknown one gives no value instead of a
        // default format.
        QCOMPARE(parseProjectFormat(QStringLiteral("series")), std::nullopt);
        QCOMPARE(rawValue(ProjectFormat::movie), QStringLiteral("Movie"));
    }

    void textGetters()
    {
        Draft draft;
        // A label that was never set reads as empty text.
        QCOMPARE(draft.draftLabelText(), QString());
        draft.contact = QStringLiteral("a@b");
        QCOMPARE(draft.contactText(), QStringLiteral("a@b"));
        QCOMPARE(draft.goal, 500);
    }

    void fdxOriginalMatches()
    {
        Draft draft;
        draft.title = QStringLiteral("Caf\u00E9");
        draft.author = QStringLiteral("A");
        draft.source = QStringLiteral("INT. ROOM - DAY");
        // The bytes bear no relation to the draft's text, yet the match holds: it rests on source,
        // title and author, and a change in one of them is enough to break it.
        const FDX::Original original{QByteArray("<FinalDraft/>"), draft.source, draft.title, draft.author};
        QVERIFY(original.matches(draft));

        Draft changed = draft;
        changed.source += QLatin1Char(' ');
        QVERIFY(!original.matches(changed));
        changed = draft;
        changed.author = QStringLiteral("B");
        QVERIFY(!original.matches(changed));
        // The same title composed differently is a different byte sequence.
        changed = draft;
        changed.title = QStringLiteral("Cafe\u0301");
        QVERIFY(!original.matches(changed));
    }

    void sampleIsBuiltOnce()
    {
        const Draft &first = Draft::sample();
        const Draft &second = Draft::sample();
        // Equal ids show that both calls hand out the same draft.
        QCOMPARE(first.id, second.id);
        QCOMPARE(first.title, QStringLiteral("The Quiet Distance"));
        QCOMPARE(first.author, QString());
        QCOMPARE(first.goal, 500);
        QVERIFY(first.snapshots.isEmpty() && !first.planning && !first.importedFDX && !first.voiceMemos);
        QVERIFY(!first.source.endsWith(QLatin1Char('\n')));
        QVERIFY(first.source.startsWith(QStringLiteral("EXT. SALT FLATS - DAWN\n")));
        // A copy is independent of the shared value.
        Draft copy = Draft::sample();
        copy.title = QStringLiteral("Mine");
        QCOMPARE(Draft::sample().title, QStringLiteral("The Quiet Distance"));
        // The sample round-trips through JSON.
        QCOMPARE(Json::encode(Json::decode<Draft>(Json::encode(first))), Json::encode(first));
    }

    void sampleParses()
    {
        const ScriptAnalysis analysis(Draft::sample().source);
        QStringList headings;
        for (const ScriptScene &scene : analysis.scenes)
            headings << scene.title;
        QCOMPARE(headings, (QStringList{"EXT. SALT FLATS - DAWN", "INT. STATION WAGON - CONTINUOUS",
                                        "EXT. SERVICE ROAD - MORNING", "INT. ROADSIDE MOTEL - NIGHT"}));
        // The cast is in name order, not in order of speaking.
        QCOMPARE(analysis.scenes.at(1).cast, (QStringList{"VOICE", "WREN"}));
        QVERIFY(analysis.scenes.at(0).cast.isEmpty() && analysis.scenes.at(2).cast.isEmpty()
                && analysis.scenes.at(3).cast.isEmpty());
        QCOMPARE(analysis.characters, (QList<std::pair<QString, int>>{{"VOICE", 1}, {"WREN", 1}}));

        // Every element is recognised without markers: one parenthetical, two dialogue lines.
        const QList<ScriptLine> lines = Screenplay::lines(Draft::sample().source);
        int parentheticals = 0, dialogue = 0, cues = 0;
        for (const ScriptLine &line : lines) {
            // A true comparison adds 1. A line without an element equals none of the three and is
            // not counted.
            parentheticals += line.element == Element::parenthetical;
            dialogue += line.element == Element::dialogue;
            cues += line.element == Element::character;
            // The check needs raw, as text has its marker already taken off.
            QVERIFY(!line.raw.startsWith(QLatin1Char('!')) && !line.raw.startsWith(QLatin1Char('@')));
        }
        QCOMPARE(parentheticals, 1);
        QCOMPARE(dialogue, 2);
        QCOMPARE(cues, 2);
    }
};

// Runs on a QCoreApplication, so no display is needed. The class with Q_OBJECT is defined in a
// source file, which is why the generated .moc is included after it.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
