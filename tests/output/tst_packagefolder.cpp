/*
 * Checks how PackageFolder builds a named folder and swaps it in for an earlier one of the same
 * name. Each test hands replace a parent folder, a name and a callback that fills the folder it is
 * given and returns an error text or nothing. On success the result carries a path and the old
 * package moves to the trash; on failure it carries an error and the old package stays. The trash
 * is looked up through XDG_DATA_HOME, which is process-wide, so it is set before any test and put
 * back by the one test that changes it.
 */
#include "exchange/packagefolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString readAll(const QString &path)
{
    QFile file(path);
    // A missing file reads as empty text, which the callers' comparisons with non-empty text turn
    // into a failure.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Fills a package with a single a.txt and passes on the outcome of writeFile, so it can serve
// directly as the callback's result. The fixed name lets tests tell packages apart by their text.
std::optional<QString> writeOne(const QString &folder, const QByteArray &text)
{
    return PackageFolder::writeFile(QDir(folder).filePath(QStringLiteral("a.txt")), text);
}

} // namespace

class TestPackageFolder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // A data folder of this test's own, so that its trash is not shared with tests running
        // at the same time.
        QVERIFY(m_data.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
        // Looked up after the variable is set, as the path is derived from it. The check that
        // follows stops the run if the trash would lie outside the temporary folder.
        m_trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
        QVERIFY(m_trash.startsWith(m_data.path()));
    }

    void writesAndReplaces()
    {
        QTemporaryDir parent;
        const auto first = PackageFolder::replace(parent.path(), QStringLiteral("Pack"),
                                                  [](const QString &folder) { return writeOne(folder, "one"); });
        QVERIFY(!first.error);
        QCOMPARE(*first.path, QDir(parent.path()).filePath(QStringLiteral("Pack")));
        QCOMPARE(readAll(*first.path + QStringLiteral("/a.txt")), QStringLiteral("one"));

        const auto second = PackageFolder::replace(parent.path(), QStringLiteral("Pack"),
                                                   [](const QString &folder) { return writeOne(folder, "two"); });
        QVERIFY(!second.error);
        QCOMPARE(readAll(*second.path + QStringLiteral("/a.txt")), QStringLiteral("two"));
        // The earlier package went to the trash, whole.
        QCOMPARE(readAll(m_trash + QStringLiteral("/files/Pack/a.txt")), QStringLiteral("one"));
        // No staging folder is left behind.
        QCOMPARE(QDir(parent.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("Pack")});
    }

    // With no data folder yet (a new account), the trash is made first: the earlier package goes
    // into it, and nothing lands in the working folder.
    void anEarlierPackageGoesToATrashMadeFirst()
    {
        QTemporaryDir home;
        QTemporaryDir working;
        QTemporaryDir parent;
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldData = qgetenv("XDG_DATA_HOME");
        const QString oldWorking = QDir::currentPath();
        // Just a path at this point: neither .local nor share exists under the new home, so the
        // trash has to be made from nothing.
        const QString data = home.filePath(QStringLiteral(".local/share"));
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        // An empty working folder would reveal a path wrongly taken as relative, since its files
        // would land here.
        QVERIFY(QDir::setCurrent(working.path()));
        const auto first = PackageFolder::replace(parent.path(), QStringLiteral("Pack"),
                                                  [](const QString &folder) { return writeOne(folder, "one"); });
        const auto second = PackageFolder::replace(parent.path(), QStringLiteral("Pack"),
                                                   [](const QString &folder) { return writeOne(folder, "two"); });
        // The working folder and variables are put back before the results are checked, because a
        // failed check leaves the function at once and would pass the changed state on to later
        // tests.
        QDir::setCurrent(oldWorking);
        qputenv("HOME", oldHome);
        qputenv("XDG_DATA_HOME", oldData);

        QVERIFY(!first.error);
        QVERIFY2(!second.error, qPrintable(second.error.value_or(QString())));
        QCOMPARE(readAll(parent.path() + QStringLiteral("/Pack/a.txt")), QStringLiteral("two"));
        QCOMPARE(readAll(data + QStringLiteral("/Trash/files/Pack/a.txt")), QStringLiteral("one"));
        // A trashed item has two parts, the data under files and a record under info with the same
        // name; both must be there.
        QVERIFY(QFileInfo::exists(data + QStringLiteral("/Trash/info/Pack.trashinfo")));
        QCOMPARE(QDir(working.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    void failureKeepsTheEarlierPackage()
    {
        QTemporaryDir parent;
        PackageFolder::replace(parent.path(), QStringLiteral("Pack"),
                               [](const QString &folder) { return writeOne(folder, "one"); });
        const auto failed = PackageFolder::replace(parent.path(), QStringLiteral("Pack"), [](const QString &folder) {
            // The callback writes a file and then reports an error, so there is real content to
            // throw away. Its text must come back unchanged as the result's error.
            writeOne(folder, "half");
            return std::optional<QString>(QStringLiteral("broken"));
        });
        QCOMPARE(failed.error, std::optional<QString>(QStringLiteral("broken")));
        QVERIFY(!failed.path);
        QCOMPARE(readAll(parent.path() + QStringLiteral("/Pack/a.txt")), QStringLiteral("one"));
        QCOMPARE(QDir(parent.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("Pack")});
    }

    // A file the disk did not keep whole (cut short after it was written) stops the swap.
    void incompletePackageKeepsTheEarlierOne()
    {
        QTemporaryDir parent;
        PackageFolder::replace(parent.path(), QStringLiteral("Pack"),
                               [](const QString &folder) { return writeOne(folder, "one"); });
        const auto failed = PackageFolder::replace(parent.path(), QStringLiteral("Pack"), [](const QString &folder) {
            const auto written = writeOne(folder, "a longer text");
            // The callback still reports success, but its 13 bytes are cut to 0 behind the back of
            // writeFile. The error must therefore come from a check made after the callback
            // returns.
            QFile(QDir(folder).filePath(QStringLiteral("a.txt"))).resize(0);
            return written;
        });
        QVERIFY(failed.error);
        QVERIFY2(failed.error->contains(QLatin1String("the earlier one was kept")), qPrintable(*failed.error));
        QVERIFY(!failed.path);
        QCOMPARE(readAll(parent.path() + QStringLiteral("/Pack/a.txt")), QStringLiteral("one"));
    }

    void namesMustStayInside()
    {
        QTemporaryDir parent;
        // The name ".." would lead to the folder above the parent. The callback itself succeeds,
        // so the error has to come from the name.
        const auto result = PackageFolder::replace(parent.path(), QStringLiteral(".."),
                                                   [](const QString &) { return std::optional<QString>(); });
        QVERIFY(result.error);
    }

private:
    // Holds the trash for the whole run and is deleted together with the test object.
    QTemporaryDir m_data;
    QString m_trash;
};

// Runs without a GUI application, as these tests deal with files alone.
QTEST_GUILESS_MAIN(TestPackageFolder)
#include "tst_packagefolder.moc"
