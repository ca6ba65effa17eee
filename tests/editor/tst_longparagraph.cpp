// A paragraph of megabytes, pasted from the clipboard with Ctrl+V or loaded as a project's script: the
// text is exactly what was pasted, while the document holds it in pieces that the text system lays
// out one at a time; typing, erasing, selecting, copying and undoing across the pieces act on the
// text as if it were one paragraph.
#include "studio/editor/scriptediting.h"
#include "studio/editor/scripteditor.h"

#include <QApplication>
#include <QClipboard>
#include <QTextBlock>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Sentences to the size, without a line end; with their spaces taken out when asked.
QString paragraph(qsizetype size, bool spaces)
{
    const QString sentence = u"Rain hammers the windows while Margaret sorts letters at the kitchen table. "_s;
    const QString words = spaces ? sentence : QString(sentence).remove(u' ');
    QString text;
    while (text.size() < size)
        text += words;
    text.truncate(size);
    return text;
}

// The editor as the window holds it, each edit kept as the store would get it.
struct Editor {
    QStringList edits;
    std::unique_ptr<ScriptEditor> editor;

    explicit Editor(const QString &text)
    {
        ScriptEditor::Description description;
        description.source = text;
        description.onEdit = [this](const QString &t, const QList<ScriptLine> &, const ScriptAnalysis::KnownEdit &) {
            edits.append(t);
        };
        editor = std::make_unique<ScriptEditor>(description);
        editor->resize(600, 500);
        editor->show();
        view()->setFocus();
    }

    QTextEdit *view() const { return editor->textView(); }
    QTextDocument *document() const { return view()->document(); }
    QString text() const { return editor->text(); }

    // Selects the text positions; `atPieceStart` puts a caret at a cut where the view shows the
    // start of the piece after it, as a click there does.
    void select(qsizetype from, qsizetype to, bool atPieceStart = false)
    {
        QTextCursor cursor(document());
        const qsizetype start = editor->documentPosition(from);
        cursor.setPosition(int(atPieceStart ? start + 1 : start));
        if (to != from)
            cursor.setPosition(int(editor->documentPosition(to)), QTextCursor::KeepAnchor);
        view()->setTextCursor(cursor);
    }
    // The text positions of the paragraph breaks the document adds to the text.
    QList<qsizetype> cuts() const
    {
        QList<qsizetype> found;
        const QString text = this->text();
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            const qsizetype at = editor->textPosition(block.position());
            if (at > 0 && text.at(at - 1) != u'\n')
                found.append(at);
        }
        return found;
    }
    // The longest paragraph of the document.
    int longestBlock() const
    {
        int longest = 0;
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
            longest = std::max(longest, block.length() - 1);
        return longest;
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(view(), key, modifiers);
    }
};

} // namespace

