#include "studio/editor/scriptediting.h"
#include "studio/editor/texthistory.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestScriptEditing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void editorTextFoldsEveryLineBreak_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("clean text is kept") << u"A\nB"_s << u"A\nB"_s;
        QTest::newRow("crlf") << u"A\r\nB\r\n"_s << u"A\nB\n"_s;
        QTest::newRow("lone cr") << u"A\rB\r\rC"_s << u"A\nB\n\nC"_s;
        QTest::newRow("line separator kept") << u"A\u2028B"_s << u"A\u2028B"_s;
        QTest::newRow("paragraph separator kept") << u"A\u2029B"_s << u"A\u2029B"_s;
        QTest::newRow("frame markers and noncharacters kept") << u"A\uFDD0\uFDD1\uFDD2\rB"_s << u"A\uFDD0\uFDD1\uFDD2\nB"_s;
        QTest::newRow("no-break space untouched") << u"A\u00A0B"_s << u"A\u00A0B"_s;
    }
    void editorTextFoldsEveryLineBreak()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ScriptEditing::editorText(text), expected);
    }

    // The text goes into a real document in its document form and reads back unit for unit, at the
    // same positions, whatever it holds of the units the document keeps for itself.
    void standInsRoundTripThroughTheDocument_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << u"INT. HOUSE\n\nRain."_s;
        QTest::newRow("paragraph separator") << u"A\u2029B\n\u2029"_s;
        QTest::newRow("frame marks") << u"A\uFDD0B\uFDD1C\nD"_s;
        QTest::newRow("the first stand-ins themselves") << u"\uFDD2\uFDD3\uFDD4\u2029\uFDD0\uFDD1"_s;
        QString every;
        for (char16_t c = 0xFDD0; c <= 0xFDEF; ++c)
            every += QChar(c);
        every += u"\uFFFE\uFFFF\u2029\uE000\uE001"_s;
        QTest::newRow("every noncharacter and some private use") << every;
    }
    void standInsRoundTripThroughTheDocument()
    {
        QFETCH(QString, text);
        const ScriptEditing::StandIns standIns = ScriptEditing::StandIns::forText(text);
        QVERIFY(standIns.fit(text));
        const QString form = standIns.documentForm(text);
        QCOMPARE(form.size(), text.size());
        QTextDocument document;
        QTextCursor(&document).insertText(form);
        QCOMPARE(document.characterCount() - 1, text.size());
        QString back = document.toRawText();
        standIns.readBack(back);
        QCOMPARE(back, text);
    }

    // Where a long line is cut: between words where it has them, else at the bound, never inside a
    // character made of two units or before a combining mark.
    void piecesAreCutBetweenCharacters_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::newRow("words") << u"word "_s;
        QTest::newRow("letters") << u"x"_s;
        QTest::newRow("two-unit characters") << u"\U0001F3AC"_s;
        QTest::newRow("combining marks") << u"e\u0301"_s;
    }
    void piecesAreCutBetweenCharacters()
    {
        QFETCH(QString, unit);
        using ScriptEditing::Pieces;
        QString line;
        while (line.size() < 3 * Pieces::longest + 17)
            line += unit;
        const QString text = u"A\n"_s + line + u"\nB"_s;
        const QList<qsizetype> cuts = Pieces::cutsOf(text, 2, 2 + line.size());
        QCOMPARE(cuts.size(), 3);
        qsizetype from = 2;
        for (const qsizetype cut : cuts) {
            QVERIFY(cut - from <= Pieces::longest && cut - from > Pieces::longest / 2);
            QVERIFY(!text.at(cut).isLowSurrogate() && !text.at(cut).isMark());
            if (unit == u"word "_s)
                QCOMPARE(text.at(cut - 1), u' ');
            from = cut;
        }
        QVERIFY(Pieces::cutsOf(text, 2, 2 + Pieces::longest).isEmpty());
        QCOMPARE(Pieces::of(text, Screenplay::lines(text)).cuts(), cuts);
        QVERIFY(Pieces::needed(text));
        QVERIFY(!Pieces::needed(u"A\nB"_s));
    }

    // Positions move by the breaks before them; a change of the document takes the breaks it removed
    // and moves the others with the text.
    void piecesMapPositionsAndFollowChanges()
    {
        using ScriptEditing::Pieces;
        const QString text = u"0123456789ABCDEFGHIJ"_s;  // cut at 5, 10 and 15
        Pieces pieces;
        for (const qsizetype cut : {5, 10, 15})
            pieces.insert(cut);
        const QString document = pieces.withBreaks(text);
        QCOMPARE(document, u"01234\u202956789\u2029ABCDE\u2029FGHIJ"_s);
        QCOMPARE(pieces.withoutBreaks(document), text);
        for (qsizetype t = 0; t <= text.size(); ++t) {
            QCOMPARE(pieces.toText(pieces.toDocument(t)), t);
            QCOMPARE(pieces.toText(pieces.toDocument(t, true)), t);
            // After the break, the character itself.
            if (t < text.size())
                QCOMPARE(document.at(pieces.toDocument(t, true)), text.at(t));
        }
        QVERIFY(pieces.isBreak(5) && pieces.isBreak(11) && pieces.isBreak(17) && !pieces.isBreak(6));

        // "4" through "7" removed, the break between them with them, and "xy" put in their place.
        Pieces changed = pieces;
        const auto [at, removed] = changed.take(4, 5, 2);
        QCOMPARE(at, 4);
        QCOMPARE(removed, 4);
        QCOMPARE(changed.cuts(), (QList<qsizetype>{8, 13}));
        QCOMPARE(changed.withoutBreaks(u"0123xy89\u2029ABCDE\u2029FGHIJ"_s), u"0123xy89ABCDEFGHIJ"_s);
        // A break alone removed: no text goes.
        changed = pieces;
        QCOMPARE(changed.take(11, 1, 0), (std::pair<qsizetype, qsizetype>{10, 0}));
        QCOMPARE(changed.cuts(), (QList<qsizetype>{5, 15}));
    }

    void lineAtFindsTheHoldingLine()
    {
        QVERIFY(!ScriptEditing::lineAt({}, 0));
        const QList<ScriptLine> lines = Screenplay::lines(u"AB\nCD\nEF"_s);
        QCOMPARE(ScriptEditing::lineAt(lines, 0)->raw, u"AB"_s);
        QCOMPARE(ScriptEditing::lineAt(lines, 2)->raw, u"AB"_s);  // its "\n"
        QCOMPARE(ScriptEditing::lineAt(lines, 3)->raw, u"CD"_s);
        QCOMPARE(ScriptEditing::lineAt(lines, 99)->raw, u"EF"_s);
        QVERIFY(!ScriptEditing::lineAt(lines, -1));
        // An empty script is one empty line.
        const QList<ScriptLine> empty = Screenplay::lines(QString());
        QCOMPARE(ScriptEditing::lineAt(empty, 0), &empty.first());
    }

    void lineStyleScalesWithSizeAndColumn_data()
    {
        QTest::addColumn<double>("fontSize");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("cueIndent");
        QTest::addColumn<double>("lineHeight");
        QTest::newRow("standard") << 13.0 << 432.0 << 158.0 << 20.0;
        QTest::newRow("narrow column") << 13.0 << 216.0 << 79.0 << 20.0;
        QTest::newRow("wide column does not grow") << 13.0 << 800.0 << 158.0 << 20.0;
        QTest::newRow("large in wide column") << 18.0 << 600.0 << 158.0 * 18.0 / 13.0 << 28.0;  // about 218.8
        QTest::newRow("small") << 11.0 << 432.0 << 158.0 * 11.0 / 13.0 << 17.0;
        QTest::newRow("no column") << 13.0 << qQNaN() << 0.0 << 20.0;
    }
    void lineStyleScalesWithSizeAndColumn()
    {
        QFETCH(double, fontSize);
        QFETCH(double, width);
        QFETCH(double, cueIndent);
        QFETCH(double, lineHeight);
        const ScriptEditing::LineStyle cue = ScriptEditing::lineStyle(Element::character, fontSize, width);
        QVERIFY(qAbs(cue.leftIndent - cueIndent) < 0.01);
        QCOMPARE(cue.lineHeight, lineHeight);
        QVERIFY(cue.bold);
        const ScriptEditing::LineStyle none = ScriptEditing::lineStyle(std::nullopt, fontSize, width);
        QVERIFY(!none.indented);
        QCOMPARE(none.lineHeight, lineHeight);
        QVERIFY(ScriptEditing::lineStyle(Element::transition, fontSize, width).alignRight);
        QVERIFY(!ScriptEditing::lineStyle(Element::dialogue, fontSize, width).bold);
    }

    void restyleRunKeepsUntouchedLines_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<qsizetype>("editAt");
        QTest::addColumn<qsizetype>("inserted");
        QTest::addColumn<qsizetype>("delta");
        QTest::addColumn<qsizetype>("first");
        QTest::addColumn<qsizetype>("end");
        QTest::newRow("middle of an action line")
            << u"He runs.\n\nShe hides.\n\nThey wait."_s << u"He runs.\n\nShe hixdes.\n\nThey wait."_s
            << qsizetype(16) << qsizetype(1) << qsizetype(1) << qsizetype(2) << qsizetype(3);
        // The edit starts exactly where the line ends: the leading scan must not keep it.
        QTest::newRow("end of a line") << u"He runs\nShe hides."_s << u"He runs.\nShe hides."_s
                                       << qsizetype(7) << qsizetype(1) << qsizetype(1) << qsizetype(0)
                                       << qsizetype(1);
        QTest::newRow("typed under a cue") << u"Rain.\n\nJOHN\n"_s << u"Rain.\n\nJOHN\nH"_s << qsizetype(12)
                                           << qsizetype(1) << qsizetype(1) << qsizetype(2) << qsizetype(4);
    }
    void restyleRunKeepsUntouchedLines()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(qsizetype, editAt);
        QFETCH(qsizetype, inserted);
        QFETCH(qsizetype, delta);
        QFETCH(qsizetype, first);
        QFETCH(qsizetype, end);
        const ScriptEditing::CharacterEdit edit{{editAt, inserted}, delta};
        const auto run = ScriptEditing::restyleRun(Screenplay::lines(before), Screenplay::lines(after), edit, false);
        QCOMPARE(run.first, first);
        QCOMPARE(run.second, end);
        // Without one known edit, everything.
        const qsizetype count = Screenplay::lines(after).size();
        QCOMPARE(ScriptEditing::restyleRun(Screenplay::lines(before), Screenplay::lines(after), edit, true),
                 std::make_pair(qsizetype(0), count));
        QCOMPARE(ScriptEditing::restyleRun(Screenplay::lines(before), Screenplay::lines(after), std::nullopt, false),
                 std::make_pair(qsizetype(0), count));
    }

    void textChangeUsesTheHintOnlyWhenItFits()
    {
        // "aa" -> "aaa": the reported position is kept, though the end would also fit.
        QCOMPARE(textChange(u"aa"_s, u"aaa"_s, 0, 0, 1), (TextChange{0, QString(), u"a"_s}));
        // A hint that does not fit the texts gives way to the common start and end.
        QCOMPARE(textChange(u"abc"_s, u"abXc"_s, 0, 4, 5), (TextChange{2, QString(), u"X"_s}));
        QCOMPARE(textChange(u"abcd"_s, u"aZd"_s, -1, -1, -1), (TextChange{1, u"bc"_s, u"Z"_s}));
    }

    // The changes between two texts, for lines replaced one for one all over a script (a rename),
    // for lines added and removed, and for both at once, at the texts' ends too: made last first,
    // they turn the text before into the text after; they come in order and apart; a line that
    // only was renamed is a change of its own that touches no other line.
    void textChangesTurnOneTextIntoTheOther_data()
    {
        QTest::addColumn<int>("renamed");   // every n-th cue renamed, 0 for none
        QTest::addColumn<int>("added");     // lines added in as many places
        QTest::addColumn<int>("removed");   // lines removed in as many places
        QTest::addColumn<QString>("ending");
        QTest::newRow("every cue renamed") << 1 << 0 << 0 << QString();
        QTest::newRow("every third cue renamed") << 3 << 0 << 0 << QString();
        QTest::newRow("renamed, the last line without a line end") << 1 << 0 << 0 << u"MARGARET"_s;
        QTest::newRow("lines added") << 0 << 5 << 0 << QString();
        QTest::newRow("lines removed") << 0 << 0 << 5 << QString();
        QTest::newRow("renamed, added and removed") << 2 << 4 << 4 << u"THE END."_s;
        QTest::newRow("renamed next to surrogate pairs") << 1 << 0 << 0 << u"\U0001F600"_s;
    }
    void textChangesTurnOneTextIntoTheOther()
    {
        QFETCH(int, renamed);
        QFETCH(int, added);
        QFETCH(int, removed);
        QFETCH(QString, ending);
        QStringList lines;
        for (int scene = 1; scene <= 60; ++scene) {
            lines << u"INT. ROOM %1 - DAY"_s.arg(scene) << QString() << u"Rain \U0001F600 falls."_s << QString();
            for (int cue = 0; cue < 3; ++cue)
                lines << u"MARGARET"_s << u"Line %1 of scene %2."_s.arg(cue).arg(scene) << QString();
        }
        lines << ending;
        const QString before = lines.join(u'\n');
        QStringList next = lines;
        int cues = 0;
        int renamedLines = 0;
        for (QString &line : next) {
            if (line == u"MARGARET"_s && renamed > 0 && cues++ % renamed == 0) {
                line = u"MAGGIE"_s;
                ++renamedLines;
            }
        }
        QRandomGenerator dice(48);
        for (int k = 0; k < added; ++k)
            next.insert(dice.bounded(next.size() + 1), u"TOM\nA new line %1."_s.arg(k));
        for (int k = 0; k < removed; ++k)
            next.removeAt(dice.bounded(next.size()));
        const QString after = next.join(u'\n');

        const QList<Screenplay::TextSplice> changes = textChanges(before, after);
        QString rebuilt = before;
        qsizetype delta = 0;
        for (qsizetype k = 0; k < changes.size(); ++k) {
            const Screenplay::TextSplice &change = changes.at(k);
            QVERIFY(change.removed > 0 || change.added > 0);
            QVERIFY(change.position >= 0 && change.position + change.removed <= before.size());
            if (k > 0)
                QVERIFY(changes.at(k - 1).position + changes.at(k - 1).removed < change.position);
            delta += change.added - change.removed;
        }
        QCOMPARE(before.size() + delta, after.size());
        qsizetype shift = delta;
        for (qsizetype k = changes.size() - 1; k >= 0; --k) {
            const Screenplay::TextSplice &change = changes.at(k);
            shift -= change.added - change.removed;
            rebuilt.replace(change.position, change.removed, after.sliced(change.position + shift, change.added));
        }
        QCOMPARE(rebuilt, after);
        if (added == 0 && removed == 0) {
            QCOMPARE(changes.size(), renamedLines);
            for (const Screenplay::TextSplice &change : changes)
                QVERIFY(!before.sliced(change.position, change.removed).contains(u'\n'));
        }
        QVERIFY(textChanges(before, before).isEmpty());
    }

    void historyJoinsTypingRuns()
    {
        TextHistory history;
        history.record({0, {}, u"H"_s}, true);
        history.record({1, {}, u"i"_s}, true);
        history.record({2, {}, u"\n"_s}, true);  // a line end is a step of its own
        history.record({3, {}, u"Y"_s}, true);
        history.record({4, {}, u"o"_s}, true);
        history.record({4, u"o"_s, {}}, true);   // backspace
        history.record({3, u"Y"_s, {}}, true);   // and again: one deletion step
        history.record({0, u"Hi"_s, u"!HI"_s}, false);
        QCOMPARE(history.undoCount(), 5);
        QCOMPARE(history.undo(), (TextChange{0, u"Hi"_s, u"!HI"_s}));
        QCOMPARE(history.undo(), (TextChange{3, u"Yo"_s, {}}));
        QCOMPARE(history.undo(), (TextChange{3, {}, u"Yo"_s}));
        QCOMPARE(history.undo(), (TextChange{2, {}, u"\n"_s}));
        QCOMPARE(history.redoCount(), 4);
        QCOMPARE(history.redo(), (TextChange{2, {}, u"\n"_s}));
        // Typing after an undo starts afresh: the redo steps are gone and nothing joins the old run.
        history.record({3, {}, u"Z"_s}, true);
        QVERIFY(!history.canRedo());
        QCOMPARE(history.undoCount(), 3);
        // A run stops where the caret moved away.
        history.record({9, {}, u"Q"_s}, true);
        QCOMPARE(history.undoCount(), 4);
        // A forward delete run.
        history.record({5, u"a"_s, {}}, true);
        history.record({5, u"b"_s, {}}, true);
        QCOMPARE(history.undo(), (TextChange{5, u"ab"_s, {}}));
    }
};

QTEST_MAIN(TestScriptEditing)
#include "tst_scriptediting.moc"
