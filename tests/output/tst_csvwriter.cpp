/*
 * Checks the CSV writer and the helpers that turn free text into file names. The CSV tests compare
 * exact bytes, including quotes and line ends. The name tests follow a name through its stages:
 * cleaning into one path component, numbering against names already used, and joining to a
 * directory.
 */
#include "exchange/csv.h"
#include "exchange/safename.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestCsvWriter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fields are quoted even when empty. An apostrophe goes in front when the first character
    // after any blanks is an equals, plus, minus or at sign.
    void cells_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("plain") << QStringLiteral("Wren") << QByteArray("\"Wren\"");
        QTest::newRow("empty") << QString() << QByteArray("\"\"");
        QTest::newRow("formula") << QStringLiteral("=SUM(A1)") << QByteArray("\"'=SUM(A1)\"");
        QTest::newRow("plus") << QStringLiteral("+1") << QByteArray("\"'+1\"");
        QTest::newRow("at") << QStringLiteral("@cmd") << QByteArray("\"'@cmd\"");
        // The apostrophe goes before the blanks, and the blanks are kept.
        QTest::newRow("blanks then minus") << QStringLiteral("  -2") << QByteArray("\"'  -2\"");
        QTest::newRow("tab then formula") << QStringLiteral("\t=1") << QByteArray("\"'\t=1\"");
        // Nothing follows the blanks, so no apostrophe is added.
        QTest::newRow("only blanks") << QStringLiteral("   ") << QByteArray("\"   \"");
        QTest::newRow("quote doubled") << QStringLiteral("say \"hi\"") << QByteArray("\"say \"\"hi\"\"\"");
        QTest::newRow("comma and line end kept") << QStringLiteral("a,b\nc") << QByteArray("\"a,b\nc\"");
        QTest::newRow("minus inside") << QStringLiteral("E-Mail") << QByteArray("\"E-Mail\"");
        QTest::newRow("utf8") << QString::fromUtf8("Caf\u00e9 \u00b7") << QByteArray("\"Caf\xc3\xa9 \xc2\xb7\"");
    }
    void cells()
    {
        QFETCH(QString, cell);
        QFETCH(QByteArray, field);
        QCOMPARE(Csv::write({{cell}}), field + "\r\n");
    }

    void rowsAndLineEnds()
    {
        QCOMPARE(Csv::write({{QStringLiteral("Scene"), QStringLiteral("Heading")}, {QStringLiteral("1"), QString()}}),
                 QByteArray("\"Scene\",\"Heading\"\r\n\"1\",\"\"\r\n"));
        // No rows give no bytes at all, not an empty line.
        QCOMPARE(Csv::write({}), QByteArray());
    }

    void safeComponents_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("component");
        QTest::newRow("plain") << QStringLiteral("WREN") << QStringLiteral("WREN");
        QTest::newRow("slash") << QStringLiteral("AC/DC") << QStringLiteral("AC-DC");
        QTest::newRow("backslash") << QStringLiteral("a\\b") << QStringLiteral("a-b");
        // Slashes become hyphens, giving "..-..-etc", and the leading dots are dropped, which
        // leaves "-..-etc". Dots further in stay.
        QTest::newRow("traversal") << QStringLiteral("../../etc") << QStringLiteral("-..-etc");
        // Nothing remains once the leading dots are gone, so the fallback name is used.
        QTest::newRow("dot dot") << QStringLiteral("..") << QStringLiteral("Untitled");
        QTest::newRow("dot") << QStringLiteral(".") << QStringLiteral("Untitled");
        QTest::newRow("hidden") << QStringLiteral(".profile") << QStringLiteral("profile");
        QTest::newRow("control") << QStringLiteral("A\nB\tC") << QStringLiteral("A B C");
        // The length 3 is passed because fromUtf16 would otherwise stop at the NUL. The NUL
        // becomes a space like the other control characters.
        QTest::newRow("nul") << QString::fromUtf16(u"A\u0000B", 3) << QStringLiteral("A B");
        QTest::newRow("blank") << QStringLiteral("  ") << QStringLiteral("Untitled");
    }
    void safeComponents()
    {
        QFETCH(QString, name);
        QFETCH(QString, component);
        QCOMPARE(SafeName::component(name, QStringLiteral("Untitled")), component);
    }

    void boundedLength()
    {
        // 300 of these letters make 600 bytes, three times the limit of 200, which counts bytes
        // and not characters.
        const QString name = QString(300, QChar(0x00e9));  // two bytes each in UTF-8
        const QString component = SafeName::component(name, QStringLiteral("x"));
        QVERIFY(component.toUtf8().size() <= 200);
        QVERIFY(!component.isEmpty());
        // Each emoji takes four bytes in UTF-8 and two UTF-16 units, so 80 of them make 320 bytes
        // and must be cut. The cut may not fall between the two units of a pair.
        const QString emoji = QString::fromUtf8("\U0001F600").repeated(80);
        const QString cut = SafeName::component(emoji, QStringLiteral("x"));
        QVERIFY(!cut.back().isHighSurrogate());
    }

    void uniqueNames()
    {
        // Carries the names handed out from one call to the next; with a fresh set the numbering
        // would start over.
        QSet<QString> used;
        QCOMPARE(SafeName::unique(QStringLiteral("A/B"), QStringLiteral("pdf"), QStringLiteral("x"), used),
                 QStringLiteral("A-B.pdf"));
        QCOMPARE(SafeName::unique(QStringLiteral("A-B"), QStringLiteral("pdf"), QStringLiteral("x"), used),
                 QStringLiteral("A-B 2.pdf"));
        // Names that differ only in case count as the same, so "a-b" and "a-b 2" are both taken
        // and the number is 3.
        QCOMPARE(SafeName::unique(QStringLiteral("a-b"), QStringLiteral("pdf"), QStringLiteral("x"), used),
                 QStringLiteral("a-b 3.pdf"));
    }

    void staysInside()
    {
        QTemporaryDir dir;
        const auto path = SafeName::inside(dir.path(), QStringLiteral("WREN.pdf"));
        QVERIFY(path);
        QCOMPARE(QFileInfo(*path).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
        // The parent directory, a path leading through it and an empty name all give no path.
        QVERIFY(!SafeName::inside(dir.path(), QStringLiteral("..")));
        QVERIFY(!SafeName::inside(dir.path(), QStringLiteral("../x")));
        QVERIFY(!SafeName::inside(dir.path(), QString()));
    }
};

QTEST_GUILESS_MAIN(TestCsvWriter)
#include "tst_csvwriter.moc"
