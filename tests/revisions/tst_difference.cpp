#include "revisions/difference.h"

#include <QtTest>

#include <QRandomGenerator>

#include <algorithm>
#include <numeric>
#include <optional>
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

// The after sequence rebuilt from the before one by the script: walking both, a removed token is
// skipped, an inserted one taken from after, any other kept, and a kept token must match after's.
// Empty (with a failure) when the script does not fit the two sequences.
std::optional<std::vector<int>> applied(const std::vector<int> &before, const std::vector<int> &after,
                                        const Difference::Script &script)
{
    if (!ascendingAndDistinct(script.removals, before.size()) || !ascendingAndDistinct(script.insertions, after.size()))
        return std::nullopt;
    std::vector<int> result;
    qsizetype i = 0, j = 0, r = 0, n = 0;
    const qsizetype sizeA = qsizetype(before.size()), sizeB = qsizetype(after.size());
    while (i < sizeA || j < sizeB) {
        if (i < sizeA && r < script.removals.size() && script.removals.at(r) == i) {
            ++i;
            ++r;
        } else if (j < sizeB && n < script.insertions.size() && script.insertions.at(n) == j) {
            result.push_back(after[size_t(j++)]);
            ++n;
        } else if (i < sizeA && j < sizeB && before[size_t(i)] == after[size_t(j)]) {
            result.push_back(before[size_t(i++)]);
            ++j;
        } else {
            return std::nullopt;
        }
    }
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
        QTest::newRow("one token replaced") << u"a"_s << u"b"_s << u"0"_s << u"0"_s;
        QTest::newRow("tokens of one side only between shared ones") << u"axbyc"_s << u"apbqc"_s << u"1,3"_s
                                                                     << u"1,3"_s;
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
            QCOMPARE(applied(a, b, script), std::optional(b));
            QCOMPARE(qsizetype(kept(a, script.removals).size()), lcsLength(a, b));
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
            QCOMPARE(applied(a, b, script), std::optional(b));
            QCOMPARE(qsizetype(kept(a, script.removals).size()), lcsLength(a, b));
        }
    }

    // A long sequence of distinct tokens with a hundred removed and a hundred copies of other
    // tokens put in: nothing can keep a removed token, so the shortest script has exactly 200 edits,
    // far below the bound on the search.
    void smallEditsInAVeryLongSequenceStayShortest()
    {
        QRandomGenerator random(7);
        std::vector<int> a(20000);
        std::iota(a.begin(), a.end(), 0);
        std::vector<int> b = a;
        QSet<int> removed;
        while (removed.size() < 100) {
            const int token = int(random.bounded(20000));
            if (!removed.contains(token)) {
                removed.insert(token);
                b.erase(std::find(b.begin(), b.end(), token));
            }
        }
        for (int k = 0; k < 100; ++k) {
            int copy = int(random.bounded(20000));
            while (removed.contains(copy))
                copy = int(random.bounded(20000));
            b.insert(b.begin() + random.bounded(int(b.size())), copy);
        }
        const Difference::Script script = Difference::between(a, b);
        QCOMPARE(applied(a, b, script), std::optional(b));
        QCOMPARE(script.removals.size() + script.insertions.size(), 200);
    }

    // Past the bound the script may not be the shortest, but it still turns one into the other:
    // scrambled lines from a handful of distinct ones, as blank lines and cues repeat in a scene,
    // and a rewrite where only the blank lines are shared.
    void scriptsPastTheBoundStillApply_data()
    {
        QTest::addColumn<int>("alphabet");
        QTest::addColumn<int>("shared");
        QTest::newRow("five tokens scrambled") << 5 << 1;
        QTest::newRow("two tokens scrambled") << 2 << 1;
        QTest::newRow("rewritten between repeated blanks") << 1000000 << 2;
    }
    void scriptsPastTheBoundStillApply()
    {
        QFETCH(int, alphabet);
        QFETCH(int, shared);
        QRandomGenerator random(11);
        std::vector<int> a(20000);
        std::vector<int> b(19000);
        for (std::vector<int> *side : {&a, &b}) {
            for (size_t k = 0; k < side->size(); ++k)
                (*side)[k] = shared == 2 && k % 2 ? -1 : int(random.bounded(alphabet));
        }
        const Difference::Script script = Difference::between(a, b);
        QCOMPARE(applied(a, b, script), std::optional(b));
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
