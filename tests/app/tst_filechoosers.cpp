// Where the open, save, folder and picture choosers start, and that they remember the user's choice.
#include "app/dialogfilechooser.h"
#include "app/dialogsavechooser.h"
#include "library/chooserfolder.h"
#include "storyboard/imagefilechooser.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Answers the next file dialog once it is open: `answer` gets it, looks at it and accepts or rejects.
// On a loaded machine the dialog may not take the answer at once (its folder still being read, or a
// note over it), so the answer is given again until that dialog closes; after 20 s it is rejected,
// so that the test fails instead of waiting forever.
void answerNextDialog(std::function<void(QFileDialog *)> answer)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    struct Progress {
        QPointer<QFileDialog> dialog;
        QElapsedTimer sinceOpen;
        QElapsedTimer sinceAnswer;
    };
    auto progress = std::make_shared<Progress>();
    const auto finish = [timer] {
        timer->stop();
        timer->deleteLater();
    };
    QObject::connect(timer, &QTimer::timeout, timer, [progress, finish, answer = std::move(answer)] {
        QWidget *modal = QApplication::activeModalWidget();
        if (progress->sinceOpen.isValid()) {
            if (!progress->dialog || !progress->dialog->isVisible())
                return finish();
            if (auto *note = qobject_cast<QMessageBox *>(modal))
                return note->reject();
            if (progress->sinceOpen.hasExpired(20000)) {
                progress->dialog->reject();
                return finish();
            }
            if (modal == progress->dialog && progress->sinceAnswer.hasExpired(250)) {
                progress->sinceAnswer.start();
                answer(progress->dialog);
            }
            return;
        }
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog || !dialog->isVisible())
            return;
        progress->dialog = dialog;
        progress->sinceOpen.start();
        progress->sinceAnswer.start();
        answer(dialog);
    });
    timer->start();
}

// Puts a file's path into the dialog's name field. selectFile() leaves the field alone while it
// has the keyboard, which a dialog may or may not have yet when the answer comes.
void chooseInDialog(QFileDialog *dialog, const QString &file)
{
    dialog->selectFile(file);
    if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        name->setText(file);
}

} // namespace

class TestFileChoosers : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    std::unique_ptr<QSettings> m_settings;

    QString path(const QString &relative) const { return m_root.filePath(relative); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // A home of our own with no user-dirs file, so Documents is "Documents" in it; the process
        // runs from a folder of its own that no chooser may start in.
        for (const QString &folder : {u"home"_s, u"config"_s, u"started here"_s, u"scripts"_s, u"exports"_s})
            QVERIFY(QDir().mkpath(path(folder)));
        qputenv("HOME", QFile::encodeName(path(u"home"_s)));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(u"config"_s)));
        QVERIFY(QDir::setCurrent(path(u"started here"_s)));
    }

    void init()
    {
        m_settings.reset();  // written back as it goes, so before its file is removed
        QFile::remove(path(u"settings.ini"_s));
        m_settings = std::make_unique<QSettings>(path(u"settings.ini"_s), QSettings::IniFormat);
        QDir(path(u"home/Documents"_s)).removeRecursively();
    }

    void startFolder_data()
    {
        QTest::addColumn<bool>("documents");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("start");
        QTest::newRow("nothing chosen yet") << true << QString() << u"home/Documents"_s;
        QTest::newRow("nothing chosen, no Documents") << false << QString() << u"home"_s;
        QTest::newRow("last chosen folder") << true << u"scripts"_s << u"scripts"_s;
        QTest::newRow("last chosen folder since deleted") << true << u"gone"_s << u"home/Documents"_s;
        QTest::newRow("a relative path") << true << u"relative"_s << u"home/Documents"_s;
    }
    void startFolder()
    {
        QFETCH(bool, documents);
        QFETCH(QString, stored);
        QFETCH(QString, start);
        if (documents)
            QVERIFY(QDir().mkpath(path(u"home/Documents"_s)));
        if (stored == u"relative")
            m_settings->setValue(ChooserFolder::key, u"scripts"_s);
        else if (!stored.isEmpty())
            m_settings->setValue(ChooserFolder::key, path(stored));
        QCOMPARE(ChooserFolder::start(*m_settings), QDir::cleanPath(path(start)));
    }

    // Each chooser opens where the user last chose, else in Documents, and remembers a new choice
    // in the settings it was given, for the next run; a cancelled chooser remembers nothing. Qt's
    // own dialog opens wide enough for its sidebar and columns.
    void choosersStartWhereTheUserLastChose_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("import") << u"import"_s;
        QTest::newRow("export file") << u"save"_s;
        QTest::newRow("export folder") << u"folder"_s;
        QTest::newRow("picture") << u"picture"_s;
    }
    void choosersStartWhereTheUserLastChose()
    {
        QFETCH(QString, kind);
        QVERIFY(QDir().mkpath(path(u"home/Documents"_s)));
        QFile script(path(u"scripts/pilot.fountain"_s));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.close();
        QWidget window;
        DialogFileChooser files(&window, m_settings.get());
        DialogSaveChooser saves(&window, m_settings.get());
        ImageFileChooser pictures(&window, *m_settings);
        const auto choose = [&] {
            if (kind == u"import")
                return files.chooseFileToOpen(u"Import"_s, {u"fountain"_s});
            if (kind == u"save")
                return saves.chooseSaveFile({u"Export"_s, u"pilot.pdf"_s, QString(), u"pdf"_s});
            if (kind == u"folder")
                return saves.chooseFolder({u"Day Prep"_s, u"Choose"_s});
            return pictures.choosePicture(u"Picture"_s, {u"Anything (*)"_s});
        };
        const QString chosenFolder = path(kind == u"folder" ? u"exports"_s : u"scripts"_s);
        const QString chosen = kind == u"folder" ? chosenFolder : chosenFolder + u"/pilot."_s + (kind == u"save" ? u"pdf"_s : u"fountain"_s);

        QString shown;
        int shownWidth = 0;
        answerNextDialog([&](QFileDialog *dialog) {
            shown = dialog->directory().absolutePath();
            shownWidth = dialog->width();
            dialog->reject();
        });
        QVERIFY(!choose());
        QCOMPARE(shown, path(u"home/Documents"_s));
        QVERIFY2(shownWidth >= 900, qPrintable(QString::number(shownWidth)));
        QVERIFY(!m_settings->contains(ChooserFolder::key));

        answerNextDialog([&](QFileDialog *dialog) {
            if (kind == u"folder")
                dialog->setDirectory(chosenFolder);
            else
                chooseInDialog(dialog, chosen);
            static_cast<QDialog *>(dialog)->accept();
        });
        QCOMPARE(choose().value_or(QString()), chosen);
        QCOMPARE(m_settings->value(ChooserFolder::key).toString(), chosenFolder);

        answerNextDialog([&](QFileDialog *dialog) {
            shown = dialog->directory().absolutePath();
            dialog->reject();
        });
        QVERIFY(!choose());
        QCOMPARE(shown, chosenFolder);
        QVERIFY(shown != QDir::currentPath());
    }
};

QTEST_MAIN(TestFileChoosers)
#include "tst_filechoosers.moc"
