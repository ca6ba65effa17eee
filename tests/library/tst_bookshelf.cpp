#include "library/bookshelf.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

Draft project(const QString &title, const QString &author, std::optional<ProjectFormat> format = {})
{
    Draft draft;
    draft.title = title;
    draft.author = author;
    draft.projectFormat = format;
    return draft;
}

QUuid idEndingIn(quint8 last)
{
    QByteArray bytes = QUuid::createUuid().toRfc4122();
    bytes[15] = char(last);
    return QUuid::fromRfc4122(bytes);
}

QStringList titles(const QList<const Draft *> &drafts)
{
    QStringList result;
    for (const Draft *draft : drafts)
        result << draft->title;
    return result;
}

} // namespace

class TestBookshelf : public QObject {
    Q_OBJECT
private:
    QList<Draft> m_drafts{
        project("Salt Flats", "Marisol Vega", ProjectFormat::movie),
        project("Café Society", "", ProjectFormat::series),
        project("Untitled", "Ángel Ruiz"),
        project("Night Shift", "Dana Okafor", ProjectFormat::movie),
    };

private Q_SLOTS:
    void filter_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("format"); // -1: all scripts
        QTest::addColumn<QStringList>("expected");
        const QStringList all{"Salt Flats", "Café Society", "Untitled", "Night Shift"};
        QTest::newRow("nothing") << "" << -1 << all;
        QTest::newRow("only white space and line ends") << "  \n\t " << -1 << all;
        QTest::newRow("part of an author, lower case, spaced") << "  okafor " << -1
                                                               << QStringList{"Night Shift"};
        QTest::newRow("title without its accent") << "cafe" << -1 << QStringList{"Café Society"};
        QTest::newRow("author without its accent") << "angel" << -1 << QStringList{"Untitled"};
        QTest::newRow("title or author") << "a" << -1 << all;
        QTest::newRow("movies") << "" << int(ProjectFormat::movie)
                                << QStringList{"Salt Flats", "Night Shift"};
        QTest::newRow("series") << "" << int(ProjectFormat::series) << QStringList{"Café Society"};
        QTest::newRow("movies and search") << "salt" << int(ProjectFormat::movie) << QStringList{"Salt Flats"};
        QTest::newRow("no match") << "zebra" << -1 << QStringList{};
        // A project without a stored format shows only under all scripts.
        QTest::newRow("formatless hidden by a format") << "untitled" << int(ProjectFormat::movie)
                                                       << QStringList{};
    }
    void filter()
    {
        QFETCH(QString, search);
        QFETCH(int, format);
        QFETCH(QStringList, expected);
        const auto filter = format < 0 ? std::nullopt : std::optional(ProjectFormat(format));
        QCOMPARE(titles(Bookshelf::visibleDrafts(m_drafts, search, filter)), expected);
    }

    void shelfArithmetic_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("shelfWidth");
        QTest::addColumn<int>("perShelf");
        QTest::newRow("maximum") << 1336.0 << 1240.0 << 5;
        QTest::newRow("wider than the maximum") << 2400.0 << 1240.0 << 5;
        QTest::newRow("minimum window") << 900.0 << 804.0 << 3;
        QTest::newRow("just under four") << 935.0 << 839.0 << 3;
        QTest::newRow("exactly four") << 936.0 << 840.0 << 4;
        QTest::newRow("too narrow for one") << 200.0 << 104.0 << 1;
        QTest::newRow("nothing") << 0.0 << -96.0 << 1;
    }
    void shelfArithmetic()
    {
        QFETCH(double, width);
        QFETCH(double, shelfWidth);
        QFETCH(int, perShelf);
        QCOMPARE(Bookshelf::shelfWidth(width), shelfWidth);
        QCOMPARE(Bookshelf::coversPerShelf(width), perShelf);
    }

    void shelvesFillFromTheLeft()
    {
        using S = Bookshelf::Shelf;
        QCOMPARE(Bookshelf::shelves(12, 5), QList<S>({{0, 5}, {5, 10}, {10, 12}}));
        QCOMPARE(Bookshelf::shelves(10, 5), QList<S>({{0, 5}, {5, 10}}));
        QCOMPARE(Bookshelf::shelves(1, 3), QList<S>({{0, 1}}));
        QCOMPARE(Bookshelf::shelves(0, 3), QList<S>());
        QCOMPARE(Bookshelf::coversPerShelf(qQNaN()), 1);
    }

    void count_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << 0 << "0 screenplays";
        QTest::newRow("one") << 1 << "1 screenplay";
        QTest::newRow("two") << 2 << "2 screenplays";
        QTest::newRow("grouped") << 1204 << "1,204 screenplays";
    }
    void count()
    {
        QFETCH(int, count);
        QFETCH(QString, expected);
        QCOMPARE(Bookshelf::countText(count, QLocale(QLocale::English, QLocale::UnitedStates)), expected);
    }

    void bindingRows_data()
    {
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("row");
        QTest::newRow("0x00") << 0x00 << 0;
        QTest::newRow("0x06") << 0x06 << 0;
        QTest::newRow("0x05") << 0x05 << 5;
        QTest::newRow("0xFF") << 0xFF << 3;
    }
    void bindingRows()
    {
        QFETCH(int, last);
        QFETCH(int, row);
        const QUuid id = idEndingIn(quint8(last));
        QCOMPARE(Bookshelf::bindingRow(id), row);
        QVERIFY(id.toString(QUuid::WithoutBraces).endsWith(QString::asprintf("%02x", last)));
    }

    void bindingColours()
    {
        const auto first = Bookshelf::binding(idEndingIn(0));
        QCOMPARE(first.cover, QColor(0x74, 0x3A, 0x31));
        QCOMPARE(first.edge, QColor(0x48, 0x26, 0x21));
        const auto fourth = Bookshelf::binding(idEndingIn(0xFF));
        QCOMPARE(fourth.cover, QColor(0x65, 0x4D, 0x66));
        QCOMPARE(fourth.edge, QColor(0x3C, 0x29, 0x3F));
    }

    void coverTexts()
    {
        QCOMPARE(Bookshelf::formatLabel(m_drafts[0]), "MOVIE");
        QCOMPARE(Bookshelf::formatLabel(m_drafts[1]), "SERIES");
        QCOMPARE(Bookshelf::formatLabel(m_drafts[2]), "SCREENPLAY");
        QCOMPARE(Bookshelf::accessibilityValue(m_drafts[0]), "Movie, written by Marisol Vega");
        QCOMPARE(Bookshelf::accessibilityValue(m_drafts[1]), "Series");
        QCOMPARE(Bookshelf::accessibilityValue(m_drafts[2]), "Screenplay, written by Ángel Ruiz");
        // The author as stored: a blank one still counts as an author.
        QCOMPARE(Bookshelf::accessibilityValue(project("A", " ")), "Screenplay, written by  ");
    }

    // The title's box on a cover without an author, in the serif titles are set in.
    void coverTitles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        QTest::newRow("short, at full size") << u"Pilot"_s << u"full size"_s;
        QTest::newRow("words, shrunk to fit") << u"The Long Night of the Salt Flats Motel"_s << u"shrunk"_s;
        QTest::newRow("the long one-word title an import gives")
            << u"ebScreenplays-Cyber_Bob_epWinDebateAgainstLincoln"_s << u"four lines"_s;
        QTest::newRow("far too long, cut at the smallest size")
            << u"The Extraordinary and Entirely Unbelievable Misadventures of the Late Professor Bartholomew "
               "Quince and His Reluctant Assistant"_s
            << u"cut"_s;
        QTest::newRow("a line break of its own") << u"Salt\nFlats"_s << u"full size"_s;
        // Mend: ordinary words were broken inside ("The Extraordi / narily Long Vo / yage ...").
        QTest::newRow("ordinary words stay whole")
            << u"The Extraordinarily Long Voyage of the Harbor Lights at Dawn"_s << u"whole words"_s;
        QTest::newRow("a hyphenated name breaks after its hyphen") << u"afterwriting-client"_s << u"whole words"_s;
    }

    // Mend: a long one-word title was cut mid-letter after two lines, with no ellipsis.
    void coverTitles()
    {
        QFETCH(QString, title);
        QFETCH(QString, expected);
        QFont font(u"DejaVu Serif"_s);
        font.setPixelSize(25);
        font.setWeight(QFont::Medium);
        const double width = 129;
        const double height = 146;
        const Bookshelf::CoverTitle shown = Bookshelf::coverTitle(title, font, width, height);

        // Four lines at most, each within the width, the whole between 0.68 of the size and the size.
        QVERIFY(shown.pixelSize <= 25 && shown.pixelSize >= 17);
        font.setPixelSize(shown.pixelSize);
        const QFontMetricsF metrics(font);
        QVERIFY(!shown.lines.isEmpty() && shown.lines.size() <= Bookshelf::coverTitleLines);
        QVERIFY(shown.lines.size() * metrics.lineSpacing() <= height + 0.5);
        for (const QString &line : shown.lines)
            QVERIFY2(metrics.horizontalAdvance(line) <= width + 0.5, qPrintable(line));

        // Every letter shown, in order, or up to an ellipsis that ends the last line.
        const auto letters = [](QString text) {
            text.remove(QRegularExpression(u"\\s"_s));
            return text;
        };
        const QString shownLetters = letters(shown.lines.join(QString()));
        if (shown.elided) {
            QCOMPARE(shown.pixelSize, 17);
            QVERIFY(shown.lines.constLast().endsWith(QChar(0x2026)));
            QVERIFY(letters(title).startsWith(shownLetters.chopped(1)));
        } else {
            QCOMPARE(shownLetters, letters(title));
        }

        if (expected == u"full size"_s) {
            QCOMPARE(shown.pixelSize, 25);
            QVERIFY(!shown.elided);
        } else if (expected == u"shrunk"_s) {
            QVERIFY(shown.pixelSize < 25);
            QVERIFY(!shown.elided);
        } else if (expected == u"whole words"_s) {
            // Each line but a cut last one ends where a line may end: between words, after a hyphen.
            QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, title);
            qsizetype at = 0;
            for (qsizetype k = 0; k < shown.lines.size() - (shown.elided ? 1 : 0); ++k) {
                at = title.indexOf(shown.lines.at(k), at) + shown.lines.at(k).size();
                while (at < title.size() && title.at(at).isSpace())
                    ++at;
                breaks.setPosition(at);
                if (at == title.size() || breaks.isAtBoundary())
                    continue;
                // Inside a word only when that word alone is wider than a line.
                const qsizetype wordEnd = breaks.toNextBoundary();
                breaks.setPosition(at);
                const qsizetype wordStart = breaks.toPreviousBoundary();
                QVERIFY2(metrics.horizontalAdvance(title.mid(wordStart, wordEnd - wordStart).trimmed()) > width,
                         qPrintable(shown.lines.join(u" / "_s)));
            }
        } else if (expected == u"four lines"_s) {
            // Broken inside the word rather than cut after two lines.
            QCOMPARE(shown.lines.size(), Bookshelf::coverTitleLines);
            QVERIFY(shown.pixelSize < 25);
        } else {
            QVERIFY(shown.elided);
            QCOMPARE(shown.lines.size(), Bookshelf::coverTitleLines);
        }
    }
};

// A GUI application: the cover titles are measured in a font.
QTEST_MAIN(TestBookshelf)
#include "tst_bookshelf.moc"
