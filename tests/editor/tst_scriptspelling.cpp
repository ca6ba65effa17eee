/*
 * Checks which words an editor marks as misspelled and when it asks about them. Tests wrap a
 * ScriptEditor in the Editor helper, change its text by keys, menu, undo or render(), and compare
 * a bracketed copy such as "He took [teh] gun." or single marks. A loaded text is read while idle,
 * so tests call settle() before comparing whole results, whereas the words of a small edit are
 * read within the edit itself. Some tests share a real English dictionary; the others use
 * FakeChecker, whose word list, speed and question count they control.
 */
#include "library/enchantspellchecker.h"
#include "library/helpers_spelling.h"
#include "library/palette.h"
#include "studio/editor/scripteditor.h"
#include "studio/editor/scriptspelling.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using SpellingTest::flagged;

namespace {

// Flags the words of its list; each answer can be made to take a while, as a cold dictionary does.
struct FakeChecker : SpellChecker {
    QSet<QString> wrong{u"teh"_s};
    qint64 nanosecondsPerWord = 0;
    int asked = 0;

    bool isCorrect(const QString &word) override
    {
        ++asked;
        QElapsedTimer clock;
        clock.start();
        // Spins because a sleep as short as the 20,000 ns used below could last far longer than
        // asked. At 0 the loop ends at once.
        while (clock.nsecsElapsed() < nanosecondsPerWord) {
        }
        return !wrong.contains(word);
    }
    QStringList suggestions(const QString &) override { return {u"the"_s}; }
    void learn(const QString &word) override { wrong.remove(word); }
    void ignore(const QString &word) override { wrong.remove(word); }
};

// An editor shown with spelling on; the window's next render hands the reported text back.
struct Editor {
    // Declared before the editor so that it is destroyed after it: onEdit holds this and appends
    // here. For the same reason an Editor must stay where it was built, since a moved one would
    // still report to the old object.
    QStringList edits;
    ScriptEditor::Description description;
    std::unique_ptr<ScriptEditor> editor;

    Editor(const QString &text, std::shared_ptr<SpellChecker> checker)
    {
        description.source = text;
        description.spellChecking = true;
        description.onEdit = [this](const QString &t, const QList<ScriptLine> &, const ScriptAnalysis::KnownEdit &) {
            edits.append(t);
        };
        editor = std::make_unique<ScriptEditor>(description);
        editor->setSpellChecker(std::move(checker));
        editor->resize(572, 400);
        editor->show();
    }

    QTextEdit *view() const { return editor->textView(); }
    QString shown() const { return flagged(editor->text(), editor->spelling().misspellings()); }
    // A timeout returns from this helper only; the test is marked as failed but carries on with
    // whatever marks exist by then.
    void settle() const { QTRY_VERIFY(editor->spelling().isComplete()); }
    void render(const std::function<void(ScriptEditor::Description &)> &change = {})
    {
        // Typing only appends to edits, so the last report is copied in first; otherwise the stale
        // source would look like an outside change and could wipe out the typing. The change
        // callback runs after this and may still replace the text.
        if (!edits.isEmpty())
            description.source = edits.last();
        if (change)
            change(description);
        editor->setDescription(description);
    }
    // Positions are the text's; the view's document holds a long line in pieces.
    QPoint pointAt(qsizetype position) const
    {
        QTextCursor cursor(view()->document());
        cursor.setPosition(int(editor->documentPosition(position)));
        return view()->cursorRect(cursor).center();
    }
    void placeCaret(qsizetype position) const
    {
        QTextCursor cursor(view()->document());
        cursor.setPosition(int(editor->documentPosition(position)));
        view()->setTextCursor(cursor);
    }
    // Whether the spelling underline's red is drawn under the text between two positions.
    bool underlined(qsizetype from, qsizetype to) const
    {
        // Both positions must be on screen and on one visual line, because the rows scanned come
        // from the start alone. If the end has wrapped to a smaller x, no pixel is examined and
        // the answer is false.
        QTextCursor start(view()->document());
        start.setPosition(int(editor->documentPosition(from)));
        QTextCursor end(view()->document());
        end.setPosition(int(editor->documentPosition(to)));
        const QRect left = view()->cursorRect(start);
        const QRect right = view()->cursorRect(end);
        const QImage image = view()->viewport()->grab().toImage();
        const double ratio = image.devicePixelRatio();
        // Scans the lower half of the line and 6 pixels past the caret rectangle, to reach an
        // underline drawn below it. Coordinates are logical: at a ratio of 2, point (10, 20) reads
        // pixel (20, 40).
        for (int y = left.top() + left.height() / 2; y <= left.bottom() + 6; ++y) {
            for (int x = left.left() + 1; x < right.left(); ++x) {
                const QColor c = image.pixelColor(int(x * ratio), int(y * ratio));
                // Red has to exceed both other channels by more than 60, so black, white and grey
                // pixels do not count in either appearance.
                if (c.red() - c.green() > 60 && c.red() - c.blue() > 60)
                    return true;
            }
        }
        return false;
    }
};

} // namespace

