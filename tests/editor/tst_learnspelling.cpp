// Learn Spelling from a misspelled word's own menu, with the desktop's real dictionary: on a profile
// that has never kept a word the folder of the word list is made and the word kept the first time,
// across a restart; where the list cannot be written the writer is told at once.
#include "library/enchantspellchecker.h"
#include "studio/editor/scripteditor.h"
#include "studio/editor/scriptspelling.h"

#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString script = u"Wren calls Zorblatt at dawn."_s;

// The editor over the script with the real dictionary of this profile, its spelling checked.
struct SpelledEditor {
    std::shared_ptr<EnchantSpellChecker> checker;
    std::unique_ptr<ScriptEditor> editor;

    SpelledEditor()
    {
        checker = EnchantSpellChecker::open({u"en_US"_s});
        if (!checker)
            return;
        ScriptEditor::Description description;
        description.source = script;
        description.spellChecking = true;
        editor = std::make_unique<ScriptEditor>(description);
        editor->setSpellChecker(checker);
        editor->resize(700, 500);
        editor->show();
    }

    TextRange word() const { return {script.indexOf(u"Zorblatt"_s), 8}; }

    // Chooses Learn Spelling in the menu the word itself opens.
    bool learnFromTheWordsMenu()
    {
        ScriptTextView *view = editor->textView();
        QTextCursor cursor(view->document());
        cursor.setPosition(int(word().location + 2));
        std::unique_ptr<QMenu> menu(view->contextMenu(view->cursorRect(cursor).center()));
        for (QAction *action : menu->actions()) {
            if (action->text() == u"Learn Spelling"_s) {
                action->trigger();
                return true;
            }
        }
        return false;
    }

    QMessageBox *alert() const { return editor->findChild<QMessageBox *>(u"learnSpellingAlert"_s); }
};

} // namespace

class TestLearnSpelling : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(m_home.isValid());
        qunsetenv("ENCHANT_CONFIG_DIR");
    }

    void aNewProfileKeepsTheFirstWordLearned()
    {
        const QString config = m_home.filePath(u"fresh/.config"_s);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        SpelledEditor h;
        if (!h.checker)
            QSKIP("no English dictionary is installed");
        QVERIFY(!QFileInfo::exists(config));
        QVERIFY(!h.checker->wordListProblem());
        QTRY_VERIFY(h.editor->spelling().isComplete());
        QCOMPARE(h.editor->spelling().misspellings(), QList<TextRange>{h.word()});

        QVERIFY(h.learnFromTheWordsMenu());
        QTRY_VERIFY(h.editor->spelling().isComplete());
        QCOMPARE(h.editor->spelling().misspellings(), QList<TextRange>());
        h.checker->finishWriting();
        QTest::qWait(100);
        QVERIFY(!h.alert());
        QVERIFY(!h.checker->wordListProblem());
        const QString list = config + u"/enchant/en_US.dic"_s;
        QFile file(list);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("Zorblatt\n"));
        QCOMPARE(QFile::permissions(config + u"/enchant"_s) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());

        // As the next run finds it.
        const std::unique_ptr<EnchantSpellChecker> restarted = EnchantSpellChecker::open({u"en_US"_s});
        QVERIFY(restarted);
        QVERIFY(restarted->isCorrect(u"Zorblatt"_s));
    }

    void aWordListThatCannotBeWrittenIsToldAtOnce()
    {
        // The configuration folder is a link to nowhere: nothing shows a problem until a word is
        // written, and no folder can be made there.
        const QString config = m_home.filePath(u"broken/.config"_s);
        QVERIFY(QDir().mkpath(m_home.filePath(u"broken"_s)));
        QVERIFY(QFile::link(m_home.filePath(u"nowhere"_s), config));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        SpelledEditor h;
        if (!h.checker)
            QSKIP("no English dictionary is installed");
        QVERIFY(!h.checker->wordListProblem());
        QTRY_VERIFY(h.editor->spelling().isComplete());

        QVERIFY(h.learnFromTheWordsMenu());
        QTRY_VERIFY(h.alert() && h.alert()->isVisible());
        QVERIFY2(h.alert()->text().contains(u"\u201cZorblatt\u201d can\u2019t be kept in your personal word list."_s),
                 qPrintable(h.alert()->text()));
        QVERIFY(h.alert()->text().contains(u"can\u2019t be written"_s));
        // Not kept, so flagged again.
        QTRY_VERIFY(h.editor->spelling().isComplete());
        QCOMPARE(h.editor->spelling().misspellings(), QList<TextRange>{h.word()});
        h.alert()->button(QMessageBox::Ok)->click();
        QVERIFY(!QFileInfo::exists(m_home.filePath(u"nowhere"_s)));
    }

private:
    QTemporaryDir m_home;
};

QTEST_MAIN(TestLearnSpelling)
#include "tst_learnspelling.moc"
