/*
 * Checks the string helpers for ordering, trimming, upper-casing and number formatting. The
 * ordering test runs from a table and looks only at the sign of the result. The last test changes
 * the locale of the whole process for a moment, so it collects its results first, restores the
 * state and only then compares.
 */
#include "model/strings.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <cstdio>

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
        // An e followed by a combining acute accent must equal the single precomposed letter.
        QTest::newRow("nfc equal") << QString::fromUtf8("e\u0301") << QString::fromUtf8("\u00E9") << 0;
    }
    void plainOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        const int result = Strings::plainCompare(a, b);
        // Reduces the result to -1, 0 or 1, so plainCompare may return any number of the right
        // sign.
        QCOMPARE((result > 0) - (result < 0), sign);
    }

    void helpers()
    {
        QCOMPARE(Strings::upper(QString::fromUtf8("straße")), QStringLiteral("STRASSE"));
        QCOMPARE(Strings::nilIfEmpty(QStringLiteral(" \n\t ")), std::nullopt);
        QCOMPARE(Strings::nilIfEmpty(QStringLiteral("  Wren\n")), std::optional<QString>(QStringLiteral("Wren")));
        // 0.125 and 2.5 are exact in binary, so both are true ties, and they go to the even digit:
        // 0.12 and 2.
        QCOMPARE(Strings::fixed(0.125, 2), QStringLiteral("0.12"));
        QCOMPARE(Strings::fixed(2.5, 0), QStringLiteral("2"));
        // Digit runs compare by value, so 2 comes before 10; compared character by character, "10"
        // would come first.
        QVERIFY(Strings::localizedStandardLess(QStringLiteral("Day 2"), QStringLiteral("day 10")));
        QVERIFY(Strings::caseInsensitiveEquals(QStringLiteral("Wren"), QStringLiteral("WREN")));
    }

    // Texts for files and fixed messages read the same whatever the user's numeric locale.
    void fixedIgnoresTheNumericLocale()
    {
        QTemporaryDir locales;
        QVERIFY(locales.isValid());
        // A German locale of this test's own, so that it need not be installed.
        const int built = QProcess::execute(QStringLiteral("localedef"),
                                            {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                                             QStringLiteral("UTF-8"), locales.filePath(QStringLiteral("de_DE.UTF-8"))});
        // Tells the C library where to find the locale just built, so it must be set before
        // setlocale.
        qputenv("LOCPATH", QFile::encodeName(locales.path()));
        // QProcess::execute returns a negative number when the program cannot be started, so a
        // missing localedef also leads to the skip.
        const bool german = built == 0 && std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
        if (!german) {
            qunsetenv("LOCPATH");
            QSKIP("No German locale can be built here.");
        }
        char probe[16];
        // Plain snprintf follows the numeric locale. Its comma shows that the German locale was
        // active while the helper ran.
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
        const QString fromC = QString::fromLatin1(probe);
        const QString pages = Strings::fixed(13 / 8.0, 1);
        const QString tie = Strings::fixed(0.125, 2);
        // Restored before the comparisons, because a failing QCOMPARE leaves the slot at once and
        // later code would keep the German locale.
        std::setlocale(LC_NUMERIC, "C");
        qunsetenv("LOCPATH");
        QCOMPARE(fromC, QStringLiteral("1,5")); // the locale is in force
        QCOMPARE(pages, QStringLiteral("1.6"));
        QCOMPARE(tie, QStringLiteral("0.12"));
    }
};

QTEST_GUILESS_MAIN(TestStrings)
#include "tst_strings.moc"
