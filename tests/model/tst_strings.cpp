#include "model/strings.h"

#include <QtTest>

class TestStrings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void plainOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("sign");
        QTest::newRow("upper before lower") << "B" << "a" << -1;
        QTest::newRow("prefix first") << "AB" << "ABC" << -1;
        QTest::newRow("equal") << "WREN" << "WREN" << 0;
        // U+FF5E is one UTF-16 unit; U+1F600 is a surrogate pair that sorts after it by scalar value.
        QTest::newRow("scalar not utf16") << QString::fromUtf8("\uFF5E") << QString::fromUtf8("\U0001F600") << -1;
        QTest::newRow("latin-1 by code point") << "Z" << QString::fromUtf8("\u00C9") << -1;
        QTest::newRow("latin-1 lower after") << QString::fromUtf8("\u00E9") << "z" << 1;
        QTest::newRow("nfc equal") << QString::fromUtf8("e\u0301") << QString::fromUtf8("\u00E9") << 0;
    }
    void plainOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        const int result = Strings::plainCompare(a, b);
        QCOMPARE((result > 0) - (result < 0), sign);
    }

    void helpers()
    {
        QCOMPARE(Strings::upper(QString::fromUtf8("straße")), QStringLiteral("STRASSE"));
        QCOMPARE(Strings::nilIfEmpty(QStringLiteral(" \n\t ")), std::nullopt);
        QCOMPARE(Strings::nilIfEmpty(QStringLiteral("  Wren\n")), std::optional<QString>(QStringLiteral("Wren")));
        QCOMPARE(Strings::fixed(0.125, 2), QStringLiteral("0.12"));
        QCOMPARE(Strings::fixed(2.5, 0), QStringLiteral("2"));
        QVERIFY(Strings::localizedStandardLess(QStringLiteral("Day 2"), QStringLiteral("day 10")));
        QVERIFY(Strings::caseInsensitiveEquals(QStringLiteral("Wren"), QStringLiteral("WREN")));
    }
};

QTEST_GUILESS_MAIN(TestStrings)
#include "tst_strings.moc"
