// The project window's texts and sizes from the script.
#include "library/studiofigures.h"

#include "model/strings.h"

#include <algorithm>

namespace StudioFigures {

QString pageSummary(const ScriptAnalysis &analysis)
{
    const double pages = analysis.pages;
    QString pagePart;
    // The branch looks at the unrounded figure: 9.96 is below 10 and so still takes the
    // one-decimal form.
    if (pages == 0)
        pagePart = QStringLiteral("0 pages");
    else
        pagePart = Strings::fixed(pages, pages >= 10 ? 0 : 1) + QStringLiteral(" pages");
    return pagePart + QStringLiteral(" \u00B7 ") + QString::number(analysis.eighths) + QStringLiteral(" eighths \u00B7 ~")
        + QString::number(analysis.runtimeMinutes()) + QStringLiteral(" min");
}

QString wordCount(qint64 words, const QLocale &locale)
{
    // Always plural: the count is shown as a figure, not as a phrase.
    return locale.toString(words) + QStringLiteral(" words");
}

QString shotCount(qsizetype shots)
{
    return QString::number(shots) + (shots == 1 ? QStringLiteral(" shot") : QStringLiteral(" shots"));
}

QString sceneCount(qsizetype scenes)
{
    return QString::number(scenes) + (scenes == 1 ? QStringLiteral(" scene") : QStringLiteral(" scenes"));
}

QString matchCount(const QString &query, qsizetype matches, std::optional<int> current)
{
    if (query.isEmpty())
        return QString();
    if (!current)
        return QString::number(matches) + QStringLiteral(" found");
    // The stored index counts from 0 and the text from 1, so index 0 among 3 matches reads "1 of
    // 3".
    return QString::number(*current + 1) + QStringLiteral(" of ") + QString::number(matches);
}

int steppedMatch(std::optional<int> current, int step, int count)
{
    // Without matches there is no place to land, and the modulo below would divide by zero;
    // callers must not use -1 as an index.
    if (count <= 0)
        return -1;
    // Starting at -1 puts a forward step on 0; starting at 0 sends a backward step to -1, which
    // wraps to the last.
    const int start = current ? *current : (step > 0 ? -1 : 0);
    // The remainder of a negative number is negative in C++: with 3 matches, 0 - 1 gives -1, and
    // adding 3 makes it 2.
    return ((start + step) % count + count) % count;
}

QString sceneBadge(int number)
{
    return QString::asprintf("%02d", number);
}

QString capitalizedWords(const QString &text)
{
    QString result;
    result.reserve(text.size());
    bool wordStart = true;
    const auto separates = [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029)
            || c == QChar(0x0085) || c == QChar(0x000B) || c == QChar(0x000C);
    };
    // Whole code points, so letters outside the basic plane change case too.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype width = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString unit = text.mid(i, width);
        if (separates(text.at(i))) {
            result += unit;
            wordStart = true;
        } else {
            // Any other character uses up the word start: "DRIVE-IN" becomes "Drive-in", and
            // "(KITCHEN" becomes "(kitchen" because the bracket counts as the first letter.
            result += wordStart ? Strings::upper(unit) : unit.toLower();
            wordStart = false;
        }
        i += width;
    }
    return result;
}

double paperWidth(double columnWidth)
{
    // The lower bound is applied last and wins: a column of 800 gives 718, one of 500 gives 442,
    // and one of 300 gives 340, wider than the column itself.
    return std::max(std::min(columnWidth - 58, 718.0), 340.0);
}

} // namespace StudioFigures
