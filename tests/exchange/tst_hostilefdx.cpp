#include "exchange/fdx.h"
#include "helpers_exchange.h"
#include "model/screenplay.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <sys/resource.h>

using namespace ExchangeTest;

namespace {

QString hostile(const QString &name)
{
    return QStringLiteral(INKWARDEN_TEST_FIXTURES "/hostile/") + name;
}

// The fixture's bytes, decompressed when it is stored compressed.
QByteArray hostileBytes(const QString &name)
{
    if (!name.endsWith(QLatin1String(".gz")))
        return readBytes(hostile(name));
    QProcess gzip;
    gzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), hostile(name)});
    if (!gzip.waitForFinished(20000) || gzip.exitCode() != 0)
        return {};
    return gzip.readAllStandardOutput();
}

// The most memory this process has held so far, in MB.
qint64 peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

QByteArray document(const QByteArray &content)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FinalDraft DocumentType=\"Script\" Version=\"1\">\n<Content>\n"
        + content + "\n</Content>\n</FinalDraft>\n";
}

QByteArray paragraph(const QByteArray &type, const QByteArray &text)
{
    return "<Paragraph Type=\"" + type + "\"><Text>" + text + "</Text></Paragraph>";
}

} // namespace

// Files built to make a trusting reader hang, take gigabytes or lose text: each is read within
// two seconds and a few hundred MB, or refused with a message.
class TestHostileFDX : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void boundedOrRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal"); // empty: read

        // Entity names in Latin-1: only the parser's own reading of the file finds the references.
        QTest::newRow("Latin-1 entity name") << hostileBytes(QStringLiteral("fdx-latin1-entity-64KB.fdx.gz"))
                                             << QStringLiteral("entities would expand");
        // Another encoding the parser honours, and a name it reads otherwise than UTF-8 does.
        QByteArray latin = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!DOCTYPE FinalDraft [<!ENTITY \xe9\xe9 \""
            + QByteArray(3000, 'B') + "\">]><FinalDraft><Content><Paragraph><Text>";
        for (int i = 0; i < 2000; ++i)
            latin += "&\xe9\xe9;";
        latin += "</Text></Paragraph></Content></FinalDraft>";
        QTest::newRow("Latin-1 entity, built here") << latin << QStringLiteral("entities would expand");

        // A DTD default on every paragraph: read, the default ignored.
        QTest::newRow("DTD default attribute") << hostileBytes(QStringLiteral("fdx-attlist-default-1.2MB.fdx.gz"))
                                               << QString();

        // Qt compares each attribute with every earlier one of its element.
        QByteArray crowded = "<FinalDraft><Content><Paragraph";
        for (int i = 0; i < 200000; ++i)
            crowded += " a" + QByteArray::number(i) + "=\"\"";
        crowded += "/></Content></FinalDraft>";
        QTest::newRow("200,000 attributes on one element") << crowded << QStringLiteral("attributes");
        QByteArray many = "<FinalDraft><Content>";
        for (int e = 0; e < 600; ++e) {
            many += "<Paragraph";
            for (int i = 0; i < 900; ++i)
                many += " a" + QByteArray::number(i) + "=\"\"";
            many += "/>";
        }
        many += "</Content></FinalDraft>";
        QTest::newRow("900 attributes on each of 600 elements") << many << QStringLiteral("attributes");
    }

    void boundedOrRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        QVERIFY(!bytes.isEmpty());
        QElapsedTimer timer;
        timer.start();
        const FDX::ReadResult result = FDX::read(bytes, QStringLiteral("hostile"));
        const qint64 elapsed = timer.elapsed();
        QVERIFY2(elapsed < 2000, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
        QVERIFY2(peakMegabytes() < 300, qPrintable(QStringLiteral("%1 MB").arg(peakMegabytes())));
        if (refusal.isEmpty()) {
            QVERIFY2(result.draft, qPrintable(result.error));
            QVERIFY(result.draft->source.size() < bytes.size());
        } else {
            QVERIFY(!result.draft);
            QVERIFY2(result.error.contains(refusal), qPrintable(result.error));
        }
    }

    void defaultAttributesAreNotTypes()
    {
        const QByteArray bytes = "<?xml version=\"1.0\"?><!DOCTYPE FinalDraft [<!ATTLIST Paragraph Type CDATA "
                                 "\"Character\">]><FinalDraft><Content>"
            + paragraph("Scene Heading", "INT. HALL - DAY") + "<Paragraph><Text>Dust.</Text></Paragraph>"
            + "</Content></FinalDraft>";
        const FDX::ReadResult result = FDX::read(bytes, QStringLiteral("f"));
        QVERIFY2(result.draft, qPrintable(result.error));
        QCOMPARE(result.draft->source, QStringLiteral("INT. HALL - DAY\n\n!Dust."));
    }

    void dualDialogueOutsideAParagraph()
    {
        const QByteArray bytes = document(paragraph("Scene Heading", "EXT. PIER - DAY") + "<DualDialogue>"
                                          + paragraph("Character", "MARA") + paragraph("Dialogue", "Now!")
                                          + paragraph("Character", "JON") + paragraph("Dialogue", "Not yet!")
                                          + "</DualDialogue>" + paragraph("Action", "They jump."));
        const FDX::ReadResult result = FDX::read(bytes, QStringLiteral("f"));
        QVERIFY2(result.draft, qPrintable(result.error));
        QCOMPARE(result.draft->source, QStringLiteral("EXT. PIER - DAY\n\n@MARA\nNow!\n\n@JON\nNot yet!\n\n!They jump."));
    }

    // Written out and read again, a script keeps every line.
    void exportThenImportKeepsEveryLine_data()
    {
        QTest::addColumn<QByteArray>("fdx");
        QTest::newRow("dialogue starting with an @ line")
            << readBytes(hostile(QStringLiteral("fdx-roundtrip-dialogue-becomes-action.fdx")));
        QTest::newRow("markers alone") << document(paragraph("Action", "Wait.") + paragraph("Dialogue", "!")
                                                   + paragraph("Dialogue", "@") + paragraph("Dialogue", "Yes."));
    }

    void exportThenImportKeepsEveryLine()
    {
        QFETCH(QByteArray, fdx);
        const FDX::ReadResult first = FDX::read(fdx, QStringLiteral("f"));
        QVERIFY2(first.draft, qPrintable(first.error));
        Draft draft = *first.draft;
        draft.importedFDX.reset();
        const FDX::ReadResult again = FDX::read(FDX::write(draft), QStringLiteral("f"));
        QVERIFY2(again.draft, qPrintable(again.error));
        QCOMPARE(again.draft->source, draft.source);
        QCOMPARE(scriptOf(again.draft->source), scriptOf(draft.source));
    }
};

QTEST_GUILESS_MAIN(TestHostileFDX)
#include "tst_hostilefdx.moc"
