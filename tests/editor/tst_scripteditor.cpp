#include "exchange/pdfdocument.h"
#include "library/palette.h"
#include "studio/editor/scripteditor.h"
#include "widgets/applicationstyle.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>
#include <QWheelEvent>

#include <memory>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Element)
Q_DECLARE_METATYPE(std::optional<Element>)

// What the clipboard or a drag holds, made afresh for each use; none is a clipboard with nothing on it.
using OfferedData = std::function<QMimeData *()>;
Q_DECLARE_METATYPE(OfferedData)
using TextEditFunction = std::function<QString(const QString &)>;
Q_DECLARE_METATYPE(TextEditFunction)

namespace {

// An editor as the window holds it: every report is kept, and the window's next render hands the
// reported text back, as the store would.
struct Harness {
    QStringList edits;
    QList<std::pair<TextRange, std::optional<Element>>> selections;
    std::unique_ptr<ScriptEditor> editor;
    ScriptEditor::Description description;

    explicit Harness(const QString &text, TextRange selection = {}, double fontSize = 13, double width = 432)
    {
        description.source = text;
        description.initialSelection = selection;
        description.fontSize = fontSize;
        description.contentWidth = width;
        description.onEdit = [this](const QString &t, const QList<ScriptLine> &lines,
                                    const ScriptAnalysis::KnownEdit &edit) {
            QCOMPARE(lines, Screenplay::lines(t));
            // The edit as reported turns the text before it into the new one.
            const ScriptAnalysis::Edit &span = edit.span;
            QCOMPARE(edit.before.left(span.head) + t.mid(span.head, span.newEnd - span.head) + edit.before.mid(span.oldEnd), t);
            edits.append(t);
        };
        description.onSelect = [this](TextRange range, std::optional<Element> element) {
            selections.append({range, element});
        };
        editor = std::make_unique<ScriptEditor>(description);
        editor->resize(int(width) + 140, 600);
        editor->show();
    }

    QTextEdit *view() const { return editor->textView(); }
    QString text() const { return editor->text(); }
    int caret() const { return view()->textCursor().position(); }

    void select(qsizetype start, qsizetype end)
    {
        QTextCursor cursor = view()->textCursor();
        cursor.setPosition(int(start));
        cursor.setPosition(int(end), QTextCursor::KeepAnchor);
        view()->setTextCursor(cursor);
    }

    // The window renders again with what the store now holds.
    void render(const std::function<void(ScriptEditor::Description &)> &change = {})
    {
        if (!edits.isEmpty())
            description.source = edits.last();
        if (change)
            change(description);
        editor->setDescription(description);
    }

    QTextBlock block(int number) const { return view()->document()->findBlockByNumber(number); }
    // Where the line's first character starts, from the left edge of the text column.
    double indent(int number) const
    {
        QTextCursor cursor(block(number));
        return view()->cursorRect(cursor).left() + view()->horizontalScrollBar()->value()
            - ScriptEditor::horizontalInset;
    }
    QColor colorAt(qsizetype position) const
    {
        QTextCursor cursor(view()->document());
        cursor.setPosition(int(position) + 1);  // the format of the character before
        return cursor.charFormat().foreground().color();
    }
};

// The bold face: a font of its own where the system's faces cannot be told apart, else the weight.
bool isBold(const QFont &font)
{
    const QFont bold = PdfFonts::scriptBold();
    return font.bold() || (bold.family() != PdfFonts::script().family() && font.family() == bold.family());
}

// Types the keys one by one; "\n" is the Return key.
void type(QWidget *widget, const QString &keys)
{
    for (QChar c : keys) {
        if (c == u'\n')
            QTest::keyClick(widget, Qt::Key_Return);
        else
            QTest::keyClicks(widget, QString(c));
    }
}


// A script of `scenes` scenes, each a heading, action, a cue and dialogue; scene numbers in the text.
QString scriptOf(int scenes)
{
    QString text;
    for (int i = 1; i <= scenes; ++i) {
        text += u"INT. ROOM %1 - DAY\n\nJohn waits by the door of room %1.\n\n"_s.arg(i);
        text += u"JOHN\n(quietly)\nNobody comes to room %1.\n\n"_s.arg(i);
    }
    return text;
}

// The first line whose styling (line format, the format of its line start, each run of characters)
// differs between two documents, or -1 when every line matches.
int firstDifferentLine(const QTextDocument *a, const QTextDocument *b)
{
    if (a->blockCount() != b->blockCount())
        return std::min(a->blockCount(), b->blockCount());
    QTextBlock x = a->begin();
    QTextBlock y = b->begin();
    for (; x.isValid() && y.isValid(); x = x.next(), y = y.next()) {
        if (x.text() != y.text() || x.blockFormat() != y.blockFormat() || x.charFormat() != y.charFormat())
            return x.blockNumber();
        QTextBlock::iterator i = x.begin();
        QTextBlock::iterator j = y.begin();
        for (; !i.atEnd() && !j.atEnd(); ++i, ++j) {
            const QTextFragment f = i.fragment();
            const QTextFragment g = j.fragment();
            if (f.position() - x.position() != g.position() - y.position() || f.length() != g.length()
                || f.charFormat() != g.charFormat())
                return x.blockNumber();
        }
        if (!i.atEnd() || !j.atEnd())
            return x.blockNumber();
    }
    return -1;
}


} // namespace

class TestScriptEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The offscreen platform says this about every window shown.
        static QtMessageHandler standard = nullptr;
        standard = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (!message.contains(u"propagateSizeHints"_s))
                standard(type, context, message);
        });
    }

    // The pointer selects while the button is held; moved without it, it changes nothing.
    void pointerSelectsOnlyWithTheButtonHeld()
    {
        Harness h(u"He runs to the door and opens it."_s);
        QWidget *viewport = h.view()->viewport();
        const auto at = [&](int position) {
            QTextCursor cursor(h.view()->document());
            cursor.setPosition(position);
            return h.view()->cursorRect(cursor).center();
        };
        QTest::mousePress(viewport, Qt::LeftButton, {}, at(3));
        QTest::mouseMove(viewport, at(10));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(10));
        QCOMPARE(h.view()->textCursor().selectedText(), u"runs to"_s);
        QTest::mouseMove(viewport, at(20));
        QCOMPARE(h.view()->textCursor().selectedText(), u"runs to"_s);
    }

    void returnKey_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caret");
        QTest::newRow("cue goes on in dialogue") << u"@JOHN"_s << 5 << 5 << u"@JOHN\n"_s << 6;
        QTest::newRow("parenthetical goes on in dialogue")
            << u"@JOHN\n(quietly)"_s << 15 << 15 << u"@JOHN\n(quietly)\n"_s << 16;
        QTest::newRow("transition opens a scene heading") << u">CUT TO:"_s << 8 << 8 << u">CUT TO:\n\n."_s << 11;
        QTest::newRow("scene heading") << u"INT. HOUSE - DAY"_s << 16 << 16 << u"INT. HOUSE - DAY\n\n"_s << 18;
        QTest::newRow("action") << u"He runs."_s << 8 << 8 << u"He runs.\n\n"_s << 10;
        QTest::newRow("dialogue") << u"@JOHN\nHello."_s << 12 << 12 << u"@JOHN\nHello.\n\n"_s << 14;
        QTest::newRow("end of a line in the middle")
            << u"INT. HOUSE - DAY\nRain."_s << 16 << 16 << u"INT. HOUSE - DAY\n\n\nRain."_s << 18;
        QTest::newRow("one before the end splits") << u"He runs."_s << 7 << 7 << u"He runs\n."_s << 8;
        QTest::newRow("start of a line splits") << u"He runs."_s << 0 << 0 << u"\nHe runs."_s << 1;
        QTest::newRow("empty line") << QString() << 0 << 0 << u"\n"_s << 1;
        QTest::newRow("line of spaces") << u"   "_s << 3 << 3 << u"   \n"_s << 4;
        QTest::newRow("note line") << u"[[a note]]"_s << 10 << 10 << u"[[a note]]\n"_s << 11;
        QTest::newRow("selection at a line end") << u"He runs."_s << 3 << 8 << u"He \n"_s << 4;
        QTest::newRow("lone scene marker") << u"."_s << 1 << 1 << u".\n"_s << 2;
        QTest::newRow("lone cue marker") << u"@"_s << 1 << 1 << u"@\n"_s << 2;
    }
    void returnKey()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, expected);
        QFETCH(int, caret);
        for (auto modifier : {Qt::NoModifier, Qt::ShiftModifier}) {
            Harness h(text);
            h.select(start, end);
            QTest::keyClick(h.view(), Qt::Key_Return, modifier);
            QCOMPARE(h.text(), expected);
            QCOMPARE(h.caret(), caret);
            QCOMPARE(h.edits, QStringList{expected});
        }
    }

    void returnAfterCueTypesDialogue()
    {
        Harness h(u"@JOHN"_s, {5, 0});
        QTest::keyClick(h.view(), Qt::Key_Return);
        type(h.view(), u"Hello."_s);
        QCOMPARE(h.editor->parsed().last().element, Element::dialogue);
        // And after a transition, what is typed becomes the heading.
        Harness t(u">CUT TO:"_s, {8, 0});
        QTest::keyClick(t.view(), Qt::Key_Return);
        type(t.view(), u"ext. park"_s);
        QCOMPARE(t.editor->parsed().last().element, Element::scene);
        QCOMPARE(t.editor->parsed().last().text, u"EXT. PARK"_s);
    }

    void keysWhileComposingGoToTheInputMethod()
    {
        Harness h(u"He runs."_s, {8, 0});
        QInputMethodEvent preedit(u"ka"_s, {});
        QApplication::sendEvent(h.view(), &preedit);
        QTest::keyClick(h.view(), Qt::Key_Tab);
        QCOMPARE(h.text(), u"He runs.\t"_s);
        QTest::keyClick(h.view(), Qt::Key_Return);
        QCOMPARE(h.text(), u"He runs.\t\n"_s);
        // What the input method commits is an edit like any other: parsed, styled, undoable.
        QInputMethodEvent commit;
        commit.setCommitString(u"JOHN"_s);
        QApplication::sendEvent(h.view(), &commit);
        QCOMPARE(h.text(), u"He runs.\t\nJOHN"_s);
        QCOMPARE(h.edits.last(), h.text());
        QCOMPARE(h.editor->parsed().last().text, u"JOHN"_s);
        QTest::keyClick(h.view(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(h.text(), u"He runs.\t\n"_s);
    }

    void tabKey_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("expected");
        QTest::newRow("action to scene heading") << u"He runs."_s << 3 << 3 << u".HE RUNS."_s;
        QTest::newRow("action with a heading prefix") << u"!int. house"_s << 0 << 0 << u"INT. HOUSE"_s;
        QTest::newRow("scene heading to character") << u".HE RUNS."_s << 0 << 0 << u"@HE RUNS."_s;
        QTest::newRow("character to dialogue, cue added") << u"@JOHN"_s << 0 << 0 << u"@CHARACTER\nJOHN"_s;
        QTest::newRow("dialogue to parenthetical") << u"@JOHN\nhello"_s << 7 << 7 << u"@JOHN\n(hello)"_s;
        QTest::newRow("parenthetical to transition") << u"@JOHN\n(hello)"_s << 8 << 8 << u"@JOHN\n>(HELLO)"_s;
        QTest::newRow("transition to action") << u">CUT TO:"_s << 0 << 0 << u"!CUT TO:"_s;
        QTest::newRow("empty line starts from action") << QString() << 0 << 0 << u"."_s;
        QTest::newRow("note line counts as action") << u"[[note]]"_s << 2 << 2 << u"."_s;
        QTest::newRow("selection rewrites its first line")
            << u"He runs.\nShe hides."_s << 3 << 12 << u".HE RUNS.\nShe hides."_s;
    }
    void tabKey()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, expected);
        Harness h(text);
        h.select(start, end);
        QTest::keyClick(h.view(), Qt::Key_Tab);
        QCOMPARE(h.text(), expected);
        QCOMPARE(h.edits, QStringList{expected});
    }

    void tabCyclesBackToAction()
    {
        Harness h(u"Rain."_s, {0, 0});
        const QList<Element> expected{Element::scene,         Element::character,  Element::dialogue,
                                      Element::parenthetical, Element::transition, Element::action};
        for (Element element : expected) {
            QTest::keyClick(h.view(), Qt::Key_Tab);
            QCOMPARE(h.editor->line(h.caret())->element, element);
        }
        QCOMPARE(h.text(), u"@CHARACTER\n!(RAIN.)"_s);
    }

    void applyElement_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<Element>("element");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("expectedCaret");
        QTest::newRow("empty line as action") << QString() << 0 << Element::action << u"!"_s << 1;
        QTest::newRow("empty line as character") << QString() << 0 << Element::character << u"@"_s << 1;
        QTest::newRow("empty line as transition") << QString() << 0 << Element::transition << u">"_s << 1;
        QTest::newRow("empty line as scene heading") << QString() << 0 << Element::scene << u"."_s << 1;
        QTest::newRow("empty line as dialogue") << QString() << 0 << Element::dialogue << u"@CHARACTER\n"_s << 11;
        QTest::newRow("empty line as parenthetical")
            << QString() << 0 << Element::parenthetical << u"@CHARACTER\n()"_s << 12;
        QTest::newRow("note line as action") << u"[[note]]"_s << 3 << Element::action << u"!"_s << 1;
        QTest::newRow("empty line in a dialogue block as parenthetical")
            << u"@JOHN\n"_s << 6 << Element::parenthetical << u"@JOHN\n()"_s << 7;
        QTest::newRow("dialogue with text as parenthetical")
            << u"@JOHN\nhello"_s << 8 << Element::parenthetical << u"@JOHN\n(hello)"_s << 13;
        QTest::newRow("parenthetical brackets are not doubled")
            << u"@JOHN\n(hello)"_s << 8 << Element::parenthetical << u"@JOHN\n(hello)"_s << 13;
        QTest::newRow("dialogue after action gets a cue")
            << u"He runs.\nShe hides."_s << 10 << Element::dialogue << u"He runs.\n@CHARACTER\nShe hides."_s << 30;
        QTest::newRow("dialogue under a cue changes the line only")
            << u"@JOHN\n!Hello."_s << 7 << Element::dialogue << u"@JOHN\nHello."_s << 12;
        QTest::newRow("cue under dialogue gets an empty line")
            << u"@JOHN\nHello.\nThere."_s << 14 << Element::character << u"@JOHN\nHello.\n\n@THERE."_s << 21;
        QTest::newRow("cue that is one already") << u"@JOHN\n@mary"_s << 7 << Element::character
                                                 << u"@JOHN\n@MARY"_s << 11;
        QTest::newRow("first line as character") << u"hello"_s << 2 << Element::character << u"@HELLO"_s << 6;
        QTest::newRow("heading keeps its prefix") << u"ext. park"_s << 0 << Element::scene << u"EXT. PARK"_s << 9;
        QTest::newRow("forced heading loses its marker for action")
            << u".HOUSE"_s << 0 << Element::action << u"!HOUSE"_s << 6;
        QTest::newRow("transition in capitals") << u"fade out."_s << 0 << Element::transition << u">FADE OUT."_s << 10;
    }
    void applyElement()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(Element, element);
        QFETCH(QString, expected);
        QFETCH(int, expectedCaret);
        Harness h(text, {caret, 0});
        h.description.request = EditorRequest(EditorCommand::applying(element));
        h.editor->setDescription(h.description);
        QVERIFY(h.edits.isEmpty());  // carried out one turn later
        QCoreApplication::processEvents();
        QCOMPARE(h.text(), expected);
        QCOMPARE(h.caret(), expectedCaret);
        QCOMPARE(h.editor->line(h.caret())->element == element || element == Element::dialogue, true);
    }

    void pasteNormalisesLineEnds_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::newRow("crlf") << u"INT. HOUSE\r\n\r\nRain.\r\n"_s;
        QTest::newRow("cr") << u"INT. HOUSE\r\rRain.\r"_s;
    }
    void pasteNormalisesLineEnds()
    {
        QFETCH(QString, pasted);
        Harness h(u"A. B."_s);
        h.select(1, 3);
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(h.view(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(h.text(), u"AINT. HOUSE\n\nRain.\nB."_s);
        QCOMPARE(h.edits.size(), 1);
        // Pasting is one step to undo.
        QTest::keyClick(h.view(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(h.text(), u"A. B."_s);
    }

    // Only CR LF and a lone CR end lines: U+2028 and U+2029 pasted stay in the script as they are,
    // and the script keeps its number of lines (the document alone took them for paragraph breaks).
    void pasteKeepsOtherSeparators()
    {
        Harness h(u"INT. HOUSE\n\nRain."_s);
        h.select(12, 12);
        QApplication::clipboard()->setText(u"A\u2028B\u2029C"_s);
        QTest::keyClick(h.view(), Qt::Key_V, Qt::ControlModifier);
        const QString expected = u"INT. HOUSE\n\nA\u2028B\u2029CRain."_s;
        QCOMPARE(h.text(), expected);
        QCOMPARE(h.edits.size(), 1);
        QCOMPARE(h.edits.last(), expected);
        QCOMPARE(Screenplay::lines(h.edits.last()).size(), 3);
        QCOMPARE(h.view()->document()->blockCount(), 3);
        // The store hands the same text back: nothing reloads, the caret and undo stay.
        h.render();
        QCOMPARE(h.editor->loadCount(), 1);
        QCOMPARE(h.caret(), 17);
        // Typing after it and undoing keep the separators; copying gives them back as they are.
        type(h.view(), u"x"_s);
        QCOMPARE(h.text(), u"INT. HOUSE\n\nA\u2028B\u2029CxRain."_s);
        QTest::keyClick(h.view(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(h.text(), expected);
        h.select(12, 17);
        QTest::keyClick(h.view(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"A\u2028B\u2029C"_s);
    }

    // U+FDD0 and U+FDD1 are the text document's own marks, U+2029 its paragraph break, and the
    // noncharacters after them the kind of unit the editor stands in with: loaded, edited beside,
    // pasted from the real clipboard, undone and copied, every one of them stays as it was.
    void charactersTheDocumentReservesAreKept()
    {
        const QString odd = u"\uFDD0\uFDD1\uFDD2\u2029\uFDD3\uFDD4\uFDEF\uFFFE"_s;
        const QString script = u"INT. HOUSE\n\nA sign reads \u2029\uFDD0\uFDD1.\n\nRain."_s;
        Harness h(script, {0, 0});
        QCOMPARE(h.text(), script);
        QCOMPARE(h.view()->document()->characterCount() - 1, script.size());
        // A key on another line.
        h.select(script.size(), script.size());
        type(h.view(), u"!"_s);
        QCOMPARE(h.edits.last(), script + u"!"_s);
        QTest::keyClick(h.view(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(h.text(), script);
        QCOMPARE(h.edits.last(), script);

        // Pasted: it holds the units the editor stood in with until now.
        h.select(12, 12);
        QApplication::clipboard()->setText(odd);
        QTest::keyClick(h.view(), Qt::Key_V, Qt::ControlModifier);
        const QString pasted = script.left(12) + odd + script.mid(12);
        QCOMPARE(h.text(), pasted);
        QCOMPARE(h.edits.last(), pasted);
        h.render();
        QCOMPARE(h.editor->loadCount(), 1);
        h.select(pasted.size(), pasted.size());
        type(h.view(), u"?"_s);
        QCOMPARE(h.edits.last(), pasted + u"?"_s);
        QTest::keyClick(h.view(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(h.view(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(h.edits.last(), script);
        QTest::keyClick(h.view(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(h.edits.last(), pasted);
        h.select(12, 12 + odd.size());
        QTest::keyClick(h.view(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), odd);
    }

    void pasteAndDropInsertPlainTextOnly_data()
    {
        QTest::addColumn<OfferedData>("offered");
        QTest::addColumn<QString>("inserted");  // empty: nothing changes
        const auto data = [](const std::function<void(QMimeData &)> &fill) {
            return OfferedData([fill] {
                auto *data = new QMimeData;
                fill(*data);
                return data;
            });
        };
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QTest::newRow("plain text") << data([](QMimeData &d) { d.setText(u"Rain."_s); }) << u"Rain."_s;
        QTest::newRow("text, CR LF and lone CR") << data([](QMimeData &d) { d.setText(u"INT. HOUSE\r\n\r\nRain.\r"_s); })
                                                 << u"INT. HOUSE\n\nRain.\n"_s;
        QTest::newRow("text beside rich text and an image: the text")
            << data([picture](QMimeData &d) {
                   d.setHtml(u"<b style='color:red'>Storm.</b>"_s);
                   d.setImageData(picture);
                   d.setText(u"Storm."_s);
               })
            << u"Storm."_s;
        QTest::newRow("nothing on the clipboard (crashed)") << OfferedData() << QString();
        QTest::newRow("empty data (crashed)") << data([](QMimeData &) {}) << QString();
        QTest::newRow("empty text") << data([](QMimeData &d) { d.setText(QString()); }) << QString();
        QTest::newRow("an image only") << data([picture](QMimeData &d) { d.setImageData(picture); }) << QString();
        QTest::newRow("files only")
            << data([](QMimeData &d) { d.setUrls({QUrl::fromLocalFile(u"/tmp/storm.png"_s)}); }) << QString();
        QTest::newRow("rich text only") << data([](QMimeData &d) { d.setHtml(u"<b>Storm.</b>"_s); }) << QString();
        QTest::newRow("markdown only")
            << data([](QMimeData &d) { d.setData(u"text/markdown"_s, "**Storm.**"); }) << QString();
    }

    // Ctrl+V, the context menu's Paste and a drop insert the plain text of what is offered, as one
    // step to undo, and nothing at all for data without text.
    void pasteAndDropInsertPlainTextOnly()
    {
        QFETCH(OfferedData, offered);
        QFETCH(QString, inserted);
        const QString original = u"A. B."_s;
        Harness h(original);
        QClipboard *clipboard = QGuiApplication::clipboard();
        const auto offer = [&] {
            if (offered)
                clipboard->setMimeData(offered());
            else
                clipboard->clear();
        };
        const auto checkAndUndo = [&](const QString &expected, const char *how) {
            QVERIFY2(h.text() == (inserted.isEmpty() ? original : expected), how);
            QVERIFY2(h.edits.size() == (inserted.isEmpty() ? 0 : 1), how);
            QVERIFY2(h.view()->toPlainText() == h.text(), how);
            QTest::keyClick(h.view(), Qt::Key_Z, Qt::ControlModifier);
            QVERIFY2(h.text() == original, how);
            h.edits.clear();
        };

        h.select(1, 3);
        offer();
        QTest::keyClick(h.view(), Qt::Key_V, Qt::ControlModifier);
        checkAndUndo(u"A"_s + inserted + u"B."_s, "Ctrl+V");

        h.select(1, 3);
        offer();
        std::unique_ptr<QMenu> menu(h.editor->textView()->contextMenu({0, 0}));
        QAction *paste = menu->findChild<QAction *>(u"edit-paste"_s);
        QVERIFY(paste);
        QCOMPARE(paste->isEnabled(), !inserted.isEmpty());
        paste->trigger();
        checkAndUndo(u"A"_s + inserted + u"B."_s, "context menu");

        // A drop lands where it is dropped and leaves the selection's text in place.
        std::unique_ptr<QMimeData> dropped(offered ? offered() : new QMimeData);
        QTextCursor at(h.view()->document());
        at.setPosition(1);
        const QPointF point = h.view()->cursorRect(at).center();
        QDragEnterEvent enter(point.toPoint(), Qt::CopyAction, dropped.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(h.view()->viewport(), &enter);
        QCOMPARE(enter.isAccepted(), !inserted.isEmpty());
        QDropEvent drop(point, Qt::CopyAction, dropped.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(h.view()->viewport(), &drop);
        checkAndUndo(u"A"_s + inserted + u". B."_s, "drop");
    }

    // Copying out gives plain text only: the page's styling would bring its paper colour along.
    void copyGivesPlainText()
    {
        Harness h(u"INT. HOUSE\n\nRain."_s);
        h.select(0, 17);
        QTest::keyClick(h.view(), Qt::Key_C, Qt::ControlModifier);
        const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied);
        QCOMPARE(copied->text(), u"INT. HOUSE\n\nRain."_s);
        QVERIFY(!copied->hasHtml());
    }

    void geometry_data()
    {
        QTest::addColumn<double>("fontSize");
        QTest::addColumn<double>("width");
        QTest::newRow("standard") << 13.0 << 432.0;
        QTest::newRow("narrow") << 13.0 << 216.0;
        QTest::newRow("small") << 11.0 << 432.0;
        QTest::newRow("large") << 16.0 << 520.0;
        QTest::newRow("extra large") << 18.0 << 600.0;
    }
    void geometry()
    {
        QFETCH(double, fontSize);
        QFETCH(double, width);
        Harness h(u"INT. HOUSE - DAY\n\n@JOHN\n(quietly)\nHello there.\n\n>CUT TO:\n"_s, {}, fontSize, width);
        const double k = std::min(width / 432, fontSize / 13);
        const double lineHeight = std::ceil(fontSize * 20 / 13);
        QCOMPARE(h.indent(0), 0.0);
        QVERIFY2(qAbs(h.indent(2) - 158 * k) <= 1, qPrintable(QString::number(h.indent(2))));
        QVERIFY2(qAbs(h.indent(3) - 108 * k) <= 1, qPrintable(QString::number(h.indent(3))));
        QVERIFY2(qAbs(h.indent(4) - 72 * k) <= 1, qPrintable(QString::number(h.indent(4))));
        // The transition is set against the right edge of the column.
        QTextCursor end(h.block(6));
        end.movePosition(QTextCursor::EndOfBlock);
        const double right = h.view()->cursorRect(end).left() - ScriptEditor::horizontalInset;
        QVERIFY2(qAbs(right - width) <= 2, qPrintable(QString::number(right)));
        // Lines follow each other at the fixed line height, whatever the element.
        QAbstractTextDocumentLayout *layout = h.view()->document()->documentLayout();
        for (int i = 0; i + 1 < h.view()->document()->blockCount(); ++i)
            QCOMPARE(layout->blockBoundingRect(h.block(i + 1)).top() - layout->blockBoundingRect(h.block(i)).top(),
                     lineHeight);
        // A wrapped dialogue line is whole lines of the same height.
        Harness w(u"@JOHN\n"_s + u"word "_s.repeated(60) + u"\n\nRain."_s, {}, fontSize, width);
        const QTextBlock dialogue = w.block(1);
        QVERIFY(dialogue.layout()->lineCount() > 1);
        QAbstractTextDocumentLayout *wrapped = w.view()->document()->documentLayout();
        QCOMPARE(wrapped->blockBoundingRect(w.block(2)).top() - wrapped->blockBoundingRect(dialogue).top(),
                 lineHeight * dialogue.layout()->lineCount());
        // Bold for headings and cues, the font at the size asked for.
        QVERIFY(isBold(QTextCursor(h.block(0)).blockCharFormat().font()));
        QVERIFY(!isBold(QTextCursor(h.block(4)).blockCharFormat().font()));
        QCOMPARE(QFontInfo(h.view()->document()->defaultFont()).pixelSize(), qRound(fontSize));
    }

    void settingsRestyleKeepsTextSelectionAndHistory()
    {
        Harness h(u"@JOHN\nHello."_s, {12, 0});
        type(h.view(), u"!"_s);
        h.select(2, 4);
        h.render([](ScriptEditor::Description &d) {
            d.fontSize = 18;
            d.contentWidth = 600;
        });
        QVERIFY(qAbs(h.indent(0) - 218.8) <= 1);
        QCOMPARE(h.editor->selection(), (TextRange{2, 2}));
        QVERIFY(h.editor->canUndo());
        h.render([](ScriptEditor::Description &d) {
            d.fontSize = 13;
            d.contentWidth = 216;
        });
        QVERIFY(qAbs(h.indent(0) - 79) <= 1);
        QCOMPARE(h.editor->loadCount(), 1);
    }

    void markers()
    {
        Harness h(u"@JOHN\nHello.\n\n.HOUSE\n\nINT. HOUSE\n\n>CUT TO:"_s);
        const QColor paper = ScriptEditing::paper();
        QCOMPARE(h.colorAt(0), paper);                    // "@"
        QCOMPARE(h.colorAt(1), ScriptEditing::ink());    // "J"
        QCOMPARE(h.colorAt(14), paper);                   // "." of the forced heading
        QCOMPARE(h.colorAt(21), ScriptEditing::ink());   // "I" of a heading without marker
        QCOMPARE(h.colorAt(33), paper);                   // ">"
        h.render([](ScriptEditor::Description &d) { d.hideMarkers = false; });
        QCOMPARE(h.colorAt(0), ScriptEditing::shownMarker());
        QCOMPARE(h.colorAt(14), ScriptEditing::shownMarker());
        QCOMPARE(h.colorAt(21), ScriptEditing::ink());
        // A cue with a hidden marker keeps its indent.
        QVERIFY(qAbs(h.indent(0) - 158) <= 1);

        // The escape that keeps dialogue from reading as a cue is markup too.
        Harness escaped(u"@WREN\n\\@home"_s);
        QCOMPARE(escaped.colorAt(6), paper);
        QCOMPARE(escaped.colorAt(7), ScriptEditing::ink());
        escaped.render([](ScriptEditor::Description &d) { d.hideMarkers = false; });
        QCOMPARE(escaped.colorAt(6), ScriptEditing::shownMarker());
    }

    void typingRestylesOnlyTouchedLines()
    {
        Harness h(u"Rain.\n\nHe runs.\n\nJOHN\n"_s, {9, 0});
        type(h.view(), u"x"_s);
        QCOMPARE(h.editor->lastStyledLines(), std::make_pair(qsizetype(2), qsizetype(3)));
        // At the very end of a line.
        h.select(16, 16);
        type(h.view(), u"!"_s);
        QCOMPARE(h.editor->lastStyledLines(), std::make_pair(qsizetype(2), qsizetype(3)));
        // The first letter under a line of capitals makes it a cue and the new line dialogue.
        h.select(h.text().size(), h.text().size());
        type(h.view(), u"H"_s);
        QCOMPARE(h.editor->lastStyledLines(), std::make_pair(qsizetype(4), qsizetype(6)));
        QCOMPARE(h.editor->parsed()[4].element, Element::character);
        QVERIFY(qAbs(h.indent(4) - 158) <= 1);
        QVERIFY(qAbs(h.indent(5) - 72) <= 1);
        QVERIFY(isBold(QTextCursor(h.block(4)).blockCharFormat().font()));
    }

    // After any sequence of edits, every line looks exactly as after loading the same text.
    void incrementalStylingMatchesAFullLoad()
    {
        Harness h(u"INT. HOUSE - DAY\n\nRain.\n\nJOHN\nHello.\n\n>CUT TO:"_s, {0, 0});
        const auto edit = [&](int position, const QString &keys) {
            h.select(position, position);
            type(h.view(), keys);
        };
        h.select(23, 23);  // the blank line between action and cue
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(h.view(), Qt::Key_Backspace);
        QTest::keyClick(h.view(), Qt::Key_Return);
        edit(0, u"@"_s);
        h.select(8, 8);
        QTest::keyClick(h.view(), Qt::Key_Tab);
        edit(int(h.text().size()), u"\nMARY\n(softly)"_s);
        QTest::keyClick(h.view(), Qt::Key_Return);
        type(h.view(), u"Go."_s);
        h.select(2, 30);
        QTest::keyClick(h.view(), Qt::Key_Delete);
        // Edits the text widget makes on its own: cutting, deleting a word.
        h.select(5, 12);
        QTest::keyClick(h.view(), Qt::Key_X, Qt::ControlModifier);
        h.select(h.text().size(), h.text().size());
        QTest::keyClick(h.view(), Qt::Key_Backspace, Qt::ControlModifier);
        const QString edited = h.text();
        QTest::keyClick(h.view(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(h.view(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(h.view(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(h.view(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(h.text(), edited);
        QCOMPARE(h.edits.last(), edited);

        Harness fresh(h.text());
        QCOMPARE(h.view()->document()->blockCount(), fresh.view()->document()->blockCount());
        for (int i = 0; i < fresh.view()->document()->blockCount(); ++i) {
            const QTextBlock a = h.block(i), b = fresh.block(i);
            QCOMPARE(a.text(), b.text());
            QCOMPARE(a.blockFormat(), b.blockFormat());
            QCOMPARE(QTextCursor(a).blockCharFormat(), QTextCursor(b).blockCharFormat());
            for (int p = 0; p < a.length() - 1; ++p) {
                QCOMPARE(h.colorAt(a.position() + p), fresh.colorAt(b.position() + p));
                QTextCursor ca(a), cb(b);
                ca.setPosition(a.position() + p + 1);
                cb.setPosition(b.position() + p + 1);
                QCOMPARE(ca.charFormat().font(), cb.charFormat().font());
            }
        }
    }

    // A long script goes in plain and is styled around the caret at once and elsewhere while idle;
    // lines an edit moves meanwhile are still styled, and the result is a short script's styling.
    void longScriptIsStyledWhileIdleAsAShortOne()
    {
        const QString chunk = u"INT. HOUSE - DAY\n\nRain.\n\nJOHN\n(quietly)\nHello.\n\n>CUT TO:\n\n"_s;
        const int chunkLines = 10;
        Harness reference(chunk);
        const QString text = chunk.repeated(1000);
        const auto matchesReference = [&](const QTextBlock &block) {
            // The script's last line is the chunk's closing blank line.
            const bool last = !block.next().isValid();
            const QTextBlock expected = reference.block(last ? chunkLines : block.blockNumber() % chunkLines);
            if (block.text() != expected.text() || block.blockFormat() != expected.blockFormat()
                || QTextCursor(block).blockCharFormat() != QTextCursor(expected).blockCharFormat())
                return false;
            QTextBlock::iterator a = block.begin(), b = expected.begin();
            for (; !a.atEnd() && !b.atEnd(); ++a, ++b) {
                if (a.fragment().length() != b.fragment().length()
                    || a.fragment().charFormat() != b.fragment().charFormat())
                    return false;
            }
            return a.atEnd() && b.atEnd();
        };
        const auto allStyled = [&](const Harness &h) {
            for (QTextBlock block = h.view()->document()->begin(); block.isValid(); block = block.next()) {
                if (!matchesReference(block))
                    return false;
            }
            return true;
        };

        const qsizetype caret = text.size() / 2 + 2;  // in the heading of a scene in the middle
        Harness h(text, {caret, 0});
        const QTextBlock caretBlock = h.view()->document()->findBlock(int(caret));
        for (int n = caretBlock.blockNumber() - 20; n < caretBlock.blockNumber() + 20; ++n)
            QVERIFY2(matchesReference(h.block(n)), qPrintable(QString::number(n)));

        // Some slices run, then the first scene goes: the lines still waiting move up with it.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        h.select(0, chunk.size());
        QTest::keyClick(h.view(), Qt::Key_Delete);
        QCOMPARE(h.text(), chunk.repeated(999));
        // The idle slices run as the loop turns, as they do in the window.
        const QDeadlineTimer deadline(60000);
        while (!allStyled(h) && !deadline.hasExpired()) {
            for (int turn = 0; turn < 100; ++turn)
                QCoreApplication::processEvents();
        }
        QVERIFY(allStyled(h));
    }

    // A change from outside reaching lines all through a long script (a rename of its lead) while
    // the lines are still styled while idle: the page is styled at once, and once the idle work is
    // done every line is styled as a load of the new text styles it, a cue made an action line too.
    void outsideChangeWhileIdleStylingRunsEndsStyledAsALoad()
    {
        const QString chunk = u"INT. HOUSE - DAY\n\nRain.\n\nJOHN\n(quietly)\nHello.\n\n>CUT TO:\n\n"_s;
        const QString text = chunk.repeated(1000);
        const qsizetype caret = text.size() / 2 + 2;
        Harness h(text, {caret, 0});
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        QString renamed = text;
        renamed.replace(u"\nJOHN\n"_s, u"\nJOHNNY\n"_s);
        // One cue on the page and one far from it become action lines.
        renamed.replace(renamed.indexOf(u"JOHNNY\n(quietly)"_s, caret), 6, u"Johnny"_s);
        renamed.replace(renamed.lastIndexOf(u"JOHNNY\n(quietly)"_s), 6, u"Johnny"_s);
        h.description.source = renamed;
        h.editor->setDescription(h.description);
        QCOMPARE(h.text(), renamed);

        Harness fresh(renamed, {caret, 0});
        const int page = h.view()->document()->findBlock(int(caret)).blockNumber();
        for (int n = page - 20; n < page + 20; ++n) {
            QCOMPARE(h.block(n).text(), fresh.block(n).text());
            QCOMPARE(h.block(n).blockFormat(), fresh.block(n).blockFormat());
            QCOMPARE(QTextCursor(h.block(n)).blockCharFormat(), QTextCursor(fresh.block(n)).blockCharFormat());
        }
        QTRY_COMPARE_WITH_TIMEOUT(firstDifferentLine(h.view()->document(), fresh.view()->document()), -1, 60000);
    }

    // A long script is put in the view from a worker thread; a key sent before that is done waits
    // for it and lands where the caret was asked for, styled as a short script is, one edit.
    void longScriptTakesAKeyBeforeItIsInTheView_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("line");
        QTest::newRow("a letter") << int(Qt::Key_X) << u"x"_s << u"xRain."_s;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << QString() << u"ain."_s;
    }

    void longScriptTakesAKeyBeforeItIsInTheView()
    {
        QFETCH(int, key);
        QFETCH(QString, typed);
        QFETCH(QString, line);
        const QString chunk = u"INT. HOUSE - DAY\n\nRain.\n\nJOHN\n(quietly)\nHello.\n\n>CUT TO:\n\n"_s;
        Harness reference(chunk);
        const QString text = chunk.repeated(1000);
        const qsizetype caret = 500 * chunk.size() + chunk.indexOf(u"Rain."_s);
        Harness h(text, {caret, 0});
        // Asked of the widget itself: the editor's own accessors would wait for the script.
        QTextEdit *view = h.editor->findChild<QTextEdit *>();
        QVERIFY(h.editor->isPreparing());

        QTest::keyClick(view, Qt::Key(key), Qt::NoModifier);
        QVERIFY(!h.editor->isPreparing());
        const QString expected = text.left(caret) + line + text.mid(caret + 5);
        QCOMPARE(h.edits, QStringList{expected});
        QCOMPARE(h.text(), expected);
        QCOMPARE(h.caret(), caret + typed.size());
        const QTextBlock block = view->document()->findBlock(int(caret));
        QCOMPARE(block.text(), line);
        QCOMPARE(block.blockFormat(), reference.block(2).blockFormat());
        QCOMPARE(QTextCursor(block).blockCharFormat(), QTextCursor(reference.block(2)).blockCharFormat());
        QVERIFY(h.editor->canUndo());
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(h.text(), text);
    }

    // Editors closed, or replaced by another, while their script is still being prepared leave
    // nothing behind; the one kept shows its own script once the loop has run, without being asked.
    void editorsClosedWhilePreparingLeaveTheOneKeptWhole()
    {
        const QString first = u"INT. HOUSE - DAY\n\nRain.\n\n"_s.repeated(3000);
        const QString second = u"EXT. FIELD - NIGHT\n\nWind.\n\n"_s.repeated(3000);
        for (int closed = 0; closed < 3; ++closed) {
            Harness gone(first);
            QVERIFY(gone.editor->isPreparing());
        }
        auto replaced = std::make_unique<Harness>(first);
        Harness kept(second, {8, 0});
        QVERIFY(replaced->editor->isPreparing() && kept.editor->isPreparing());
        replaced.reset();
        QTRY_VERIFY(!kept.editor->isPreparing());
        QTextEdit *view = kept.editor->findChild<QTextEdit *>();
        QCOMPARE(view->document()->toPlainText(), second);
        QCOMPARE(view->textCursor().position(), 8);
        QCOMPARE(kept.editor->loadCount(), 1);
        QVERIFY(kept.edits.isEmpty() && kept.selections.isEmpty() && !kept.editor->canUndo());
    }

    // The store changes the script while it is still being prepared: the view shows the new text as
    // a change from outside, nothing reported, the caret on the text where it was asked for.
    void scriptChangedWhileItIsPreparedShowsTheChange()
    {
        const QString text = u"INT. HOUSE - DAY\n\nRain.\n\n"_s.repeated(3000);
        Harness h(text, {20, 0});
        QVERIFY(h.editor->isPreparing());
        const QString changed = u"THE END\n\n"_s + text;
        h.render([&](ScriptEditor::Description &d) { d.source = changed; });
        QVERIFY(!h.editor->isPreparing());
        QCOMPARE(h.text(), changed);
        QCOMPARE(h.editor->parsed(), Screenplay::lines(changed));
        QCOMPARE(h.view()->document()->toPlainText(), changed);
        QCOMPARE(h.caret(), 20 + 9);
        QVERIFY(h.edits.isEmpty() && !h.editor->canUndo());
    }

    void undoAndRedoHoldTextOnly()
    {
        Harness h(u"He runs."_s, {8, 0});
        QVERIFY(!h.editor->canUndo());  // loading and styling are not undoable
        QTest::keyClick(h.view(), Qt::Key_Return);
        type(h.view(), u"john"_s);
        QTest::keyClick(h.view(), Qt::Key_Tab);  // scene heading
        QTest::keyClick(h.view(), Qt::Key_Tab);  // character
        QCOMPARE(h.text(), u"He runs.\n\n@JOHN"_s);
        // A restyle of every line in between enters no history.
        h.render([](ScriptEditor::Description &d) { d.fontSize = 16; });

        QTest::keyClick(h.view(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(h.text(), u"He runs.\n\n.JOHN"_s);
        QTest::keyClick(h.view(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(h.text(), u"He runs.\n\njohn"_s);
        QCOMPARE(h.editor->parsed()[2].element, Element::action);
        QVERIFY(!isBold(QTextCursor(h.block(2)).blockCharFormat().font()));
        QTest::keyClick(h.view(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(h.text(), u"He runs.\n\n"_s);
        QTest::keyClick(h.view(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(h.text(), u"He runs."_s);
        QVERIFY(!h.editor->canUndo());
        // Each undo was an edit reported to the store; the store hands it back without a reload.
        h.render();
        QCOMPARE(h.editor->loadCount(), 1);

        // A restyle after the undo leaves redo intact.
        h.render([](ScriptEditor::Description &d) { d.hideMarkers = false; });
        QVERIFY(h.editor->canRedo());
        QTest::keyClick(h.view(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(h.text(), u"He runs.\n\n"_s);
        QTest::keyClick(h.view(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(h.text(), u"He runs.\n\njohn"_s);
        QTest::keyClick(h.view(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(h.view(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(h.text(), u"He runs.\n\n@JOHN"_s);
        QCOMPARE(h.editor->parsed()[2].element, Element::character);
        QVERIFY(qAbs(h.indent(2) - 158) <= 1);
        QVERIFY(!h.editor->canRedo());
    }

    void contextMenuUndoesTheEditorsHistory()
    {
        Harness h(u"He runs."_s, {8, 0});
        type(h.view(), u" Fast."_s);
        std::unique_ptr<QMenu> menu(h.editor->textView()->contextMenu({0, 0}));
        QAction *undo = menu->findChild<QAction *>(u"edit-undo"_s);
        QAction *redo = menu->findChild<QAction *>(u"edit-redo"_s);
        QVERIFY(undo && redo);
        QVERIFY(undo->isEnabled());
        QVERIFY(!redo->isEnabled());
        undo->trigger();
        QCOMPARE(h.text(), u"He runs."_s);
        // Menus of the window call the focused widget's undo and redo slots by name.
        QVERIFY(QMetaObject::invokeMethod(h.view(), "redo"));
        QCOMPARE(h.text(), u"He runs. Fast."_s);
        QVERIFY(QMetaObject::invokeMethod(h.view(), "undo"));
        QCOMPARE(h.text(), u"He runs."_s);
        menu.reset(h.editor->textView()->contextMenu({0, 0}));
        redo = menu->findChild<QAction *>(u"edit-redo"_s);
        QVERIFY(redo->isEnabled());
        redo->trigger();
        QCOMPARE(h.text(), u"He runs. Fast."_s);
    }

    void lineBreaksFromOutsideNeverReload_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("lines");
        QTest::newRow("crlf") << u"INT. HOUSE\r\n\r\nRain."_s << 3;
        QTest::newRow("cr") << u"INT. HOUSE\r\rRain."_s << 3;
        QTest::newRow("line separator") << u"INT. HOUSE\u2028\u2028Rain."_s << 1;
        QTest::newRow("paragraph separator") << u"INT. HOUSE\u2029\u2029Rain."_s << 1;
        QTest::newRow("frame marker") << u"INT. HOUSE\uFDD0\uFDD1Rain."_s << 1;
        QTest::newRow("no-break space") << u"INT.\u00A0HOUSE\n\nRain."_s << 3;
    }
    void lineBreaksFromOutsideNeverReload()
    {
        QFETCH(QString, source);
        QFETCH(int, lines);
        Harness h(source, {12, 0});
        QCOMPARE(h.text(), ScriptEditing::editorText(source));
        QCOMPARE(h.view()->document()->blockCount(), lines);
        // The same outside text again, then the edited text as the store returns it.
        h.editor->setDescription(h.description);
        type(h.view(), u"x"_s);
        QCOMPARE(h.editor->history().undoCount(), 1);
        h.render();
        h.render();
        QCOMPARE(h.editor->loadCount(), 1);
        QVERIFY(h.editor->canUndo());
        QCOMPARE(h.caret(), 13);
    }

    void outsideChangeLooksAsALoadAndReplacesOnlyWhatDiffers_data()
    {
        QTest::addColumn<int>("scenes");
        QTest::addColumn<QString>("ending");  // after the scenes
        QTest::addColumn<TextEditFunction>("change");
        QTest::addColumn<bool>("partial");  // false: the change covers most of the text

        const auto scene = u"INT. NEW PLACE - NIGHT\n\nRain.\n\nMARY\nWho is there?\n\n"_s;
        QTest::newRow("scene added in the middle") << 40 << QString() << TextEditFunction([scene](const QString &t) {
            const qsizetype at = t.indexOf(u"INT. ROOM 20 "_s);
            return t.left(at) + scene + t.mid(at);
        }) << true;
        QTest::newRow("words replaced far apart") << 40 << QString() << TextEditFunction([](const QString &t) {
            QString r = t;
            r.replace(r.indexOf(u"room 12."_s), 8, u"the hall."_s);
            r.replace(r.indexOf(u"room 27."_s), 8, u"a cellar."_s);
            return r;
        }) << true;
        QTest::newRow("shorter: scenes removed") << 40 << QString() << TextEditFunction([](const QString &t) {
            const qsizetype from = t.indexOf(u"INT. ROOM 11 "_s);
            return t.left(from) + t.mid(t.indexOf(u"INT. ROOM 18 "_s));
        }) << true;
        QTest::newRow("longer: a cue made by a blank line removed") << 40 << QString() << TextEditFunction([](const QString &t) {
            QString r = t;
            // "John waits ... room 5." and a new capital line after it become a cue and dialogue.
            const qsizetype at = r.indexOf(u"room 5.\n"_s) + 8;
            r.insert(at, u"\nBOB\nAnd me."_s);
            return r;
        }) << true;
        QTest::newRow("change at the start") << 40 << QString() << TextEditFunction([](const QString &t) {
            return u"FADE IN:\n\n"_s + t.mid(3);
        }) << true;
        QTest::newRow("change at the end, empty last line") << 40 << QString() << TextEditFunction([](const QString &t) {
            return t + u"> CUT TO:\n"_s;
        }) << true;
        QTest::newRow("last line given text") << 40 << QString() << TextEditFunction([](const QString &t) {
            return t + u"THE END."_s;
        }) << true;
        QTest::newRow("forced markers changed") << 40 << QString() << TextEditFunction([](const QString &t) {
            QString r = t;
            r.replace(r.indexOf(u"JOHN\n(quietly)\nNobody comes to room 9."_s), 4, u"@Jo"_s);
            r.replace(r.indexOf(u"INT. ROOM 10 - DAY"_s), 4, u".THE"_s);
            return r;
        }) << true;
        QTest::newRow("line end after a last line of text") << 40 << u"THE END."_s << TextEditFunction([](const QString &t) {
            return t + u"\n"_s;
        }) << true;
        QTest::newRow("last line of text removed") << 40 << u"@MARY\nBye."_s << TextEditFunction([](const QString &t) {
            return t.left(t.size() - 4);
        }) << true;
        QTest::newRow("everything different") << 40 << QString() << TextEditFunction([](const QString &) {
            return scriptOf(7).toLower();
        }) << false;
        QTest::newRow("long script styled while idle") << 1200 << QString() << TextEditFunction([scene](const QString &t) {
            const qsizetype at = t.indexOf(u"INT. ROOM 600 "_s);
            return t.left(at) + scene + t.mid(at);
        }) << true;
        // Changes all over the script, each run of changed lines replaced on its own.
        QTest::newRow("a rename over many scattered lines") << 40 << QString() << TextEditFunction([](const QString &t) {
            QString r = t;
            return r.replace(u"\nJOHN\n"_s, u"\n@Jonathan\n"_s);
        }) << true;
        // Changes inside the text of many lines, each line keeping or changing its element and
        // its marker, in a script styled at once and in one styled while idle.
        QTest::newRow("every cue renamed inside its line") << 40 << QString() << TextEditFunction([](const QString &t) {
            QString r = t;
            return r.replace(u"\nJOHN\n"_s, u"\nJOHANNES\n"_s);
        }) << true;
        QTest::newRow("forced lines changed after and at their markers")
            << 40 << u"@McKay\nHi.\n\n!Quiet now.\n\n!Still.\n\n!Calm.\n\n@Ann\nBye.\n\nEnd."_s
            << TextEditFunction([](const QString &t) {
                   QString r = t;
                   r.replace(u"@McKay\n"_s, u"@McKayla\n"_s);
                   r.replace(u"!Quiet now."_s, u"!Loud now."_s);
                   r.replace(u"!Still."_s, u"Still."_s);
                   r.replace(u"!Calm."_s, u"\\Calm."_s);
                   r.replace(u"@Ann\n"_s, u"x@Ann\n"_s);
                   return r;
               }) << true;
        QTest::newRow("headings made action inside their text") << 40 << QString() << TextEditFunction([](const QString &t) {
            QString r = t;
            return r.replace(u"INT. ROOM 1"_s, u"INTO ROOM 1"_s);
        }) << true;
        QTest::newRow("every cue renamed in a long script styled while idle") << 1200 << QString()
            << TextEditFunction([](const QString &t) {
                   QString r = t;
                   return r.replace(u"\nJOHN\n"_s, u"\nJOE\n"_s);
               }) << true;
        QTest::newRow("several separate regions") << 40 << QString() << TextEditFunction([](const QString &t) {
            QString r = t;
            r.replace(r.indexOf(u"room 3."_s), 7, u"the attic."_s);
            r.replace(r.indexOf(u"Nobody comes to room 15."_s), 24, u"Someone is coming."_s);
            r.remove(r.indexOf(u"(quietly)\nNobody comes to room 33."_s), 10);
            r.replace(r.indexOf(u"INT. ROOM 28 - DAY"_s), 18, u"EXT. ROOF 28 - NIGHT"_s);
            return r;
        }) << true;
        QTest::newRow("lines inserted and removed in several places") << 40 << QString() << TextEditFunction([scene](const QString &t) {
            QString r = t;
            r.insert(r.indexOf(u"INT. ROOM 30 "_s), u"MARY\nAnd me.\n\n"_s);
            const qsizetype from = r.indexOf(u"INT. ROOM 20 "_s);
            r.remove(from, r.indexOf(u"INT. ROOM 22 "_s) - from);
            r.insert(r.indexOf(u"INT. ROOM 5 "_s), scene);
            r.insert(r.indexOf(u"room 12.\n"_s) + 8, u"\n\n"_s);
            return r;
        }) << true;
        QTest::newRow("first and last lines changed with others") << 40 << u"THE END."_s << TextEditFunction([](const QString &t) {
            QString r = t;
            r.replace(0, 4, u"EXT."_s);
            r.replace(r.indexOf(u"room 20."_s), 8, u"the hall."_s);
            r.chop(4);
            return r + u"BEGINNING.\n"_s;
        }) << true;
        QTest::newRow("surrogate pairs at the edges of changes") << 40 << u"A smile \U0001F600 here.\n\nAnd \U0001F600 there."_s
            << TextEditFunction([](const QString &t) {
                   QString r = t;
                   r.replace(r.indexOf(u"\U0001F600"_s), 2, u"\U0001F603"_s);
                   r.replace(r.lastIndexOf(u"\U0001F600"_s), 2, u"\U0001F603!"_s);
                   r.replace(r.indexOf(u"room 7."_s), 7, u"room \U0001F600."_s);
                   return r;
               }) << true;
    }

    void outsideChangeLooksAsALoadAndReplacesOnlyWhatDiffers()
    {
        QFETCH(int, scenes);
        QFETCH(QString, ending);
        QFETCH(TextEditFunction, change);
        QFETCH(bool, partial);

        Harness h(scriptOf(scenes) + ending, {0, 0});
        h.description.tagRanges = {{5, 4}};
        h.render();
        type(h.view(), u"x"_s);
        h.render();
        QVERIFY(h.editor->canUndo());
        const QString before = h.text();
        const QString after = change(before);
        const qsizetype caret = before.size() - 40;
        h.select(caret, caret + 10);
        h.edits.clear();
        h.selections.clear();

        // Paragraphs that the change leaves alone keep their mark; a load makes every paragraph anew.
        for (QTextBlock block = h.view()->document()->begin(); block.isValid(); block = block.next())
            block.setUserState(7);
        QList<QList<int>> documentChanges;
        QObject::connect(h.view()->document(), &QTextDocument::contentsChange, h.view(),
                         [&](int position, int removed, int added) { documentChanges.append({position, removed, added}); });
        h.description.source = after;
        h.description.tagRanges = {{1, 3}, {after.size() - 5, 4}};
        h.editor->setDescription(h.description);

        QCOMPARE(h.text(), after);
        // The selection moves with its text; where the change left that text alone, it selects it still.
        const TextRange selected = h.editor->selection();
        QVERIFY(selected.location >= 0 && selected.end() <= after.size());
        if (after.endsWith(before.right(40)))
            QCOMPARE(selected, (TextRange{after.size() - 40, 10}));
        QVERIFY(!h.editor->canUndo());
        QVERIFY(!h.editor->canRedo());
        QVERIFY(h.edits.isEmpty());
        QVERIFY(h.selections.isEmpty());
        if (partial) {
            // One change of the document, replacing only the lines that differ: nearly every
            // paragraph is kept.
            QCOMPARE(documentChanges.size(), 1);
            QCOMPARE(documentChanges[0][2] - documentChanges[0][1], int(after.size() - before.size()));
            int kept = 0;
            for (QTextBlock block = h.view()->document()->begin(); block.isValid(); block = block.next())
                kept += block.userState() == 7 ? 1 : 0;
            QVERIFY2(kept >= h.view()->document()->blockCount() * 3 / 4, qPrintable(QString::number(kept)));
        }

        Harness fresh(after, {0, 0});
        fresh.description.tagRanges = h.description.tagRanges;
        fresh.render();
        QTRY_COMPARE(firstDifferentLine(h.view()->document(), fresh.view()->document()), -1);
        QCOMPARE(h.editor->parsed(), fresh.editor->parsed());
        // The highlights are the tags on the page shown, the one near the selection among them.
        QList<TextRange> drawn;
        for (const QTextEdit::ExtraSelection &highlight : h.view()->extraSelections())
            drawn.append({highlight.cursor.selectionStart(), highlight.cursor.selectionEnd() - highlight.cursor.selectionStart()});
        for (const TextRange &range : std::as_const(drawn))
            QVERIFY(h.description.tagRanges.contains(range));
        QVERIFY(drawn.contains(h.description.tagRanges.last()));
        // It edits on as a loaded text does.
        type(h.view(), u"y"_s);
        QCOMPARE(h.edits.size(), 1);
        QCOMPARE(h.editor->history().undoCount(), 1);
    }

    void newSourceFromOutside()
    {
        Harness h(u"He runs.\n\nShe hides."_s, {15, 0});
        type(h.view(), u"x"_s);
        h.edits.clear();
        h.selections.clear();
        h.description.source = u"Short."_s;
        h.editor->setDescription(h.description);
        QCOMPARE(h.editor->loadCount(), 2);
        QCOMPARE(h.text(), u"Short."_s);
        QCOMPARE(h.editor->selection(), (TextRange{6, 0}));
        QVERIFY(!h.editor->canUndo());
        QVERIFY(h.edits.isEmpty());
        QVERIFY(h.selections.isEmpty());
    }

    void selectionReports()
    {
        Harness h(u"@JOHN\nHello."_s, {0, 0});
        QTest::keyClick(h.view(), Qt::Key_Down);
        QCOMPARE(h.selections.size(), 1);
        QCOMPARE(h.selections.last().second, Element::dialogue);
        QTest::keyClick(h.view(), Qt::Key_Up);
        QCOMPARE(h.selections.size(), 2);
        QCOMPARE(h.selections.last(), std::make_pair(TextRange{0, 0}, std::optional<Element>(Element::character)));
        QTest::keyClick(h.view(), Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(h.selections.last(), std::make_pair(TextRange{0, 5}, std::optional<Element>(Element::character)));
        // Typing reports once, after the text was parsed again.
        h.selections.clear();
        h.select(12, 12);
        h.selections.clear();
        type(h.view(), u"\n"_s);
        QCOMPARE(h.selections.size(), 1);
        QCOMPARE(h.selections.last().first, (TextRange{14, 0}));
        QCOMPARE(h.selections.last().second, std::nullopt);
    }

    void requestsRunOnce()
    {
        Harness h(u"He runs.\n\nShe hides."_s, {0, 0});
        int jumps = 0;
        h.description.onSelect = [&](TextRange, std::optional<Element>) { ++jumps; };
        const EditorRequest first(EditorCommand::jump({3, 0}));
        h.description.request = first;
        for (int i = 0; i < 3; ++i)
            h.editor->setDescription(h.description);
        QTRY_COMPARE(jumps, 1);
        QTest::qWait(10);
        QCOMPARE(jumps, 1);
        QCOMPARE(h.caret(), 3);

        // Two requests before the queue runs: only the second.
        h.description.request = EditorRequest(EditorCommand::jump({5, 0}));
        h.editor->setDescription(h.description);
        h.description.request = EditorRequest(EditorCommand::jump({7, 0}));
        h.editor->setDescription(h.description);
        QTRY_COMPARE(jumps, 2);
        QTest::qWait(10);
        QCOMPARE(jumps, 2);
        QCOMPARE(h.caret(), 7);

        // A request withdrawn before the queue runs does nothing.
        h.description.request = EditorRequest(EditorCommand::jump({1, 0}));
        h.editor->setDescription(h.description);
        const EditorRequest withdrawn = *h.description.request;
        h.description.request.reset();
        h.editor->setDescription(h.description);
        QTest::qWait(10);
        QCOMPARE(jumps, 2);
        // Given again after that, it is carried out again.
        h.description.request = withdrawn;
        h.editor->setDescription(h.description);
        QTRY_COMPARE(jumps, 3);
        QCOMPARE(h.caret(), 1);

        // Not carried out by an editor that is not shown.
        h.editor->hide();
        h.description.request = EditorRequest(EditorCommand::jump({9, 0}));
        h.editor->setDescription(h.description);
        QTest::qWait(10);
        QCOMPARE(h.caret(), 1);
    }

    void jumpAndFind()
    {
        Harness h(u"He runs.\n\n@JOHN"_s, {2, 3});
        h.editor->perform(EditorCommand::jump({999, 4}));
        QCOMPARE(h.editor->selection(), (TextRange{15, 0}));
        QCOMPARE(h.selections.last(), std::make_pair(TextRange{15, 0}, std::optional<Element>(Element::character)));

        h.select(2, 5);
        const qsizetype reports = h.selections.size();
        h.editor->perform(EditorCommand::find({11, 5}));  // one unit past the end
        QVERIFY(h.view()->extraSelections().isEmpty());
        h.editor->perform(EditorCommand::find({11, 4}));  // ends exactly at the end
        QCOMPARE(h.view()->extraSelections().size(), 1);
        QCOMPARE(h.view()->extraSelections().first().cursor.selectedText(), u"JOHN"_s);
        QCOMPARE(h.editor->selection(), (TextRange{2, 3}));
        QCOMPARE(h.selections.size(), reports);
        QTRY_VERIFY(h.view()->extraSelections().isEmpty());  // the indicator fades

        // A found range far down the script is scrolled into view; the caret stays where it was.
        Harness longer(u"Rain.\n\n"_s.repeated(300) + u"The gun."_s, {0, 0});
        const qsizetype gun = longer.text().indexOf(u"gun"_s);
        longer.editor->perform(EditorCommand::find({gun, 3}));
        QVERIFY(longer.view()->verticalScrollBar()->value() > 0);
        QTextCursor found(longer.view()->document());
        found.setPosition(int(gun));
        QVERIFY(longer.view()->viewport()->rect().contains(longer.view()->cursorRect(found)));
        QCOMPARE(longer.editor->selection(), (TextRange{0, 0}));
    }

    void tagHighlights()
    {
        Harness h(u"He takes the gun."_s);
        h.render([](ScriptEditor::Description &d) {
            d.tagRanges = {{13, 3}, {0, 0}, {15, 3}, {-1, 2}, {3, 5}};
        });
        const QList<QTextEdit::ExtraSelection> drawn = h.view()->extraSelections();
        QCOMPARE(drawn.size(), 2);
        QCOMPARE(drawn[0].cursor.selectedText(), u"gun"_s);
        QCOMPARE(drawn[0].format.background().color(), ScriptEditing::tagHighlight());
        QCOMPARE(drawn[1].cursor.selectedText(), u"takes"_s);
        QVERIFY(!h.editor->canUndo());
        h.render([](ScriptEditor::Description &d) { d.tagRanges.clear(); });
        QVERIFY(h.view()->extraSelections().isEmpty());
    }

    // A long script's tags: those on and around the page shown are highlighted, the others once
    // the page comes to them, by keys or by the wheel.
    void tagHighlightsFollowThePage()
    {
        const QString text = u"INT. HOUSE - DAY\n\nThe lamp glows.\n\n"_s.repeated(600);
        Harness h(text, {0, 0});
        const TextRange first{text.indexOf(u"lamp"_s), 4};
        const TextRange last{text.lastIndexOf(u"lamp"_s), 4};
        h.render([&](ScriptEditor::Description &d) { d.tagRanges = {last, first}; });
        const auto highlighted = [&h](TextRange range) {
            const QList<QTextEdit::ExtraSelection> drawn = h.view()->extraSelections();
            return std::any_of(drawn.cbegin(), drawn.cend(), [range](const QTextEdit::ExtraSelection &s) {
                return s.cursor.selectionStart() == range.location && s.cursor.selectionEnd() == range.end();
            });
        };
        QVERIFY(highlighted(first));
        QVERIFY(!highlighted(last));
        QTest::keyClick(h.view(), Qt::Key_End, Qt::ControlModifier);
        QTRY_VERIFY(highlighted(last));
        QVERIFY(!highlighted(first));
        // Back to the top by the wheel, over the page.
        const QPoint middle = h.view()->viewport()->rect().center();
        for (int notch = 0; notch < 2000 && h.view()->verticalScrollBar()->value() > 0; ++notch) {
            QWheelEvent wheel(middle, h.view()->viewport()->mapToGlobal(middle), {}, {0, 1200}, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(h.view()->viewport(), &wheel);
        }
        QCOMPARE(h.view()->verticalScrollBar()->value(), 0);
        QVERIFY(highlighted(first));
        // A hidden view keeps every tag, ready for any page.
        h.editor->hide();
        h.render([&](ScriptEditor::Description &d) { d.tagRanges = {first, last}; });
        QVERIFY(highlighted(first) && highlighted(last));
    }

    void selectionFollowsTheAppearance()
    {
        Harness h(u"He runs."_s, {0, 3});
        for (ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
            h.editor->setPalette(Palette::widgetPalette(scheme));
            const QPalette drawn = h.view()->palette();
            QCOMPARE(drawn.color(QPalette::Highlight), ScriptEditing::selectionBackground(scheme == ColorScheme::dark));
            QCOMPARE(drawn.color(QPalette::HighlightedText), ScriptEditing::ink());
            QCOMPARE(drawn.color(QPalette::Base), ScriptEditing::paper());
        }
        QCOMPARE(ScriptEditing::selectionBackground(true), QColor::fromRgbF(0.90f, 0.77f, 0.55f));
    }

    // Mend: on the dark appearance the editor's own scroll bar, under the page's white, drew its
    // handle a shade off its track, where the sidebar's bar shows a lighter handle.
    void scrollBarHandleStandsOffItsTrackInBothAppearances()
    {
        ApplicationStyle style;
        Harness h(scriptOf(200));
        // The bar in its place, in the palette the editor gives it; the application's style is
        // set on the bar alone, as a widget's style does not pass to its children.
        QScrollBar *bar = h.view()->verticalScrollBar();
        bar->setStyle(&style);
        QTRY_VERIFY(bar->isVisible() && bar->maximum() > 10 * bar->pageStep());
        const auto contrast = [&](ColorScheme scheme) {
            h.editor->setPalette(Palette::widgetPalette(scheme));
            const QImage image = bar->grab().toImage();
            // The handle at the top, the empty track near the bottom.
            const QColor handle = image.pixelColor(image.width() / 2, image.width() + 12);
            const QColor track = image.pixelColor(image.width() / 2, image.height() - image.width() - 12);
            return std::abs(handle.red() - track.red()) + std::abs(handle.green() - track.green())
                + std::abs(handle.blue() - track.blue());
        };
        const int light = contrast(ColorScheme::light);
        const int dark = contrast(ColorScheme::dark);
        QVERIFY2(light > 20, qPrintable(QString::number(light)));
        QVERIFY2(dark > 20, qPrintable(u"dark %1, light %2"_s.arg(dark).arg(light)));
    }

    void emptyScript()
    {
        Harness h{QString()};
        QCOMPARE(h.editor->parsed().size(), 1);
        type(h.view(), u"INT. HOUSE"_s);
        QCOMPARE(h.editor->parsed().first().element, Element::scene);
        QVERIFY(isBold(QTextCursor(h.block(0)).blockCharFormat().font()));
    }
};

QTEST_MAIN(TestScriptEditor)
#include "tst_scripteditor.moc"