class TestLongParagraph : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pastedMegabytesAreHeldInPiecesAndKeptExactly_data()
    {
        QTest::addColumn<bool>("spaces");
        QTest::newRow("with spaces") << true;
        QTest::newRow("without spaces") << false;
    }
    void pastedMegabytesAreHeldInPiecesAndKeptExactly()
    {
        QFETCH(bool, spaces);
        const QString script = u"INT. HOUSE - DAY\n\nRain falls.\n\nWREN\nHello."_s;
        Editor e(script);
        const QString pasted = paragraph(5'000'000, spaces);
        const qsizetype at = script.indexOf(u"falls"_s);
        e.select(at, at);
        QApplication::clipboard()->setText(pasted);
        e.key(Qt::Key_V, Qt::ControlModifier);
        const QString expected = script.left(at) + pasted + script.mid(at);
        QCOMPARE(e.edits.size(), 1);
        QVERIFY(e.edits.last() == expected);
        QVERIFY(e.text() == expected);
        // In the document: pieces no longer than the bound, the same units, one break for each.
        QVERIFY(e.longestBlock() <= ScriptEditing::Pieces::longest);
        const QList<qsizetype> cuts = e.cuts();
        QVERIFY(cuts.size() >= 5'000'000 / ScriptEditing::Pieces::longest - 1);
        QCOMPARE(e.document()->characterCount() - 1, expected.size() + cuts.size());
        QCOMPARE(e.editor->parsed().size(), Screenplay::lines(expected).size());
        if (spaces) {
            // Cut between words.
            for (const qsizetype cut : cuts)
                QVERIFY(expected.at(cut - 1) == u' ');
        }
        // One step back brings the script back, in as many paragraphs as lines.
        e.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.edits.last(), script);
        QCOMPARE(e.document()->blockCount(), Screenplay::lines(script).size());
        e.key(Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(e.edits.last() == expected);
    }

    // Keys where the view shows a piece's edge act on the text beside it, never on the break alone:
    // a letter typed at a piece's start, Backspace there, Delete at a piece's end, a selection over
    // breaks typed over, copied, cut; and the caret stays where the view showed it.
    void keysAtAPiecesEdgeActOnTheText()
    {
        const QString long1 = paragraph(9'000, true);
        const QString script = u"INT. HOUSE - DAY\n\n"_s + long1 + u"\n\nWREN\nHello."_s;
        Editor e(script);
        QList<qsizetype> cuts = e.cuts();
        QVERIFY(cuts.size() >= 4);
        QString text = script;

        const qsizetype cut = cuts.at(1);
        e.select(cut, cut, true);
        QTest::keyClicks(e.view(), u"X"_s);
        text.insert(cut, u"X"_s);
        QCOMPARE(e.edits.last(), text);
        QCOMPARE(e.editor->selection(), (TextRange{cut + 1, 0}));
        // Shown at the start of its piece, still: one piece down from where the break stands.
        QCOMPARE(e.view()->textCursor().block().position(), int(e.editor->documentPosition(cut) + 1));

        e.select(cut, cut, true);
        e.key(Qt::Key_Backspace);
        text.remove(cut - 1, 1);
        QCOMPARE(e.edits.last(), text);
        QCOMPARE(e.cuts().size(), cuts.size());

        cuts = e.cuts();
        const qsizetype next = cuts.at(2);
        e.select(next, next);
        e.key(Qt::Key_Delete);
        text.remove(next, 1);
        QCOMPARE(e.edits.last(), text);

        // Copied and cut over two breaks: exactly the text.
        cuts = e.cuts();
        const qsizetype from = cuts.at(0) - 10;
        const qsizetype to = cuts.at(2) + 10;
        e.select(from, to);
        e.key(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), text.mid(from, to - from));
        e.key(Qt::Key_X, Qt::ControlModifier);
        text.remove(from, to - from);
        QCOMPARE(e.edits.last(), text);
        QVERIFY(e.longestBlock() <= 2 * ScriptEditing::Pieces::longest);

        // Return in a piece makes two lines of the text; the pieces follow the lines.
        cuts = e.cuts();
        const qsizetype split = cuts.at(0) + 7;
        e.select(split, split);
        e.key(Qt::Key_Return);
        text.insert(split, u"\n"_s);
        QCOMPARE(e.edits.last(), text);
        QCOMPARE(e.editor->parsed().size(), Screenplay::lines(text).size());
        for (const qsizetype c : e.cuts())
            QVERIFY(text.at(c - 1) != u'\n' && text.at(c) != u'\n');

        // Undo, all the way back, gives the script as it was, in pieces as it was.
        while (e.editor->canUndo())
            e.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.edits.last(), script);
        QCOMPARE(e.text(), script);
    }

    // A script whose line is megabytes long, as an import or a project opens it: shown exactly, in
    // pieces; deleting most of the line leaves one paragraph again.
    void aLoadedLongLineIsShownInPieces()
    {
        const QString script = u"INT. HOUSE - DAY\n\n"_s + paragraph(2'000'000, false) + u"\n\nEnd."_s;
        Editor e(script);
        QVERIFY(e.text() == script);
        QVERIFY(e.longestBlock() <= ScriptEditing::Pieces::longest);
        QVERIFY(e.cuts().size() >= 2'000'000 / ScriptEditing::Pieces::longest - 1);
        const qsizetype start = script.indexOf(u"\n\n"_s) + 2;
        const qsizetype end = script.lastIndexOf(u"\n\nEnd."_s);
        e.select(start + 5, end);
        e.key(Qt::Key_Delete);
        QCOMPARE(e.edits.last(), script.left(start + 5) + script.mid(end));
        QCOMPARE(e.cuts(), QList<qsizetype>());
        QCOMPARE(e.document()->blockCount(), Screenplay::lines(e.edits.last()).size());
    }
};

QTEST_MAIN(TestLongParagraph)
#include "tst_longparagraph.moc"
