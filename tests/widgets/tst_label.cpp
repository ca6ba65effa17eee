// The widget kit's label: a text cut to a number of lines.
#include "widgets/studiowidgets.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestLabel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lineLimit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("cut");
        QTest::newRow("fits in one line") << u"INT. BARN - DAY"_s << 2 << false;
        QTest::newRow("fits in two") << u"INT. BARN - DAY and a little more"_s << 2 << false;
        QTest::newRow("needs three of two") << u"EXT. THE LONG ROAD OUT OF TOWN PAST THE OLD MILL AND THE RIVER - NIGHT"_s << 2
                                            << true;
        QTest::newRow("long words on the last line") << u"The Old Harbour Master's Office Above The Fish Market Where Nobody Waits"_s
                                                     << 1 << true;
        QTest::newRow("one long word") << u"Supercalifragilisticexpialidocious-and-then-some-more-of-it"_s << 1 << true;
        QTest::newRow("line breaks of its own") << u"one\ntwo\nthree\nfour"_s << 3 << true;
    }

    // A text longer than the limit shows the lines that fit, the last cut with an ellipsis, in a
    // label no taller than the limit: it is not clipped at the top and bottom. A text that fits is
    // shown whole.
    void lineLimit()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(bool, cut);
        StudioWidgets::Label label(text, Palette::Color::text);
        label.setFont(QFont(u"DejaVu Sans"_s, 11));
        label.setLineLimit(limit);
        const int width = QFontMetrics(label.font()).horizontalAdvance(u"INT. BARN - DAY and a little more"_s) + 4;
        label.resize(width, label.heightForWidth(width));
        const int line = QFontMetrics(label.font()).lineSpacing();
        QVERIFY(label.height() <= line * limit + 2);

        const QStringList shown = label.limitedLines();
        QCOMPARE(!shown.isEmpty(), cut);
        if (!cut)
            return;
        QCOMPARE(shown.size(), limit);
        QVERIFY(shown.last().endsWith(u'…'));
        // The lines read as the start of the text, in order.
        QString read = text.simplified();
        for (qsizetype k = 0; k + 1 < shown.size(); ++k) {
            QVERIFY2(read.startsWith(shown.at(k)), qPrintable(shown.at(k)));
            read = read.mid(shown.at(k).size()).trimmed();
        }
        const QString last = shown.last().chopped(1).trimmed();
        QVERIFY(read.startsWith(last));
        // The last line ends after a whole word, as the lines before break between words, unless
        // one word fills it.
        if (last.contains(u' '))
            QVERIFY2(read.size() == last.size() || read.at(last.size()).isSpace(), qPrintable(last));
        for (const QString &each : shown)
            QVERIFY(QFontMetrics(label.font()).horizontalAdvance(each) <= width);
    }
};

QTEST_MAIN(TestLabel)
#include "tst_label.moc"
