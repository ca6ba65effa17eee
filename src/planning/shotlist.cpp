// Coverage templates and the reader of pasted shot lists.
#include "planning/shotlist.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

// Supplies the rows that become new shots, either from fixed coverage templates or from pasted
// text, and turns a row into a Shot. Both sources, entries and ShotListEntry::parse, give the same
// ShotListEntry values, so ShotListEntry::shot need not know where a row came from. The reader
// cuts the text at line ends, then cuts each line at its first tab, and skips lines left without a
// title. Nothing here changes a plan: callers get plain values and add the shots themselves.
QString rawValue(ShotTemplate shotTemplate)
{
    switch (shotTemplate) {
    case ShotTemplate::scene: return u"Basic Scene Coverage"_s;
    case ShotTemplate::dialogue: return u"Two-Person Dialogue"_s;
    case ShotTemplate::details: return u"Inserts & Cutaways"_s;
    }
    return {};
}

// Only templates in allShotTemplates are candidates, so a new one must be added there as well as
// to rawValue and entries.
std::optional<ShotTemplate> parseShotTemplate(const QString &raw)
{
    return parseAmong(allShotTemplates(), raw);
}

const QList<ShotTemplate> &allShotTemplates()
{
    static const QList<ShotTemplate> all{ShotTemplate::scene, ShotTemplate::dialogue, ShotTemplate::details};
    return all;
}

QList<ShotListEntry> entries(ShotTemplate shotTemplate)
{
    switch (shotTemplate) {
    case ShotTemplate::scene:
        return {{u"Establishing shot"_s, Framing::establishing, u"Orient the audience to the location."_s},
                {u"Wide master"_s, Framing::wide, u"Cover the full action and blocking."_s},
                {u"Medium coverage"_s, Framing::medium},
                {u"Key close-up"_s, Framing::close}};
    case ShotTemplate::dialogue:
        return {{u"Master two-shot"_s, Framing::wide, u"Cover the full exchange."_s},
                {u"Over-the-shoulder on A"_s, Framing::overShoulder},
                {u"Over-the-shoulder on B"_s, Framing::overShoulder},
                {u"Close-up on A"_s, Framing::close},
                {u"Close-up on B"_s, Framing::close}};
    case ShotTemplate::details:
        return {{u"Key prop insert"_s, Framing::insert},
                {u"Hand or action insert"_s, Framing::insert},
                {u"Reaction cutaway"_s, Framing::close},
                {u"Location detail"_s, Framing::close}};
    }
    return {};
}

namespace {

// Line ends split lines; every other separator and space character is trimmed from the ends of a
// title or note (a no-break space pasted from a word processor included).
bool isLineEnd(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x0A || u == 0x0B || u == 0x0C || u == 0x0D || u == 0x85 || u == 0x2028 || u == 0x2029;
}

bool isSpace(QChar c)
{
    // A tab is a control character in Unicode, not a space separator, so the category test alone
    // would miss it.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString trimmedSpaces(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isSpace(text[start]))
        ++start;
    // Stops at start, so text made only of spaces gives an empty string and the slice never gets a
    // negative length.
    while (end > start && isSpace(text[end - 1]))
        --end;
    return text.sliced(start, end - start).toString();
}

} // namespace

QList<ShotListEntry> ShotListEntry::parse(const QString &text, Framing framing)
{
    // One marker: a dash, asterisk or bullet, or a number with "." or ")", then white space.
    static const QRegularExpression marker(u"^(?:[-*\u2022]|[0-9]+[.)])\\s+"_s,
                                           QRegularExpression::UseUnicodePropertiesOption);
    QList<ShotListEntry> rows;
    qsizetype start = 0;
    // Runs one step past the last character so that a final line without a line end is still
    // closed. A CR LF pair yields an empty line between its two characters, which the title test
    // below drops.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isLineEnd(text.at(i)))
            continue;
        const QStringView line = QStringView(text).sliced(start, i - start);
        start = i + 1;
        // Only the first tab splits; later ones stay inside the notes. A line that starts with a
        // tab has an empty title and is skipped, notes and all.
        const qsizetype tab = line.indexOf(u'\t');
        QString title = trimmedSpaces(tab < 0 ? line : line.first(tab));
        // The title is already trimmed, so a leading indent cannot hide the marker. "1. Wide"
        // loses three characters and becomes "Wide", "- - Wide" keeps its second dash, and "2.5
        // lens" stays whole because no white space follows the point.
        const QRegularExpressionMatch found = marker.match(title);
        if (found.hasMatch())
            title.remove(0, found.capturedLength());
        if (title.isEmpty())
            continue;
        const QString action = tab < 0 ? QString() : trimmedSpaces(line.sliced(tab + 1));
        rows.append(ShotListEntry(title, framing, action));
    }
    return rows;
}

Shot ShotListEntry::shot(const std::optional<QUuid> &sceneID) const
{
    Shot shot;
    shot.sceneID = sceneID;
    shot.title = title;
    shot.action = action;
    shot.framing = framing;
    return shot;
}
