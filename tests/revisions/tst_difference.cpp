#include "revisions/difference.h"

#include <QtTest>

#include <QRandomGenerator>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The length of a longest common subsequence, by the textbook table (small inputs only).
qsizetype lcsLength(const std::vector<int> &a, const std::vector<int> &b)
{
    std::vector<std::vector<qsizetype>> table(a.size() + 1, std::vector<qsizetype>(b.size() + 1, 0));
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j)
            table[i][j] = a[i - 1] == b[j - 1] ? table[i - 1][j - 1] + 1 : std::max(table[i - 1][j], table[i][j - 1]);
    }
    return table[a.size()][b.size()];
}

// What the script keeps of a sequence.
std::vector<int> kept(const std::vector<int> &sequence, const QList<qsizetype> &dropped)
{
    std::vector<int> result;
    for (size_t i = 0; i < sequence.size(); ++i) {
        if (!dropped.contains(qsizetype(i)))
            result.push_back(sequence[i]);
    }
    return result;
}

bool ascendingAndDistinct(const QList<qsizetype> &positions, size_t size)
{
    for (qsizetype k = 0; k < positions.size(); ++k) {
        if (positions.at(k) < 0 || size_t(positions.at(k)) >= size || (k > 0 && positions.at(k - 1) >= positions.at(k)))
            return false;
    }
    return true;
}

std::vector<int> tokens(const QString &letters)
{
    std::vector<int> result;
    for (QChar c : letters)
        result.push_back(c.unicode());
    return result;
}

QString marks(const QList<qsizetype> &positions)
{
    QStringList parts;
    for (qsizetype p : positions)
        parts.append(QString::number(p));
    return parts.join(u',');
}

} // namespace

class TestDifference : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Letters stand for tokens; the marks are the removed and the inserted positions.
    void between_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("removals");
        QTest::addColumn<QString>("insertions");
        QTest::newRow("both empty") << u""_s << u""_s << u""_s << u""_s;
        QTest::newRow("all inserted") << u""_s << u"abc"_s << u""_s << u"0,1,2"_s;
        QTest::newRow("all removed") << u"abc"_s << u""_s << u"0,1,2"_s << u""_s;
        QTest::newRow("equal") << u"abc"_s << u"abc"_s << u""_s << u""_s;
        QTest::newRow("nothing shared") << u"abc"_s << u"xyz"_s << u"0,1,2"_s << u"0,1,2"_s;
        QTest::newRow("[aba] to [ab]: the last a goes") << u"aba"_s << u"ab"_s << u"2"_s << u""_s;
        QTest::newRow("inserted in the middle") << u"ac"_s << u"abc"_s << u""_s << u"1"_s;
        QTest::newRow("last put first") << u"abcd"_s << u"dabc"_s << u"3"_s << u"0"_s;
        QTest::newRow("first put last") << u"abcd"_s << u"bcda"_s << u"0"_s << u"3"_s;
        QTest::newRow("the paper's example") << u"abcabba"_s << u"cbabac"_s << u"0,1,5"_s << u"2,5"_s;
    }
    void between()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, removals);
        QFETCH(QString, insertions);
        const Difference::Script script = Difference::between(tokens(before), tokens(after));
        if (QByteArray(QTest::currentDataTag()) == "the paper's example") {
            // Several shortest scripts exist: only the count (five edits) is fixed.
            QCOMPARE(script.removals.size() + script.insertions.size(), 5);
            return;
        }
        QCOMPARE(marks(script.removals), removals);
        QCOMPARE(marks(script.insertions), insertions);
    }

    // Random sequences over small alphabets, checked against the textbook table: the script is
    // valid (both sides keep the same subsequence) and as short as possible.
    void randomSequencesGetAShortestScript()
    {
        QRandomGenerator random(19);
        for (int round = 0; round < 3000; ++round) {
            const int alphabet = 1 + int(random.bounded(4));
            std::vector<int> a(size_t(random.bounded(14)));
            std::vector<int> b(size_t(random.bounded(14)));
            for (int &token : a)
                token = int(random.bounded(alphabet));
            for (int &token : b)
                token = int(random.bounded(alphabet));
            const Difference::Script script = Difference::between(a, b);
            QVERIFY(ascendingAndDistinct(script.removals, a.size()));
            QVERIFY(ascendingAndDistinct(script.insertions, b.size()));
            const std::vector<int> common = kept(a, script.removals);
            QCOMPARE(common, kept(b, script.insertions));
            QCOMPARE(qsizetype(common.size()), lcsLength(a, b));
        }
    }

    // Long inputs with scattered edits stay minimal too (the split points are where bugs hide).
    void longSequencesWithScatteredEditsStayMinimal()
    {
        QRandomGenerator random(24);
        for (int round = 0; round < 40; ++round) {
            std::vector<int> a(300);
            for (int &token : a)
                token = int(random.bounded(50));
            std::vector<int> b = a;
            for (int edit = 0; edit < 30; ++edit) {
                const size_t at = random.bounded(quint32(b.size()));
                if (random.bounded(2))
                    b.erase(b.begin() + qsizetype(at));
                else
                    b.insert(b.begin() + qsizetype(at), int(random.bounded(50)));
            }
            const Difference::Script script = Difference::between(a, b);
            const std::vector<int> common = kept(a, script.removals);
            QCOMPARE(common, kept(b, script.insertions));
            QCOMPARE(qsizetype(common.size()), lcsLength(a, b));
        }
    }

    void linesCompareWholeTextsUpToCanonicalEquivalence_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("removals");
        QTest::addColumn<QString>("insertions");
        QTest::newRow("composed and decomposed e acute are one line")
            << QStringList{u"caf\u00E9"_s} << QStringList{u"cafe\u0301"_s} << u""_s << u""_s;
        QTest::newRow("letter case differs") << QStringList{u"INT. HOUSE"_s} << QStringList{u"Int. House"_s} << u"0"_s
                                             << u"0"_s;
        QTest::newRow("trailing space differs") << QStringList{u"He runs."_s} << QStringList{u"He runs. "_s}
                                                << u"0"_s << u"0"_s;
        QTest::newRow("carriage return kept") << QStringList{u"a\r"_s, u"b"_s} << QStringList{u"a"_s, u"b"_s}
                                              << u"0"_s << u"0"_s;
    }
    void linesCompareWholeTextsUpToCanonicalEquivalence()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QString, removals);
        QFETCH(QString, insertions);
        const Difference::Script script = Difference::lines(before, after);
        QCOMPARE(marks(script.removals), removals);
        QCOMPARE(marks(script.insertions), insertions);
    }

    void splitLinesGivesNoLineForEmptyText()
    {
        QCOMPARE(Difference::splitLines(QString()), QStringList());
        QCOMPARE(Difference::splitLines(u"\n"_s), (QStringList{QString(), QString()}));
        QCOMPARE(Difference::splitLines(u"a\n\nb"_s), (QStringList{u"a"_s, QString(), u"b"_s}));
    }
};

QTEST_GUILESS_MAIN(TestDifference)
#include "tst_difference.moc"
