#include "revisions/search.h"

#include <QtTest>

Q_DECLARE_METATYPE(QList<TextRange>)

namespace {
QList<TextRange> ranges(std::initializer_list<std::pair<qsizetype, qsizetype>> pairs)
{
    QList<TextRange> list;
    for (const auto &[location, length] : pairs)
        list.append({location, length});
    return list;
}
} // namespace

namespace QTest {
template <>
char *toString(const QList<TextRange> &list)
{
    QByteArray text;
    for (const TextRange &range : list)
        text += '(' + QByteArray::number(range.location) + ',' + QByteArray::number(range.length) + ')';
    return qstrdup(text.isEmpty() ? "none" : text.constData());
}
} // namespace QTest

class TestScriptSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QList<TextRange>>("expected");

        QTest::newRow("non-overlapping, leftmost first") << "aa" << "aaaa" << false << ranges({{0, 2}, {2, 2}});
        QTest::newRow("odd run leaves the tail") << "aa" << "aaa" << true << ranges({{0, 2}});
        QTest::newRow("empty query") << "" << "anything" << false << ranges({});
        QTest::newRow("query longer than text") << "wren walks" << "wren" << false << ranges({});
        QTest::newRow("lower finds upper") << "wren" << "WREN runs. Wren stops." << false
                                           << ranges({{0, 4}, {11, 4}});
        QTest::newRow("match case is literal") << "wren" << "WREN runs. Wren stops." << true << ranges({});
        QTest::newRow("plain e finds accented e") << "cafe" << QString::fromUtf8("CAF\u00C9 and caf\u00E9")
                                                  << false << ranges({{0, 4}, {9, 4}});
        QTest::newRow("accent not found with match case") << "cafe" << QString::fromUtf8("caf\u00E9") << true
                                                           << ranges({});
        QTest::newRow("accented query finds plain") << QString::fromUtf8("caf\u00E9") << "CAFE" << false
                                                    << ranges({{0, 4}});
        // A decomposed accent stays inside the range of its letter.
        QTest::newRow("decomposed accent joins its letter") << "cafe" << QString::fromUtf8("xcafe\u0301x") << false
                                                            << ranges({{1, 5}});
        QTest::newRow("precomposed query, decomposed text") << QString::fromUtf8("\u00E9") << QString::fromUtf8("e\u0301")
                                                            << false << ranges({{0, 2}});
        QTest::newRow("sharp s matches ss") << "strasse" << QString::fromUtf8("STRA\u00DFE") << false
                                            << ranges({{0, 6}});
        QTest::newRow("sharp s query finds plain ss") << QString::fromUtf8("stra\u00DFe") << "A STRASSE, strasse"
                                                     << false << ranges({{2, 7}, {11, 7}});
        QTest::newRow("half of a sharp s is no match") << "sa" << QString::fromUtf8("\u00DFa sa") << false
                                                       << ranges({{3, 2}});
        // Ranges count UTF-16 units of the original, so text after a surrogate pair lands right.
        QTest::newRow("after surrogate pair") << "ok" << QString::fromUtf8("\U0001F3AC OK ok") << false
                                              << ranges({{3, 2}, {6, 2}});
        QTest::newRow("emoji query") << QString::fromUtf8("\U0001F3AC")
                                                         << QString::fromUtf8("a\U0001F3ACb\U0001F3AC") << false
                                                         << ranges({{1, 2}, {4, 2}});
        QTest::newRow("folding changes length before the match") << "end" << QString::fromUtf8("\u00DF\u00DF END")
                                                                 << false << ranges({{3, 3}});
        QTest::newRow("marks-only query finds nothing") << QString::fromUtf8("\u0301") << QString::fromUtf8("e\u0301")
                                                        << false << ranges({});
        QTest::newRow("literal marks-only query") << QString::fromUtf8("\u0301") << QString::fromUtf8("e\u0301")
                                                  << true << ranges({{1, 1}});
        QTest::newRow("across line ends") << "on.\nwren" << "Hold on.\nWREN" << false << ranges({{5, 8}});
    }

    void search()
    {
        QFETCH(QString, query);
        QFETCH(QString, text);
        QFETCH(bool, matchCase);
        QFETCH(QList<TextRange>, expected);
        QCOMPARE(Screenplay::search(query, text, matchCase), expected);
    }

    // Every range must cut the original at the right place: the found text, folded, equals the query.
    void rangesCoverTheFoundText()
    {
        const QString text = QString::fromUtf8("INT. CAF\u00C9 \u2014 NIGHT\nMa\u00EFa orders a caf\u00E9.\nCAFE\u0301 AU LAIT\n");
        const QList<TextRange> found = Screenplay::search(QStringLiteral("cafe"), text);
        QCOMPARE(found.size(), 3);
        for (const TextRange &range : found) {
            const QString piece = text.mid(range.location, range.length);
            QCOMPARE(Screenplay::search(QStringLiteral("cafe"), piece), ranges({{0, piece.size()}}));
        }
    }

    void longTextStaysLinear()
    {
        QString text;
        for (int i = 0; i < 20000; ++i)
            text += QString::fromUtf8("Wren walks to the caf\u00E9. ");
        QElapsedTimer timer;
        timer.start();
        const QList<TextRange> found = Screenplay::search(QStringLiteral("CAFE"), text);
        QCOMPARE(found.size(), 20000);
        QVERIFY2(timer.elapsed() < 2000, "search of a long script took too long");
    }
};

QTEST_GUILESS_MAIN(TestScriptSearch)
#include "tst_scriptsearch.moc"
