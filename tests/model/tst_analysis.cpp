#include "model/analysis.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const CharacterStat *stat(const ScriptAnalysis &analysis, const QString &name)
{
    for (const CharacterStat &row : analysis.characterStats) {
        if (row.name == name)
            return &row;
    }
    return nullptr;
}

QStringList names(const ScriptAnalysis &analysis)
{
    QStringList result;
    for (const auto &[name, cues] : analysis.characters)
        result.append(name + u'=' + QString::number(cues));
    return result;
}

QStringList statNames(const ScriptAnalysis &analysis)
{
    QStringList result;
    for (const CharacterStat &row : analysis.characterStats)
        result.append(row.name);
    return result;
}

} // namespace

class TestAnalysis : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyText()
    {
        const ScriptAnalysis analysis(QString{});
        QVERIFY(analysis.scenes.isEmpty());
        QCOMPARE(analysis.words, 0);
        QVERIFY(analysis.characters.isEmpty());
        QVERIFY(analysis.characterStats.isEmpty());
        QCOMPARE(analysis.pages, 0.0);
        QCOMPARE(analysis.eighths, 0);
        QCOMPARE(analysis.runtimeMinutes(), 0);
    }

    void withoutHeadings()
    {
        const ScriptAnalysis analysis(u"Some words here.\n\nJOHN\nHello there.\n\nJOHN\nAgain."_s);
        QCOMPARE(analysis.words, 3 + 1 + 2 + 1 + 1);
        QCOMPARE(names(analysis), QStringList{u"JOHN=2"_s});
        QCOMPARE(analysis.characterStats.size(), 1);
        QCOMPARE(analysis.characterStats[0].dialogueWords, 3);
        QVERIFY(analysis.characterStats[0].sceneNumbers.isEmpty());
        QCOMPARE(analysis.pages, 0.0);
        QCOMPARE(analysis.eighths, 0);
        QCOMPARE(analysis.runtimeMinutes(), 0);
    }

    void speakersAndScenes()
    {
        const QString text = u"MARY\nBefore the start.\n"
                             "INT. HOUSE - DAY\n"
                             "JOHN (V.O.)\n(quietly)\nHello.\n@\nStill John.\n\n"
                             "Mixed case action.\n"
                             "JOHN\nHi.\n\nShe leaves.\n"
                             ".\n"
                             "EXT. ROAD - NIGHT\nCUT TO:\n"
                             "INT. CAR - DAY\nMARY\nDrive.\n@JOHN\nNo."_s;
        const ScriptAnalysis analysis(text);
        QCOMPARE(analysis.scenes.size(), 3);

        const CharacterStat *john = stat(analysis, u"JOHN"_s);
        QVERIFY(john);
        QCOMPARE(john->cues, 3);
        // (quietly) 1 + Hello 1 + Still John 2 (the empty cue keeps the speaker) + Hi 1 + No 1.
        QCOMPARE(john->dialogueWords, 6);
        // The lone "." starts no scene, so the car is scene 3 as in the scene list.
        QCOMPARE(john->sceneNumbers, (QList<int>{1, 3}));
        QCOMPARE(john->sceneCount(), 2);

        const CharacterStat *mary = stat(analysis, u"MARY"_s);
        QVERIFY(mary);
        QCOMPARE(mary->cues, 2);
        QCOMPARE(mary->dialogueWords, 3 + 1);
        QCOMPARE(mary->sceneNumbers, QList<int>{3});
        QCOMPARE(analysis.scenes[2].number, 3);
        QCOMPARE(analysis.scenes[2].cast, (QStringList{u"JOHN"_s, u"MARY"_s}));

        // Every line counts, headings, cues, transitions and the text before the first heading too.
        int words = 0;
        for (const ScriptLine &line : Screenplay::lines(text))
            words += Screenplay::wordCount(line.text);
        QCOMPARE(analysis.words, words);

        double units = 0;
        int eighths = 0;
        for (const ScriptScene &scene : analysis.scenes) {
            units += scene.lineUnits;
            eighths += scene.eighths;
        }
        QCOMPARE(analysis.pages, units / 54.0);
        QCOMPARE(analysis.eighths, eighths);
        QCOMPARE(analysis.source, text);
    }

    void sameWithGivenLines()
    {
        const QString text = u"INT. A\nJOHN\nHi.\n\nEXT. B\nMARY (O.S.)\nYo."_s;
        const ScriptAnalysis fromText(text);
        const ScriptAnalysis fromLines(text, Screenplay::lines(text));
        QCOMPARE(fromText.scenes, fromLines.scenes);
        QCOMPARE(fromText.characterStats, fromLines.characterStats);
        QCOMPARE(fromText.characters, fromLines.characters);
        QCOMPARE(fromText.words, fromLines.words);
        QCOMPARE(fromText.scenes, Screenplay::scenes(Screenplay::lines(text), text.size()));
    }

    // Cue counts first, then the name in plain code-point order (not locale order, not UTF-16 order).
    void characterOrder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("characters");
        QTest::addColumn<QStringList>("stats");
        QTest::newRow("equal cues by name")
            << u"@BEN\nx\n@ANNA\nx\n@BEN\nx\n@ANNA\nx\n@BEN\nx\n@ANNA\nx"_s
            << QStringList{u"ANNA=3"_s, u"BEN=3"_s} << QStringList{u"ANNA"_s, u"BEN"_s};
        QTest::newRow("more cues first")
            << u"@ANNA\nx\n@BEN\nx\n@BEN\nx"_s << QStringList{u"BEN=2"_s, u"ANNA=1"_s}
            << QStringList{u"BEN"_s, u"ANNA"_s};
        // ANNA: 10 words in 2 cues; BEN: 10 words in 3 cues. Equal words: more cues first.
        QTest::newRow("equal words by cues")
            << u"@ANNA\none two three four five\n@ANNA\nsix seven eight nine ten\n"
               "@BEN\none two three\n@BEN\nfour five six\n@BEN\nseven eight nine ten"_s
            << QStringList{u"BEN=3"_s, u"ANNA=2"_s} << QStringList{u"BEN"_s, u"ANNA"_s};
        QTest::newRow("dialogue words before cues")
            << u"@ANNA\none two three\n@BEN\none\n@BEN\ntwo"_s << QStringList{u"BEN=2"_s, u"ANNA=1"_s}
            << QStringList{u"ANNA"_s, u"BEN"_s};
        // Plain order puts Z (U+005A) before É (U+00C9); a locale order would not.
        QTest::newRow("code points, not locale")
            << u"@\u00C9LODIE\nx\n@ZOE\nx"_s << QStringList{u"ZOE=1"_s, u"\u00C9LODIE=1"_s}
            << QStringList{u"ZOE"_s, u"\u00C9LODIE"_s};
        // U+FF5E is one UTF-16 unit above the surrogates; by scalar value it sorts before U+1F600.
        QTest::newRow("code points, not UTF-16 units")
            << u"@\U0001F600\nx\n@\uFF5E\nx"_s << QStringList{u"\uFF5E=1"_s, u"\U0001F600=1"_s}
            << QStringList{u"\uFF5E"_s, u"\U0001F600"_s};
        // Composed and decomposed spellings are one name, shown as first written.
        QTest::newRow("normalisation merges")
            << u"@JOS\u00C9\nx\n@JOSE\u0301 (V.O.)\ny"_s << QStringList{u"JOS\u00C9=2"_s}
            << QStringList{u"JOS\u00C9"_s};
    }
    void characterOrder()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, characters);
        QFETCH(QStringList, stats);
        const ScriptAnalysis analysis(text);
        QCOMPARE(names(analysis), characters);
        QCOMPARE(statNames(analysis), stats);
    }

    void dialogueRules()
    {
        // A cue before any heading counts its cue and words but no scene.
        const ScriptAnalysis before(u"ANNA\nHello you.\nINT. A\nBEN\nHi."_s);
        QCOMPARE(stat(before, u"ANNA"_s)->dialogueWords, 2);
        QVERIFY(stat(before, u"ANNA"_s)->sceneNumbers.isEmpty());
        QCOMPARE(stat(before, u"BEN"_s)->sceneNumbers, QList<int>{1});
        // A transition, action or blank line ends the speaker; a forced heading with no text does too.
        const ScriptAnalysis ended(u"@ANNA\nOne.\n.\n@\nTwo three."_s);
        QCOMPARE(stat(ended, u"ANNA"_s)->dialogueWords, 1);
        // A mixed-case line after a blank line under a cue is action.
        const ScriptAnalysis blank(u"INT. A\nANNA\nOne.\n\nThen two more."_s);
        QCOMPARE(stat(blank, u"ANNA"_s)->dialogueWords, 1);
    }

    // Halves go away from zero (2.5 pages is 3 minutes, not 2), with at least one minute of script.
    void runtime_data()
    {
        QTest::addColumn<double>("pages");
        QTest::addColumn<int>("minutes");
        QTest::newRow("0") << 0.0 << 0;
        QTest::newRow("0.01") << 0.01 << 1;
        QTest::newRow("0.4") << 0.4 << 1;
        QTest::newRow("0.5") << 0.5 << 1;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("2.49") << 2.49 << 2;
        QTest::newRow("2.5") << 2.5 << 3;
        QTest::newRow("4.5") << 4.5 << 5;
        QTest::newRow("120.5") << 120.5 << 121;
    }
    void runtime()
    {
        QFETCH(double, pages);
        QFETCH(int, minutes);
        ScriptAnalysis analysis;
        analysis.pages = pages;
        QCOMPARE(analysis.runtimeMinutes(), minutes);
    }

    // 2.5 pages from real text: 135 line units in 5 scenes of 27 one-unit lines.
    void runtimeFromText()
    {
        QString text;
        for (int scene = 0; scene < 5; ++scene) {
            text += u"INT. ROOM %1\n"_s.arg(scene + 1);
            for (int line = 0; line < 26; ++line)
                text += u"!Line.\n"_s;
        }
        text.chop(1);
        const ScriptAnalysis analysis(text);
        QCOMPARE(analysis.pages, 2.5);
        QCOMPARE(analysis.runtimeMinutes(), 3);
        QCOMPARE(analysis.eighths, 5 * 4);
    }

    // Random edits of a script, each typed, deleted, pasted or cut at a random place: the lines
    // re-read around the edit and the analysis built from the one before it equal a whole reading,
    // whether it finds the edit by comparing the texts or is told it by the one who made it (with
    // the edit as made, or reported wider than it was). Told of an edit made to another copy of the
    // text, it compares, and is right even when what it was told is wrong. Without the new lines
    // (a change made outside the editor) it reads the lines it needs from the text, alike.
    void editsReadAgainOnlyWhatChanged_data()
    {
        QTest::addColumn<QString>("told");
        QTest::addColumn<bool>("withLines");
        QTest::newRow("compared") << u"nothing"_s << true;
        QTest::newRow("told the edit") << u"edit"_s << true;
        QTest::newRow("told a wider span") << u"wider"_s << true;
        QTest::newRow("told of another copy") << u"copy"_s << true;
        QTest::newRow("told the edit, no lines") << u"edit"_s << false;
        QTest::newRow("told a wider span, no lines") << u"wider"_s << false;
        QTest::newRow("told of another copy, no lines") << u"copy"_s << false;
    }
    void editsReadAgainOnlyWhatChanged()
    {
        QFETCH(QString, told);
        QFETCH(bool, withLines);
        const auto after = [&](const QString &text, const QList<ScriptLine> &lines, const ScriptAnalysis &previous,
                               const ScriptAnalysis::KnownEdit &known) {
            return withLines ? ScriptAnalysis(text, lines, previous, known) : ScriptAnalysis(text, previous, known);
        };
        QString text = u"Title: Notes\n\nFADE IN:\n\n"_s;
        for (int scene = 1; scene <= 12; ++scene) {
            text += (scene % 3 ? u"INT. KITCHEN - DAY\n\n"_s : u".CAR PARK\n\n"_s);
            text += u"The kettle sings. Ren\u00E9e pours.\n\nREN\u00C9E\n(quietly)\nYou're late.\n\n"_s;
            text += u"JO (O.S.)\nTraffic.\nAgain.\n\n[[a note]]\n\n@mcKAY\nHi.\n\nBANG\n!QUIET NOW\n\nCUT TO:\n\n"_s;
        }
        const QStringList pieces{u"x"_s, u"\n"_s, u"\n\n"_s, u"INT. HALL - DAY\n"_s, u"BOB\n"_s, u"(beat)\n"_s,
                                 u"@sue"_s, u".FLASHBACK\n"_s, u"CUT TO:"_s, u"Hi.\n"_s, u"[[note]]"_s, u"JO"_s};
        QRandomGenerator dice(1500);
        QList<ScriptLine> lines = Screenplay::lines(text);
        ScriptAnalysis analysis(text, lines);
        for (int round = 0; round < 400; ++round) {
            const qsizetype position = dice.bounded(text.size() + 1);
            const qsizetype removed = dice.bounded(3) == 0 ? std::min<qsizetype>(dice.bounded(40), text.size() - position) : 0;
            const QString inserted = dice.bounded(4) == 0 ? QString() : pieces.at(dice.bounded(pieces.size()));
            text.replace(position, removed, inserted);
            Screenplay::reparse(lines, text, position, removed, inserted.size());
            const QList<ScriptLine> whole = Screenplay::lines(text);
            QCOMPARE(lines, whole);
            const QString &before = analysis.source;
            const qsizetype delta = inserted.size() - removed;
            if (told == u"nothing"_s) {
                analysis = ScriptAnalysis(text, lines, analysis);
            } else if (told == u"edit"_s) {
                analysis = after(text, lines, analysis, {before, {position, position + removed, position + inserted.size()}});
            } else if (told == u"wider"_s) {
                const qsizetype head = std::max<qsizetype>(0, position - dice.bounded(30));
                const qsizetype oldEnd = std::min<qsizetype>(before.size(), position + removed + dice.bounded(30));
                analysis = after(text, lines, analysis, {before, {head, oldEnd, oldEnd + delta}});
            } else {
                const QString copy(before.constData(), before.size());
                analysis = after(text, lines, analysis, {copy, {0, 0, 0}});
            }
            const ScriptAnalysis fresh(text, whole);
            QCOMPARE(analysis.source, text);
            QCOMPARE(analysis.scenes, fresh.scenes);
            QCOMPARE(analysis.words, fresh.words);
            QCOMPARE(analysis.characters, fresh.characters);
            QCOMPARE(analysis.characterStats, fresh.characterStats);
            QCOMPARE(analysis.pages, fresh.pages);
            QCOMPARE(analysis.eighths, fresh.eighths);
        }
        // An analysis of another text, or none, is no help but does no harm.
        const ScriptAnalysis unrelated(text, lines, ScriptAnalysis(u"INT. ELSEWHERE\n\nBOB\nHi."_s));
        QCOMPARE(unrelated.scenes, ScriptAnalysis(text).scenes);
        QCOMPARE(ScriptAnalysis(text, lines, ScriptAnalysis()).characterStats, ScriptAnalysis(text).characterStats);
    }

    // A script that opens with a heading has an empty part before it; an edit that reaches that
    // heading (here it stops being one, or is cut) reads the text from its very top again.
    void anEditOfTheOpeningHeadingReadsFromTheTop_data()
    {
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("withLines");
        const QString before = u"INT. ROOM - DAY\n\nBOB\nHello there.\n\nEXT. YARD - DAY\n\nRain.\n"_s;
        for (const bool withLines : {true, false}) {
            const QString how = withLines ? u", lines given"_s : u", lines read"_s;
            QTest::newRow(qPrintable(u"a letter typed before it"_s + how)) << u"x"_s + before << withLines;
            QTest::newRow(qPrintable(u"its first line removed"_s + how)) << before.mid(17) << withLines;
            QTest::newRow(qPrintable(u"replaced by a line"_s + how)) << u"Only a line.\n"_s << withLines;
        }
    }
    void anEditOfTheOpeningHeadingReadsFromTheTop()
    {
        QFETCH(QString, after);
        QFETCH(bool, withLines);
        const QString before = u"INT. ROOM - DAY\n\nBOB\nHello there.\n\nEXT. YARD - DAY\n\nRain.\n"_s;
        const ScriptAnalysis previous(before);
        const ScriptAnalysis analysis = withLines
            ? ScriptAnalysis(after, Screenplay::lines(after), previous)
            : ScriptAnalysis(after, previous, ScriptAnalysis::KnownEdit{});
        const ScriptAnalysis fresh(after);
        QCOMPARE(analysis.scenes, fresh.scenes);
        QCOMPARE(analysis.words, fresh.words);
        QCOMPARE(analysis.characters, fresh.characters);
        QCOMPARE(analysis.characterStats, fresh.characterStats);
    }
};

QTEST_GUILESS_MAIN(TestAnalysis)
#include "tst_analysis.moc"
