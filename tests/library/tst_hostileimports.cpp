#include "helpers_fifo.h"
#include "helpers_library.h"

#include "library/library.h"
#include "model/breakdowncatalog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

using namespace LibraryTest;

namespace {

QString hostile(const QString &name)
{
    return QStringLiteral(INKWARDEN_TEST_FIXTURES "/hostile/") + name;
}

} // namespace

// Files that would read as garbage, overflow or take the machine: each is refused through the
// real import path with a message, and nothing is added.
class TestHostileImports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refused_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("size"); // a file of this many bytes (sparse) when the bytes are empty
        QTest::addColumn<QString>("message");
        QTest::newRow("UTF-16 without a byte-order mark")
            << "nobom.fountain" << readFile(hostile(QStringLiteral("utf16le-nobom.fountain"))) << qint64(0)
            << "neither UTF-8 nor UTF-16 with a byte-order mark";
        QTest::newRow("NUL inside UTF-8 text") << "nul.txt" << QByteArray("INT. HALL - DAY\n\0\0Dust.\n", 24)
                                               << qint64(0) << "neither UTF-8 nor UTF-16";
        QTest::newRow("NUL inside UTF-16 text")
            << "nul16.txt" << QByteArray("\xFF\xFEH\0\0\0i\0", 8) << qint64(0) << "neither UTF-8 nor UTF-16";
        QTest::newRow("shoot day date beyond any calendar")
            << "date.inkwarden" << readFile(hostile(QStringLiteral("ubsan-date-overflow.inkwarden"))) << qint64(0)
            << "\"date\"";
        QTest::newRow("text file far larger than any screenplay")
            << "huge.txt" << QByteArray() << qint64(200) * 1024 * 1024 << "far larger than any screenplay";
        QTest::newRow("FDX file far larger than any screenplay")
            << "huge.fdx" << QByteArray() << qint64(60) * 1024 * 1024 << "far larger than any screenplay";
    }

    void refused()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, size);
        QFETCH(QString, message);
        QTemporaryDir home;
        QTemporaryDir files;
        const QString path = files.filePath(fileName);
        writeFile(path, bytes);
        if (size > 0)
            QVERIFY(QFile(path).resize(size));
        Library library(home.path());
        auto chooser = std::make_shared<FakeChooser>();
        chooser->answer = path;
        library.setFileChooser(chooser);

        QElapsedTimer timer;
        timer.start();
        QVERIFY(!library.importDraft());
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
        QVERIFY(library.error().has_value());
        QVERIFY2(library.error()->contains(message), qPrintable(*library.error()));
        QCOMPARE(library.drafts().size(), 1);
    }

    // A pipe would hold the window until something wrote to it, and a device or a folder is no
    // screenplay: each is refused at once, before anything is read.
    void notRegularFilesAreRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("kind"); // "pipe", "folder", or the target of a link
        QTest::addColumn<QString>("message");
        QTest::newRow("pipe named as Fountain") << "script.fountain" << "pipe" << "it is a pipe, not a file";
        QTest::newRow("pipe named as FDX") << "script.fdx" << "pipe" << "it is a pipe, not a file";
        QTest::newRow("pipe named as a project") << "script.inkwarden" << "pipe" << "it is a pipe, not a file";
        QTest::newRow("link to /dev/zero") << "zero.fountain" << "/dev/zero" << "it is a device, not a file";
        QTest::newRow("link to /dev/null") << "null.txt" << "/dev/null" << "it is a device, not a file";
        QTest::newRow("folder") << "drafts.fountain" << "folder" << "it is a folder, not a file";
    }
    void notRegularFilesAreRefusedAtOnce()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir home;
        QTemporaryDir files;
        const QString path = files.filePath(fileName);
        std::optional<PlantedFifo> fifo;
        if (kind == QLatin1String("pipe")) {
            fifo.emplace(path);
            QVERIFY(fifo->made());
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(path));
        } else {
            QVERIFY(QFile::link(kind, path));
        }
        Library library(home.path());
        auto chooser = std::make_shared<FakeChooser>();
        chooser->answer = path;
        library.setFileChooser(chooser);

        QVERIFY(!library.importDraft());
        if (fifo)
            QVERIFY2(!fifo->heldAReader(), "the import waited on the pipe");
        QCOMPARE(library.error(),
                 std::optional<QString>(QStringLiteral("The file \u201c%1\u201d could not be opened: %2.").arg(fileName, message)));
        QCOMPARE(library.drafts().size(), 1);
    }

    // Values a calendar or a text cannot hold fail decoding, and the message names the key.
    void outOfRangeValuesFailDecoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("key");
        const QByteArray tag = "{\"id\":\"0C3FAA6C-5DDD-4DC6-91E3-C20CD1935CBD\",\"itemID\":\"0C3FAA6C-5DDD-4DC6-91E3-"
                               "C20CD1935CBE\",\"sceneID\":\"0C3FAA6C-5DDD-4DC6-91E3-C20CD1935CBF\",\"excerpt\":\"x\","
                               "\"range\":";
        QTest::newRow("range near the 64-bit maximum") << tag + "[9223372036854775000,10]}" << "range";
        QTest::newRow("range ending past any text") << tag + "[2147483000,1000]}" << "range";
        QTest::newRow("negative location") << tag + "[-5,3]}" << "range";
    }

    void outOfRangeValuesFailDecoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, key);
        QString error;
        QVERIFY(!Json::tryDecode<BreakdownTag>(json, &error));
        QVERIFY2(error.contains(key), qPrintable(error));
    }

    void datesAtTheCalendarsEdges_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<bool>("readable");
        QTest::newRow("2001") << 0.0 << true;
        QTest::newRow("year 1") << -63113904000.0 << true;
        QTest::newRow("before year 1") << -63113904001.0 << false;
        QTest::newRow("year 9999") << 252423993599.0 << true;
        QTest::newRow("year 10000") << 252423993600.0 << false;
        QTest::newRow("past 64-bit milliseconds") << 74444444440000000.0 << false;
        QTest::newRow("most negative") << -1.0e300 << false;
    }

    void datesAtTheCalendarsEdges()
    {
        QFETCH(double, seconds);
        QFETCH(bool, readable);
        QString error;
        const std::optional<QList<Date>> dates =
            Json::tryDecode<QList<Date>>("[" + QByteArray::number(seconds, 'f', 0) + "]", &error);
        QCOMPARE(dates.has_value(), readable);
        if (readable)
            QVERIFY(dates->first().toDateTime().isValid());
        else
            QVERIFY2(error.contains(QLatin1String("years 1 to 9999")), qPrintable(error));
        // Made in code, such a date never converts with an overflow.
        QCOMPARE(Date{seconds}.toDateTime().isValid(), readable);
    }
};

QTEST_GUILESS_MAIN(TestHostileImports)
#include "tst_hostileimports.moc"
