#include "library/bookshelf.h"

#include <QtTest>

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
};

QTEST_GUILESS_MAIN(TestBookshelf)
#include "tst_bookshelf.moc"
