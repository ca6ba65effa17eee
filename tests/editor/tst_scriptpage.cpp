/*
 * Runs a page against a store of two callbacks over one local draft: render() pulls the draft in,
 * typing sends text out through editScript, and that callback calls render() again inside the
 * edit. The round trip must not reload the editor, while a text set from outside must reach it. A
 * second test pins the paper width.
 */
#include "studio/editor/scripteditor.h"
#include "studio/scriptpage.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestScriptPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void editsReachTheStoreAndComeBackWithoutReload()
    {
        QTemporaryDir dir;
        QSettings settings(dir.filePath(u"settings.ini"_s), QSettings::IniFormat);
        settings.setValue(u"editor.fontSize"_s, 16.0);
        Draft draft;
        draft.title = u"Rain"_s;
        draft.source = u"INT. HOUSE - DAY\r\n\r\nRain."_s;
        int edits = 0;
        ScriptPage *pagePointer = nullptr;
        ScriptPage::Store store;
        store.draft = [&] { return draft; };
        store.editScript = [&](const QString &source, const QList<ScriptLine> &lines) {
            QCOMPARE(lines, Screenplay::lines(source));
            // Assigned before render() below, which reads the draft again; with the old text still
            // there, the keystroke could be taken for an outside change and overwritten.
            draft.source = source;
            ++edits;
            pagePointer->render();  // the store announces its change at once
        };
        ScriptPage page(store, &settings);
        pagePointer = &page;
        page.resize(900, 600);
        page.show();
        page.render();
        ScriptEditor *editor = page.editor();
        QVERIFY(editor);
        QCOMPARE(editor->description().fontSize, 16.0);
        QCOMPARE(editor->description().contentWidth, 718.0 - 120);
        QCOMPARE(editor->text(), u"INT. HOUSE - DAY\n\nRain."_s);

        QTextCursor cursor = editor->textView()->textCursor();
        cursor.setPosition(int(editor->text().size()));
        editor->textView()->setTextCursor(cursor);
        QTest::keyClicks(editor->textView(), u" Hard"_s);
        // A space and four letters give five reports, one per key. The reported text has the
        // editor's \n, so the draft's \r\n is gone afterwards.
        QCOMPARE(edits, 5);
        QCOMPARE(draft.source, u"INT. HOUSE - DAY\n\nRain. Hard"_s);
        QCOMPARE(editor->loadCount(), 1);
        QVERIFY(editor->canUndo());

        // A change made elsewhere is loaded; another project gets an editor of its own.
        draft.source = u"EXT. PARK - NIGHT"_s;
        page.render();
        QCOMPARE(editor->text(), u"EXT. PARK - NIGHT"_s);
        const QPointer<ScriptEditor> previous(editor);
        draft = Draft();
        draft.source = u"Fog."_s;
        page.render();
        QTRY_VERIFY(previous.isNull());
        QCOMPARE(page.editor()->text(), u"Fog."_s);
    }

    void paperWidth()
    {
        // 1000 is held to 718, 500 loses 58 and gives 442, and 200 is raised to 340, more than the
        // width passed in.
        QCOMPARE(ScriptPage::paperWidth(1000), 718);
        QCOMPARE(ScriptPage::paperWidth(500), 442);
        QCOMPARE(ScriptPage::paperWidth(200), 340);
    }
};

QTEST_MAIN(TestScriptPage)
#include "tst_scriptpage.moc"