class TestScriptSpelling : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        // Shared by all tests that want real English, so none of them may learn or ignore a word:
        // the choice would carry over into later tests. FakeChecker takes those choices instead.
        m_english = SpellingTest::english(m_config);
        QVERIFY2(m_english, "hunspell-en-us is installed");
    }

    void outsideChangeMarksAsALoadDoes_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QString scenes;
        for (int i = 0; i < 30; ++i)
            scenes += u"INT. ROOM - DAY\n\nHe took the gun.\n\nJOHN\nHello there.\n\n"_s;
        const QString middle = u"INT. ROOM - DAY\n\nHe took the gun.\n\nJOHN\nHello there.\n\n"_s;
        QTest::newRow("misspelled scene added in the middle")
            << scenes + scenes << scenes + u"INT. HALL - NIGHT\n\nShe took teh key.\n\n"_s + scenes;
        QTest::newRow("misspelling replaced")
            << scenes + u"He took teh gun.\n\n"_s + scenes << scenes + u"He took the gun.\n\n"_s + scenes;
        QTest::newRow("boneyard opened before a misspelling")
            << scenes + u"Hello thre.\n\n"_s + scenes << scenes + u"/* note\n\n"_s + u"Hello thre.\n\n"_s + scenes;
        QString paragraph;
        while (paragraph.size() < 6000)
            paragraph += u"He took the gun and walked on. "_s;
        // The sentence has 31 characters, so the loop stops at 194 copies, or 6014. Half is 3007,
        // exactly 97 sentences, and the two wrong words go in between sentences without splitting
        // a word.
        const qsizetype half = paragraph.size() / 2;
        QTest::newRow("long paragraph changed in its middle")
            << scenes + paragraph + u"\n\n"_s + middle
            << scenes + paragraph.left(half) + u"teh thre "_s + paragraph.mid(half) + u"\n\n"_s + middle;
    }

    void outsideChangeMarksAsALoadDoes()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        Editor e(before, m_english);
        e.settle();
        // The first text has been fully marked by now, so marks around the change must be kept,
        // moved or dropped correctly. A second editor that loads the new text from scratch
        // supplies the expected result.
        e.render([&](ScriptEditor::Description &d) { d.source = after; });
        QCOMPARE(e.editor->text(), after);
        e.settle();
        Editor fresh(after, m_english);
        fresh.settle();
        QCOMPARE(e.shown(), fresh.shown());
    }

    void misspelledWordsAreUnderlinedInBothAppearancesUntilTurnedOff()
    {
        Editor e(u"He took teh gun.\n\nJOHNN\nHello thre."_s, m_english);
        e.settle();
        QCOMPARE(e.shown(), u"He took [teh] gun.\n\nJOHNN\nHello [thre]."_s);
        for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            e.editor->setPalette(Palette::widgetPalette(scheme));
            // Positions 8 to 11 hold "teh" and 3 to 7 hold "took", so one word must show red and
            // its correct neighbour must not.
            QVERIFY(e.underlined(8, 11));
            QVERIFY(!e.underlined(3, 7));
        }
        // Marks only: the text, its history and the store never see them.
        QVERIFY(e.edits.isEmpty());
        QVERIFY(!e.editor->canUndo());
        QCOMPARE(e.editor->loadCount(), 1);

        e.render([](ScriptEditor::Description &d) { d.spellChecking = false; });
        // Turning spelling off clears the marks at once, without settle(). Turning it on again
        // starts a new reading, which has to be waited for.
        QVERIFY(e.editor->spelling().misspellings().isEmpty());
        QVERIFY(!e.underlined(8, 11));
        e.render([](ScriptEditor::Description &d) { d.spellChecking = true; });
        e.settle();
        QCOMPARE(e.shown(), u"He took [teh] gun.\n\nJOHNN\nHello [thre]."_s);
    }

    void aSuggestionReplacesTheWordAsOneUndoStep()
    {
        Editor e(u"He took teh gun."_s, m_english);
        e.settle();
        // The caller owns the menu. Position 9 is inside "teh", which spans 8 to 11.
        std::unique_ptr<QMenu> menu(e.editor->textView()->contextMenu(e.pointAt(9)));
        const QList<QAction *> actions = menu->actions();
        QStringList texts;
        for (QAction *action : actions)
            texts.append(action->isSeparator() ? u"-"_s : action->text());
        const qsizetype learn = texts.indexOf(u"Learn Spelling"_s);
        // Suggestions come first, then a separator, so an index of 2 to 6 means one to five
        // suggestions. The lower bound also catches -1, returned when the entry is absent.
        QVERIFY(learn >= 2 && learn <= 6);
        QCOMPARE(texts.first(), u"the"_s);
        QCOMPARE(texts[learn - 1], u"-"_s);
        QCOMPARE(texts[learn + 1], u"Ignore Spelling"_s);
        QCOMPARE(texts[learn + 2], u"-"_s);
        QVERIFY(texts.mid(learn + 3).join(u'|').contains(u"Copy"_s));

        actions.first()->trigger();
        QCOMPARE(e.editor->text(), u"He took the gun."_s);
        QCOMPARE(e.edits, QStringList{u"He took the gun."_s});
        // The caret lands behind the new word, 8 + 3 = 11, with nothing selected.
        QCOMPARE(e.editor->selection(), (TextRange{11, 0}));
        QCOMPARE(e.shown(), u"He took the gun."_s);
        e.editor->undo();
        QCOMPARE(e.editor->text(), u"He took teh gun."_s);
        // One undo has emptied the history. Had the removal and the insertion been separate steps,
        // one would still be left here.
        QVERIFY(!e.editor->canUndo());
        QCOMPARE(e.shown(), u"He took [teh] gun."_s);
        e.editor->redo();
        QCOMPARE(e.editor->text(), u"He took the gun."_s);
    }

    void unflaggedWordsShowTheStandardMenu()
    {
        Editor e(u"He took teh gun."_s, m_english);
        e.settle();
        std::unique_ptr<QMenu> menu(e.editor->textView()->contextMenu(e.pointAt(4)));
        for (QAction *action : menu->actions())
            QVERIFY(action->text() != u"Learn Spelling"_s && action->text() != u"the"_s);
    }

    void learnAndIgnoreClearTheWordEverywhere_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::newRow("learn") << u"Learn Spelling"_s;
        QTest::newRow("ignore") << u"Ignore Spelling"_s;
    }

    void learnAndIgnoreClearTheWordEverywhere()
    {
        QFETCH(QString, choice);
        auto checker = std::make_shared<FakeChecker>();
        checker->wrong.insert(u"Zorblatt"_s);
        Editor e(u"Zorblatt waits.\nteh Zorblatt."_s, checker);
        e.settle();
        QCOMPARE(e.shown(), u"[Zorblatt] waits.\n[teh] [Zorblatt]."_s);
        std::unique_ptr<QMenu> menu(e.editor->textView()->contextMenu(e.pointAt(2)));
        const QList<QAction *> actions = menu->actions();
        const auto chosen = std::find_if(actions.begin(), actions.end(), [&](QAction *a) { return a->text() == choice; });
        QVERIFY(chosen != actions.end());
        (*chosen)->trigger();
        // The choice must reach the checker itself, not just hide the mark that was clicked. The
        // second Zorblatt, on another line, then loses its mark too, while "teh" keeps its own.
        QVERIFY(!checker->wrong.contains(u"Zorblatt"_s));
        e.settle();
        QCOMPARE(e.shown(), u"Zorblatt waits.\n[teh] Zorblatt."_s);
        QVERIFY(e.edits.isEmpty());
    }

    void theWordBeingTypedIsFlaggedOnceTheCaretLeavesIt()
    {
        Editor e(u"He took"_s, m_english);
        e.settle();
        e.placeCaret(7);
        QTest::keyClicks(e.view(), u" teh"_s);
        // The caret still touches the word, so it is held back although it is already wrong. The
        // space that follows moves the caret off it and releases the mark.
        QCOMPARE(e.shown(), u"He took teh"_s);
        QTest::keyClick(e.view(), Qt::Key_Space);
        QCOMPARE(e.shown(), u"He took [teh] "_s);
        QTest::keyClicks(e.view(), u"wrdx"_s);
        QCOMPARE(e.shown(), u"He took [teh] wrdx"_s);
        QTest::keyClick(e.view(), Qt::Key_Backspace);
        QCOMPARE(e.shown(), u"He took [teh] wrd"_s);
        // Home changes no text, so the mark on "wrd" has to come from the caret's move alone.
        QTest::keyClick(e.view(), Qt::Key_Home);
        QCOMPARE(e.shown(), u"He took [teh] [wrd]"_s);
    }

    void typingABoneyardMarkRereadsTheLinesBelow()
    {
        auto checker = std::make_shared<FakeChecker>();
        Editor e(u"Fine.\nteh one\nteh two"_s, checker);
        e.settle();
        QCOMPARE(e.shown(), u"Fine.\n[teh] one\n[teh] two"_s);
        e.placeCaret(0);
        QTest::keyClicks(e.view(), u"/*"_s);
        e.settle();
        QCOMPARE(e.shown(), u"/*Fine.\nteh one\nteh two"_s);
        e.placeCaret(14);
        QTest::keyClicks(e.view(), u"*/"_s);
        e.settle();
        QCOMPARE(e.shown(), u"/*Fine.\nteh on*/e\n[teh] two"_s);
        e.editor->undo();
        e.settle();
        QCOMPARE(e.shown(), u"/*Fine.\nteh one\nteh two"_s);
        e.editor->undo();
        e.settle();
        QCOMPARE(e.shown(), u"Fine.\n[teh] one\n[teh] two"_s);
    }

    void aLongScriptIsCheckedWhileIdleShownPartFirst()
    {
        QString text;
        for (int line = 0; line < 3000; ++line)
            text += u"Line %1 has teh word.\n"_s.arg(line);
        text += u"The last teh."_s;
        auto checker = std::make_shared<FakeChecker>();
        // At 20 microseconds a word, the roughly 12,000 words take about a quarter of a second,
        // which leaves time to see the reading half done.
        checker->nanosecondsPerWord = 20'000;
        Editor e(text, checker);
        e.view()->verticalScrollBar()->setValue(e.view()->verticalScrollBar()->maximum());
        e.editor->textView()->viewport()->repaint();
        const qsizetype last = text.lastIndexOf(u"teh"_s);
        // The first idle slice reads what is on screen before the lines above it.
        QTRY_VERIFY(e.editor->misspellingAt(last + 1).has_value());
        QVERIFY(!e.editor->spelling().isComplete());
        QVERIFY(!e.editor->misspellingAt(text.indexOf(u"teh"_s, text.size() / 2) + 1));
        QTRY_VERIFY_WITH_TIMEOUT(e.editor->spelling().isComplete(), 20'000);
        QCOMPARE(e.editor->spelling().misspellings().size(), 3001);
        // An edit reads its own line again, and only that.
        const int asked = checker->asked;
        // Position 3 is inside "Line" of the first line. The line's number is not put to the
        // checker, which leaves four questions.
        e.placeCaret(3);
        QTest::keyClick(e.view(), Qt::Key_X);
        QCOMPARE(checker->asked - asked, 4);  // Linxe, has, teh, word
        QVERIFY(e.editor->spelling().isComplete());
    }

    void aLongParagraphIsCheckedAStretchAtATimeShownPartFirst()
    {
        // One paragraph of 200,000 characters, as pasted or imported without line ends.
        QString text;
        while (text.size() < 200'000)
            text += u"She says teh word again and waits. "_s;
        // Each word is followed by one space, so counting spaces counts words. The 35-character
        // sentence is repeated 5715 times, giving 40,005 words, so fewer than 10,001 may have been
        // read when the visible word is marked.
        const qsizetype words = text.count(u' ');
        const qsizetype flaggedWords = text.count(u"teh"_s);
        auto checker = std::make_shared<FakeChecker>();
        checker->nanosecondsPerWord = 20'000;
        Editor e(text, checker);
        QScrollBar *bar = e.view()->verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
        e.view()->viewport()->repaint();
        const qsizetype shown =
            e.editor->textPosition(e.view()->cursorForPosition(e.view()->viewport()->rect().center()).position());
        const qsizetype word = text.indexOf(u"teh"_s, shown);
        // The words on screen are read first, a stretch at a time: never the whole paragraph in one go.
        QTRY_VERIFY(e.editor->misspellingAt(word + 1).has_value());
        QVERIFY2(checker->asked < words / 4, qPrintable(u"%1 of %2 words read"_s.arg(checker->asked).arg(words)));
        QVERIFY(!e.editor->spelling().isComplete());
        QVERIFY(e.underlined(word, word + 3));
        QTRY_VERIFY_WITH_TIMEOUT(e.editor->spelling().isComplete(), 30'000);
        QCOMPARE(e.editor->spelling().misspellings().size(), flaggedWords);
        QCOMPARE(e.editor->misspellingAt(word + 1), (TextRange{word, 3}));

        // A key in the paragraph reads the words around it again, and only those.
        const int asked = checker->asked;
        // Four past the start of "teh" is the start of "word", so the key makes it "xword" and
        // leaves "teh" alone.
        e.placeCaret(word + 4);
        QTest::keyClick(e.view(), Qt::Key_X);
        QVERIFY2(checker->asked - asked <= 2, qPrintable(u"%1 words read"_s.arg(checker->asked - asked)));
        QVERIFY(e.editor->spelling().isComplete());
        QCOMPARE(e.editor->spelling().misspellings().size(), flaggedWords);
        QCOMPARE(e.editor->misspellingAt(word + 1), (TextRange{word, 3}));
        // text still holds the paragraph from before the key, so the next "teh" is looked up there
        // and moved on by one for the x.
        const qsizetype after = text.indexOf(u"teh"_s, word + 3) + 1;
        QCOMPARE(e.editor->misspellingAt(after + 1), (TextRange{after, 3}));
        // The word typed into is held while the caret is in it, then flagged.
        checker->wrong.insert(u"xword"_s);
        QTest::keyClick(e.view(), Qt::Key_Backspace);
        QTest::keyClick(e.view(), Qt::Key_X);
        QVERIFY(!e.editor->misspellingAt(word + 5));
        QTest::keyClick(e.view(), Qt::Key_End);
        QCOMPARE(e.editor->misspellingAt(word + 5), (TextRange{word + 4, 5}));
    }

private:
    // Declared before the checker made from it, so the directory is removed only after this class
    // has let go of the checker.
    QTemporaryDir m_config;
    std::shared_ptr<SpellChecker> m_english;
};

QTEST_MAIN(TestScriptSpelling)
#include "tst_scriptspelling.moc"
