/*
 * Compares the script editor's own document layout with the text system's general one, which
 * serves as the measure for line positions, document size, hit tests and painted pixels. Editor
 * builds a real ScriptEditor over a text, reference() clones its document under the general
 * layout, and difference() walks both side by side and describes the first mismatch. The layout
 * may start with estimates and finish while the event loop is idle, so tests wait for
 * isComplete(), call layoutAll() or ask for a paragraph's rectangle before they rely on final
 * positions. Other tests cover partial repaints, a caret that must stay still, and how much text
 * is asked for marks.
 */
#include "studio/editor/scriptdocumentlayout.h"
#include "studio/editor/scripteditor.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextFrame>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Gives a null string when the file can't be opened, so a caller has to check for that itself;
// placesLinesAsTheTextSystemDoes and estimatesGiveWayToTheLayout do.
QString fixture(const QString &name)
{
    QFile file(QStringLiteral(INKWARDEN_TEST_FIXTURES "/third-party/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Every element, a marker, a wrapped dialogue and a right-aligned transition.
const QString sample = u"INT. KITCHEN - NIGHT\n\nRain hammers the windows while MARGARET sorts the letters at the table, "
                       "one pile for each of her sons.\n\nMARGARET\n(without looking up)\nYou said you would be home "
                       "by six. It is nearly nine and the soup has gone cold twice, and I am not warming it again.\n\n"
                       "!LOUD THUNDER\n\n@mcCLANE\nYippee.\n\n> THE END <\n\nCUT TO:\n\n.FLASHBACK\n"_s;

// Owns a shown editor for the length of one test. The document and layout pointers it hands out
// belong to that editor and die with it.
struct Editor {
    std::unique_ptr<ScriptEditor> editor;

    explicit Editor(const QString &text, double fontSize = 13, double width = 432)
    {
        ScriptEditor::Description description;
        description.source = text;
        description.fontSize = fontSize;
        description.contentWidth = width;
        editor = std::make_unique<ScriptEditor>(description);
        // The window is 140 wider than the text column: the default width of 432 gives 572 by 600,
        // the size aCaretFarDownStaysWhereItIsShown sets by hand.
        editor->resize(int(width) + 140, 600);
        editor->show();
    }

    QTextDocument *document() const { return editor->textView()->document(); }
    // The cast gives null if the document carries another layout class, and the tests use the
    // result unchecked, so such a change would show as a crash.
    ScriptDocumentLayout *layout() const { return qobject_cast<ScriptDocumentLayout *>(document()->documentLayout()); }
};

// A copy of the document laid out by the text system's general layout.
std::unique_ptr<QTextDocument> reference(const QTextDocument *document)
{
    // The clone is a snapshot: later edits to the editor's document don't reach it, so a test that
    // changes the text or the page width needs a new reference. The settings below all bear on
    // where lines fall and are given to the copy explicitly.
    std::unique_ptr<QTextDocument> copy(document->clone());
    copy->setDefaultFont(document->defaultFont());
    copy->setDefaultTextOption(document->defaultTextOption());
    copy->setDocumentMargin(document->documentMargin());
    // Set after the margin, because setDocumentMargin() writes into the root frame's format; in
    // this order the editor's own frame format has the last word.
    copy->rootFrame()->setFrameFormat(document->rootFrame()->frameFormat());
    copy->setPageSize(document->pageSize());
    return copy;
}

// The first place where the two layouts put a paragraph or a line differently, or nothing.
QString difference(QTextDocument *ours, QTextDocument *theirs)
{
    // Equal counts are what let the loop below step both documents together while testing only x
    // for validity.
    if (ours->blockCount() != theirs->blockCount())
        return u"%1 paragraphs against %2"_s.arg(ours->blockCount()).arg(theirs->blockCount());
    QAbstractTextDocumentLayout *a = ours->documentLayout();
    QAbstractTextDocumentLayout *b = theirs->documentLayout();
    for (QTextBlock x = ours->begin(), y = theirs->begin(); x.isValid(); x = x.next(), y = y.next()) {
        // The rectangles are asked for before the line counts, since asking is what lays out a
        // paragraph that was only estimated. Height isn't compared here: it shows in the top of
        // the next paragraph, or in the document size for the last one.
        const QPointF p = a->blockBoundingRect(x).topLeft();
        const QPointF q = b->blockBoundingRect(y).topLeft();
        const QString where = u"paragraph %1 \"%2\": "_s.arg(x.blockNumber()).arg(x.text().left(20));
        if (p != q)
            return where + u"at (%1, %2) against (%3, %4)"_s.arg(p.x()).arg(p.y()).arg(q.x()).arg(q.y());
        if (x.layout()->lineCount() != y.layout()->lineCount())
            return where + u"%1 lines against %2"_s.arg(x.layout()->lineCount()).arg(y.layout()->lineCount());
        for (int i = 0; i < x.layout()->lineCount(); ++i) {
            const QTextLine l = x.layout()->lineAt(i);
            const QTextLine m = y.layout()->lineAt(i);
            // A line's position and text start are relative to its own paragraph, so with the
            // paragraph corners already found equal this compares places in the document as well.
            if (l.position() != m.position() || l.textStart() != m.textStart() || l.textLength() != m.textLength())
                return where + u"line %1 at (%2, %3) from %4 against (%5, %6) from %7"_s.arg(i)
                                   .arg(l.x()).arg(l.y()).arg(l.textStart())
                                   .arg(m.x()).arg(m.y()).arg(m.textStart());
        }
    }
    if (a->documentSize() != b->documentSize())
        return u"document %1 high against %2"_s.arg(a->documentSize().height()).arg(b->documentSize().height());
    return {};
}

// Draws the area into an image of its own size, on white, with a caret and one selection. The
// selection's cursor must belong to the document that the layout lays out.
QImage render(QAbstractTextDocumentLayout *layout, const QRectF &area, int caret, const QTextCursor &selection)
{
    QImage image(area.size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Moves the area's corner to the image's corner: for an area starting at y 120, the document's
    // y 120 lands on image row 0. The clip below stays in document coordinates.
    painter.translate(-area.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.cursorPosition = caret;
    context.clip = area;
    QAbstractTextDocumentLayout::Selection selected;
    selected.cursor = selection;
    selected.format.setBackground(Qt::blue);
    selected.format.setForeground(Qt::white);
    context.selections = {selected};
    layout->draw(&painter, context);
    return image;
}

// Paints the clip's part of the document over what the image holds, as a partial repaint does.
void repaint(QImage &image, QAbstractTextDocumentLayout *layout, const QRectF &clip, int caret)
{
    QPainter painter(&image);
    // Keeps pixels outside the clip as they were even if the layout draws past it. There is no
    // translation here, so image and document coordinates are the same.
    painter.setClipRect(clip);
    painter.fillRect(clip, Qt::white);
    QAbstractTextDocumentLayout::PaintContext context;
    context.cursorPosition = caret;
    context.clip = clip;
    layout->draw(&painter, context);
}

} // namespace

// Holds no state between tests: each one builds its own editor, and a slot ending in _data
// supplies the rows for the test of the same name.
class TestScriptDocumentLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void placesLinesAsTheTextSystemDoes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("fontSize");
        QTest::addColumn<double>("width");
        QTest::newRow("sample") << sample << 13.0 << 432.0;
        QTest::newRow("narrow and large") << sample << 18.0 << 250.0;
        QTest::newRow("cyrillic") << fixture(u"afterwriting-cyrillic.fountain"_s) << 13.0 << 432.0;
        QTest::newRow("japanese") << fixture(u"afterwriting-jp.fountain"_s) << 13.0 << 432.0;
        // Long enough that most of it is first estimated and laid out while idle.
        QTest::newRow("long") << fixture(u"scripts/cyber-bob-ep1.fountain"_s).repeated(8) << 13.0 << 432.0;
        // This text is null, just as a fixture that failed to open would be; the test tells the
        // two apart by the row's tag.
        QTest::newRow("empty") << QString() << 13.0 << 432.0;
    }
    void placesLinesAsTheTextSystemDoes()
    {
        QFETCH(QString, text);
        QFETCH(double, fontSize);
        QFETCH(double, width);
        // Without this a missing fixture would compare two empty documents and pass.
        QVERIFY(!text.isNull() || QByteArray(QTest::currentDataTag()) == "empty");
        Editor e(text, fontSize, width);
        // Runs the event loop until the idle work is done or the wait times out; a plain check
        // would fail on the long row, whose layout starts out partly estimated.
        QTRY_VERIFY(e.layout()->isComplete());
        const auto theirs = reference(e.document());
        const QString diff = difference(e.document(), theirs.get());
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // Paragraphs that were only estimated still answer for themselves when asked, and the estimate
    // is replaced once the editor is idle.
    void estimatesGiveWayToTheLayout()
    {
        const QString script = fixture(u"scripts/cyber-bob-ep1.fountain"_s);
        QVERIFY(!script.isEmpty());
        Editor e(script.repeated(8));
        ScriptDocumentLayout *layout = e.layout();
        // Checked before the event loop gets to run again, while estimates are still in place; on
        // a text too short to need them the rest would prove nothing.
        QVERIFY(!layout->isComplete());
        const QTextBlock late = e.document()->lastBlock().previous();
        const QRectF rect = layout->blockBoundingRect(late);
        QVERIFY(late.layout()->lineCount() > 0);
        // The expression comes to 20 for the font size of 13, so a paragraph of three lines must
        // be 60 high. An estimate left in the rectangle would disagree with the lines actually
        // laid out.
        QCOMPARE(rect.height(), std::ceil(13.0 * 20 / 13) * late.layout()->lineCount());
        QTRY_VERIFY(layout->isComplete());
        QCOMPARE(layout->documentSize(), reference(e.document())->documentLayout()->documentSize());
    }

    // A setting given again as it was (a view taking the document sets its page width) keeps every
    // paragraph laid out; a new width, or a change of the text, is laid out again.
    void aSettingGivenAgainKeepsTheLayout()
    {
        Editor e(sample.repeated(60));
        ScriptDocumentLayout *layout = e.layout();
        // Finishes the layout at once rather than waiting for idle time, so completeness is known
        // right before each setting is changed.
        layout->layoutAll();
        QVERIFY(layout->isComplete());
        const QSizeF size = layout->documentSize();
        e.document()->setPageSize(e.document()->pageSize());
        QVERIFY(layout->isComplete());
        QCOMPARE(layout->documentSize(), size);

        // A height of -1 leaves the document unpaged, so the width is the only thing that changes
        // how lines wrap.
        e.document()->setPageSize(QSizeF(e.document()->pageSize().width() - 100, -1));
        QVERIFY(!layout->isComplete());
        layout->layoutAll();
        QCOMPARE(layout->documentSize(), reference(e.document())->documentLayout()->documentSize());
        QTextCursor cursor(e.document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(u"\nEXT. ROAD - DAY"_s);
        layout->layoutAll();
        QCOMPARE(layout->documentSize(), reference(e.document())->documentLayout()->documentSize());
    }

    // A script opened at a caret far down shows it, and the lines laid out while idle afterwards,
    // below it, do not move it. Long words wrap early, so the estimates above the caret fall short.
    void aCaretFarDownStaysWhereItIsShown()
    {
        // Each repeat has 17 characters of heading and line ends, 410 of long words and 2 more
        // line ends: 429, or 128,700 for all 300. Half of that is 64,350, exactly 150 repeats, so
        // the caret stands at the start of the 151st heading.
        const QString text = (u"INT. HALL - DAY\n\n"_s + (QString(u'w').repeated(40) + u' ').repeated(10) + u"\n\n"_s).repeated(300);
        ScriptEditor::Description description;
        description.source = text;
        description.initialSelection = TextRange{text.size() / 2, 0};
        ScriptEditor editor(description);
        editor.resize(572, 600);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        auto *layout = qobject_cast<ScriptDocumentLayout *>(editor.textView()->document()->documentLayout());
        // Idle layout must still be pending here, or the caret would have nothing to be moved by
        // and the comparison further down would pass without testing it.
        QVERIFY(!layout->isComplete());
        // This rectangle is in the viewport's coordinates. Finding it equal later means the line
        // stayed put on the screen, even if its place in the document and the scroll value
        // changed.
        const QRect shown = editor.textView()->cursorRect();
        QVERIFY(editor.textView()->viewport()->rect().contains(shown));
        QTRY_VERIFY(layout->isComplete());
        QCOMPARE(editor.textView()->cursorRect(), shown);
        const QTextBlock caret = editor.textView()->textCursor().block();
        const auto theirs = reference(editor.textView()->document());
        // A block belongs to one document, so its counterpart in the copy is found by number.
        QCOMPARE(layout->blockBoundingRect(caret).top(),
                 theirs->documentLayout()->blockBoundingRect(theirs->findBlockByNumber(caret.blockNumber())).top());
    }

    // Random typing, line breaks, deletions and element changes through the editor: after each round the
    // layout equals a whole new layout by the text system.
    void editsKeepEveryParagraphInPlace()
    {
        Editor e(sample.repeated(3));
        QTRY_VERIFY(e.layout()->isComplete());
        QTextEdit *view = e.editor->textView();
        // A fixed seed makes the same edits on every run, so a failing round can be repeated.
        QRandomGenerator random(17);
        for (int round = 0; round < 8; ++round) {
            for (int edit = 0; edit < 25; ++edit) {
                QTextCursor cursor = view->textCursor();
                // characterCount() includes the final paragraph's end, so one less is the last
                // position a cursor can take; bounded(length + 1) then draws from 0 to length.
                const int length = e.document()->characterCount() - 1;
                cursor.setPosition(int(random.bounded(length + 1)));
                // About one edit in four replaces a selection of up to 39 characters, cut off at
                // the document's end: from 490 in a text of 500, a draw of 30 stops at 500.
                if (random.bounded(4) == 0)
                    cursor.setPosition(std::min(length, cursor.position() + int(random.bounded(40))),
                                       QTextCursor::KeepAnchor);
                view->setTextCursor(cursor);
                // Draws 0 to 5, and both 4 and 5 fall to the default, so a single letter is twice
                // as likely as any other edit.
                switch (random.bounded(6)) {
                case 0:
                    QTest::keyClick(view, Qt::Key_Return);
                    break;
                case 1:
                    QTest::keyClick(view, Qt::Key_Backspace);
                    break;
                case 2:
                    QTest::keyClick(view, Qt::Key_Tab);
                    break;
                case 3:
                    // The upper bound is exclusive: 1 to 29 words of five characters, 5 to 145 in
                    // all, so the longer runs make lines wrap anew.
                    QTest::keyClicks(view, u"WORD "_s.repeated(int(random.bounded(1, 30))));
                    break;
                default:
                    QTest::keyClicks(view, u"x"_s);
                    break;
                }
            }
            // No wait for idle time is needed, as difference() asks for every paragraph's
            // rectangle. The copy is made afresh each round because the text has changed.
            const auto theirs = reference(e.document());
            const QString diff = difference(e.document(), theirs.get());
            QVERIFY2(diff.isEmpty(), qPrintable(u"round %1: "_s.arg(round) + diff));
        }
    }

    void hitsTheCharacterUnderThePoint()
    {
        Editor e(sample);
        const auto theirs = reference(e.document());
        QAbstractTextDocumentLayout *ours = e.layout();
        QAbstractTextDocumentLayout *qt = theirs->documentLayout();
        // Across the letters of every line, the same character as the text system's own layout.
        for (QTextBlock block = e.document()->begin(); block.isValid(); block = block.next()) {
            const QRectF rect = ours->blockBoundingRect(block);
            for (int i = 0; i < block.layout()->lineCount(); ++i) {
                const QTextLine line = block.layout()->lineAt(i);
                // The line's y counts from its paragraph's top, so the rectangle's top is added to
                // get a document coordinate, here the middle of the line.
                const qreal y = rect.top() + line.y() + line.height() / 2;
                // Starts left of the page and runs past its right edge, so points beside the text
                // are compared as well as points on letters.
                for (qreal x = -5; x < ours->documentSize().width() + 10; x += 7) {
                    QCOMPARE(ours->hitTest(QPointF(x, y), Qt::FuzzyHit), qt->hitTest(QPointF(x, y), Qt::FuzzyHit));
                    QCOMPARE(ours->hitTest(QPointF(x, y), Qt::ExactHit), qt->hitTest(QPointF(x, y), Qt::ExactHit));
                }
            }
        }
        // In the leading above a line's letters, the column under the point, not the line's start.
        const QTextBlock action = e.document()->findBlockByNumber(2);
        const QRectF rect = ours->blockBoundingRect(action);
        const QTextLine first = action.layout()->lineAt(0);
        // One unit below the paragraph's top, at the x of the caret place before its sixth
        // character, the hit has to be column 5.
        QCOMPARE(ours->hitTest(QPointF(rect.left() + first.cursorToX(5), rect.top() + 1), Qt::FuzzyHit),
                 action.position() + 5);
        // Above and below the text.
        QCOMPARE(ours->hitTest(QPointF(100, -10), Qt::FuzzyHit), 0);
        QCOMPARE(ours->hitTest(QPointF(100, ours->documentSize().height() + 10), Qt::FuzzyHit),
                 e.document()->characterCount() - 1);
        // An exact hit off the text is -1, where the fuzzy one above gives the nearest position.
        QCOMPARE(ours->hitTest(QPointF(100, -10), Qt::ExactHit), -1);
    }

    // After a key, repainting what the layout reported changed (and the caret's new place, which the
    // text control repaints itself) leaves the page as a whole repaint draws it: no trace of the old
    // caret or letters below the line, which reach past its band.
    void repaintsWhatAnEditReached_data()
    {
        // Block numbers from 0, empty lines counted: 0 is the heading, 2 the action that wraps, 5
        // the parenthetical.
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("typed");
        QTest::newRow("letter in a heading") << 0 << u"x"_s;
        QTest::newRow("letter in a parenthetical") << 5 << u"g"_s;
        QTest::newRow("letter in wrapped action") << 2 << u"x"_s;
        QTest::newRow("line break") << 0 << u"\n"_s;
    }
    void repaintsWhatAnEditReached()
    {
        QFETCH(int, line);
        QFETCH(QString, typed);
        Editor e(sample);
        QTextEdit *view = e.editor->textView();
        ScriptDocumentLayout *layout = e.layout();
        QTextCursor cursor(e.document()->findBlockByNumber(line));
        // Twelve characters into the heading is right after "INT. KITCHEN", so the line break row
        // splits it there and pushes everything below it down.
        cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 12);
        view->setTextCursor(cursor);
        const QRectF area(0, 0, 560, 400);
        QImage page(area.size().toSize(), QImage::Format_ARGB32);
        // The page as it stood before the key, old caret included. Whatever the layout then fails
        // to report stays on it and shows up in the final comparison.
        repaint(page, layout, area, cursor.position());

        QList<QRectF> reported;
        connect(layout, &QAbstractTextDocumentLayout::update, this, [&](const QRectF &rect) { reported.append(rect); });
        if (typed == u"\n"_s)
            QTest::keyClick(view, Qt::Key_Return);
        else
            QTest::keyClicks(view, typed);
        const int caret = view->textCursor().position();
        QVERIFY(!reported.isEmpty());
        // The caret's rectangle comes in viewport coordinates, while the reported ones are in the
        // document's; adding the scroll values brings it into line with them.
        reported.append(view->cursorRect().translated(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value()));
        for (const QRectF &rect : std::as_const(reported))
            repaint(page, layout, rect & area, caret);

        QImage whole(area.size().toSize(), QImage::Format_ARGB32);
        repaint(whole, layout, area, caret);
        QVERIFY(page == whole);
    }

    void aLongParagraphIsAskedForTheMarksOfThePartDrawnOnly()
    {
        // A paragraph of 100,000 characters, as pasted without line ends, held in pieces.
        QString text;
        // Adds 35 characters at a time, so it stops at 2,858 sentences, or 100,030 characters.
        while (text.size() < 100'000)
            text += u"She says the word again and waits. "_s;
        Editor e(text);
        QList<std::pair<int, int>> asked;  // in the document's positions
        // The range comes relative to the block, and a long paragraph is held in several blocks,
        // so the block's position is added to make the ranges comparable with each other and with
        // hitTest().
        e.layout()->setMarks([&asked](const QTextBlock &block, int from, int to) {
            asked.append({block.position() + from, block.position() + to});
            return QList<QTextLayout::FormatRange>();
        });
        QImage image(560, 400, QImage::Format_ARGB32);
        // This band lies below the 400 rows of the image, which does no harm: the calls for marks
        // are what is tested, not pixels.
        const QRectF clip(0, 2000, 560, 200);
        repaint(image, e.layout(), clip, -1);
        // Two calls are allowed because the band may lie across the cut between two pieces.
        QVERIFY(!asked.isEmpty() && asked.size() <= 2);
        const int from = asked.first().first;
        const int to = asked.last().second;
        const int top = e.layout()->hitTest(QPointF(100, clip.top()), Qt::FuzzyHit);
        const int bottom = e.layout()->hitTest(QPointF(100, clip.bottom()), Qt::FuzzyHit);
        // The ranges must cover what the band shows, from its top to its bottom, yet stay under
        // 2,000 of the 100,030 characters and not begin at the start of the text.
        QVERIFY2(from > 0 && from <= top && bottom <= to && to - from < 2'000,
                 qPrintable(u"[%1, %2) for [%3, %4]"_s.arg(from).arg(to).arg(top).arg(bottom)));
        // The callback refers to the local list, which is destroyed before the editor because it
        // was declared later; clearing it prevents a late paint from writing to a dead list.
        e.layout()->setMarks({});
    }

    void drawsAsTheTextSystemDoes()
    {
        Editor e(sample);
        const auto theirs = reference(e.document());
        QTextCursor selection(e.document());
        selection.setPosition(30);
        selection.setPosition(260, QTextCursor::KeepAnchor);
        // A cursor is bound to its document, so the copy needs its own with the same range. The
        // caret at 300 lies outside the selection from 30 to 260, so both are drawn apart.
        QTextCursor theirSelection(theirs.get());
        theirSelection.setPosition(30);
        theirSelection.setPosition(260, QTextCursor::KeepAnchor);
        // First the page from its top, then a band from 120 to 210, which tests drawing that
        // starts partway down the document.
        for (const QRectF &area : {QRectF(0, 0, 560, 500), QRectF(0, 120, 560, 90)}) {
            const QImage ours = render(e.layout(), area, 300, selection);
            const QImage qt = render(theirs->documentLayout(), area, 300, theirSelection);
            QVERIFY(ours == qt);
        }
    }
};

QTEST_MAIN(TestScriptDocumentLayout)
#include "tst_scriptdocumentlayout.moc"
