/*
 * Tests the two parts that saving rests on: a queue that runs posted jobs one by one on a thread
 * of its own, and file functions that replace an archive or set a copy of it aside. The queue test
 * uses memory alone, and the file tests each work in a temporary folder. The file functions report
 * through optional strings, whose meaning differs: a value is an error from a write, but the new
 * path from a copy.
 */
#include "library/archivefile.h"
#include "library/savequeue.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestSaveQueue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void jobsRunInOrderOnTheNamedThread()
    {
        // Declared outside the queue's scope because the queue's destructor still runs jobs that
        // hold references to these.
        QMutex mutex;
        QList<int> order;
        QStringList threads;
        {
            SaveQueue queue(QStringLiteral("Inkwarden.LibrarySave"));
            for (int i = 0; i < 50; ++i) {
                // The counter is captured by value, since the loop has moved on by the time a job
                // runs.
                queue.post([&, i] {
                    QMutexLocker lock(&mutex);
                    order.append(i);
                    threads.append(QThread::currentThread()->objectName());
                });
            }
            // Waits for everything posted before it.
            int seen = -1;
            queue.runAndWait([&] {
                QMutexLocker lock(&mutex);
                seen = int(order.size());
            });
            QCOMPARE(seen, 50);
            // The sleep keeps this job unfinished while the scope ends, so a destructor that
            // dropped waiting work would leave 50 entries, not 51.
            queue.post([&] {
                QThread::msleep(50);
                QMutexLocker lock(&mutex);
                order.append(50);
            });
        }
        // Leaving scope finished the job still queued.
        QCOMPARE(order.size(), 51);
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(order.at(i), i);
        QCOMPARE(threads.first(), QStringLiteral("Inkwarden.LibrarySave"));
        QCOMPARE(threads.count(QStringLiteral("Inkwarden.LibrarySave")), threads.size());
    }

    void writeAtomicallyCreatesTheFolderAndReplacesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a/b/Library.json"));
        QCOMPARE(ArchiveFile::writeAtomically(path, "first version, rather long"), std::nullopt);
        QCOMPARE(contents(path), QByteArray("first version, rather long"));
        // Six bytes replace twenty-six, so writing over the old file without shortening it would
        // leave a tail behind.
        QCOMPARE(ArchiveFile::writeAtomically(path, "second"), std::nullopt);
        QCOMPARE(contents(path), QByteArray("second"));
        // Also shows that no temporary file stays beside the archive.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("a/b"))).entryList(QDir::Files), QStringList{"Library.json"});
    }

    void writeAtomicallyReportsAFolderThatCannotBeMade()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        // A plain file where a folder is needed stops the folder from being made whatever rights
        // the user has.
        blocker.close();
        const std::optional<QString> failure =
            ArchiveFile::writeAtomically(dir.filePath(QStringLiteral("blocker/Inkwarden/Library.json")), "x");
        QVERIFY(failure.has_value());
        QVERIFY2(failure->contains(QLatin1String("could not be created")), qPrintable(*failure));
    }

    void preserveCopyTakesAFreeNameBesideTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Library.json"));
        // The length is given because the first byte is zero, which would end a C string at once.
        const QByteArray bytes("\x00\xFF{broken", 9);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        const std::optional<QString> first = ArchiveFile::preserveCopy(path);
        QCOMPARE(first, dir.filePath(QStringLiteral("Library (unreadable).json")));
        const std::optional<QString> second = ArchiveFile::preserveCopy(path);
        QCOMPARE(second, dir.filePath(QStringLiteral("Library (unreadable 2).json")));
        QCOMPARE(contents(*first), bytes);
        QCOMPARE(contents(*second), bytes);
        QCOMPARE(contents(path), bytes);
        // Here nullopt means that no copy was made, whereas from writeAtomically() it means
        // success.
        QCOMPARE(ArchiveFile::preserveCopy(dir.filePath(QStringLiteral("missing.json"))), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestSaveQueue)
#include "tst_savequeue.moc"
