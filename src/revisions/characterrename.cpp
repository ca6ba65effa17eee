// Renaming a character through the cues, the breakdown cast, the shoot-day calls and the character bible.
#include "revisions/characterrename.h"

#include "model/scripttext.h"
#include "planning/shootscene.h"
#include "model/strings.h"
#include "revisions/replacements.h"
#include "revisions/search.h"

#include <QHash>
#include <QSet>
#include <QStringView>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Plans a rename as data and changes the draft only when the plan is applied. The shorter
// overloads read the cue lines and index them, then hand over to the fuller ones, which a caller
// already holding those can use directly. A plan holds replacements for the cues but whole new
// texts for casts and whole new maps for call times. applyCharacterRename first asks renameFits
// whether the cues still stand, and only then writes cues, planning and bible in turn.
QStringList renameable(const Draft &draft, const QSet<QString> &cueNames)
{
    QSet<QString> names = cueNames;
    if (draft.planning) {
        // Many scenes hold the same cast text: each text is split once.
        QSet<QString> read;
        for (const Breakdown &breakdown : draft.planning->breakdowns) {
            if (breakdown.cast.isEmpty() || read.contains(breakdown.cast))
                continue;
            read.insert(breakdown.cast);
            for (const QString &name : breakdown.castNames())
                names.insert(name);
        }
        if (draft.planning->shootDays) {
            for (const ShootDay &day : *draft.planning->shootDays) {
                for (auto it = day.castCalls.cbegin(); it != day.castCalls.cend(); ++it)
                    names.insert(it.key());
            }
        }
    }
    // An empty name cannot be renamed, as acceptable refuses an empty `from`, so it is not offered
    // either.
    names.remove(QString());
    QStringList sorted(names.cbegin(), names.cend());
    std::sort(sorted.begin(), sorted.end(), Strings::plainLess);
    return sorted;
}

// Control characters (NUL among them) and the marks that reorder text would go into every cue
// unseen: an override makes a name read backwards from where it stands.
bool hiddenCharacter(QChar c)
{
    // The direction marks are format characters, not control characters, so the category test
    // alone would let them through and they are listed by code.
    const char16_t u = c.unicode();
    return c.category() == QChar::Other_Control || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069)
        || u == 0x200E || u == 0x200F || u == 0x061C;
}

bool acceptable(const QString &from, const QString &name)
{
    // `name` arrives already normalized while `from` is compared as it stands, so a call-time key
    // typed "Wren" may be renamed to "WREN". A comma is refused because cast text is split at
    // commas: "WREN, JR" would come back as two names.
    return !from.isEmpty() && !name.isEmpty() && name != from && ScriptText::hasLetter(name)
        && !name.contains(u'(') && !name.contains(u')') && !name.contains(u',')
        && std::none_of(name.cbegin(), name.cend(), hiddenCharacter);
}

// One replacement per cue line of `from`, replacing only the name; when the new name alone would
// not read as a cue, it is written with the forced-cue marker.
QList<ScriptReplacement> cueReplacements(const QList<ScriptLine> &lines, const QList<qsizetype> &cueLines,
                                         const QString &from, const QString &name)
{
    QList<ScriptReplacement> cues;
    cues.reserve(cueLines.size());
    // Most cue lines of a character read alike ("WREN", "WREN (V.O.)"): each is searched and tried once.
    struct Reading {
        TextRange at;
        bool found = false;
        bool cue = false;
    };
    QHash<QString, Reading> readings;
    for (qsizetype index : cueLines) {
        const ScriptLine &line = lines.at(index);
        auto known = readings.constFind(line.raw);
        if (known == readings.cend()) {
            Reading reading;
            // The name as typed may differ in case (a forced cue), or in length once folded ("ß").
            const QList<TextRange> found = Screenplay::search(from, line.raw);
            if (!found.isEmpty()) {
                reading.at = found.first();
                reading.found = true;
                QString trial = line.raw;
                // Only the name is swapped, so the trial keeps what surrounds it: "WREN (V.O.)"
                // renamed to ADA is tried as "ADA (V.O.)". A line already forced, such as "@Wren",
                // is tried with its marker and so gains no second one.
                trial.replace(reading.at.location, reading.at.length, name);
                // A cue is recognized by what follows it, so a line of dialogue is put under the
                // trial; alone it could be read as another element.
                const QList<ScriptLine> tried = Screenplay::lines(trial + u"\nDialogue."_s);
                reading.cue = !tried.isEmpty() && tried.first().element == Element::character;
            }
            known = readings.insert(line.raw, reading);
        }
        // A line in which the name is not found gets no replacement, as there is no range to write
        // to.
        if (!known->found)
            continue;
        // The range found within the line is moved to its place in the script: for "@Wren"
        // starting at 120 the name is at 1, giving location 121 and length 4, and the marker stays
        // untouched.
        cues.append({{line.range.location + known->at.location, known->at.length}, known->cue ? name : u"@"_s + name});
    }
    return cues;
}

// Whether the trimmed piece upper-cased reads as `from`, without upper-casing plain ASCII.
bool namesCharacter(QStringView trimmed, const QString &from)
{
    if (trimmed.isEmpty())
        return false;
    const bool ascii = std::all_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii)
        return ScriptText::upper(trimmed) == from;
    // Upper-casing ASCII keeps the length, so a different size settles it. This must come after
    // the ASCII test, since "ß" upper-cases to two letters.
    if (trimmed.size() != from.size())
        return false;
    // Only the piece is upper-cased here; `from` is taken as it is and must already be in capitals
    // to match.
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        char16_t c = trimmed.at(i).unicode();
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - u'a' + u'A');
        if (c != from.at(i).unicode())
            return false;
    }
    return true;
}

// The cast text with every piece naming `from` (pieces run between commas and line ends, compared
// trimmed and upper-cased) written as `name`; the spaces and separators around stay. A cast that
// does not name `from` comes back as it is, uncopied.
QString renamedCast(const QString &cast, const QString &from, const QString &name)
{
    QString result;
    const QStringView text(cast);
    qsizetype copied = 0;  // what of the cast is in the result already
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == u',' || c == u'\n' || c == u'\r') {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && text.at(end) != u',' && text.at(end) != u'\n' && text.at(end) != u'\r')
            ++end;
        const QStringView trimmed = ScriptText::trimmedSpacesTabs(text.sliced(i, end - i));
        if (namesCharacter(trimmed, from)) {
            // The trimmed view points into the same text, so the pointer difference is its offset.
            // In "ADA, Wren , BO" with WREN becoming KIT it is 5: "ADA, " and "KIT" are appended,
            // copied becomes 9, and the rest " , BO" follows at the end, giving "ADA, KIT , BO".
            const qsizetype lead = trimmed.data() - text.data();
            if (result.isNull())
                result.reserve(cast.size() + name.size());
            result.append(text.sliced(copied, lead - copied)).append(name);
            copied = lead + trimmed.size();
        }
        i = end;
    }
    // The result stays null until the first match, so null here means that no piece named `from`.
    if (result.isNull())
        return cast;
    return result.append(text.sliced(copied));
}

bool blank(const QString &text)
{
    return ScriptText::trimmed(text).isEmpty();
}

} // namespace

QString renamedCharacterName(const QString &typed)
{
    QString joined;
    joined.reserve(typed.size());
    bool gap = false;
    for (QChar c : typed) {
        if (ScriptText::isWhiteSpace(c.unicode())) {
            // White space is only remembered, and the single space is written when another
            // character follows. Leading space sets no gap and trailing space is never written: "
            // mary \n ann " becomes "MARY ANN".
            gap = !joined.isEmpty();
            continue;
        }
        if (gap)
            joined.append(u' ');
        gap = false;
        joined.append(c);
    }
    return Strings::upper(joined);
}

CueIndex::CueIndex(const QList<ScriptLine> &lines)
{
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const ScriptLine &line = lines.at(k);
        if (line.element != Element::character)
            continue;
        const QString name = Screenplay::characterName(line.text);
        auto cues = m_cues.find(name);
        if (cues == m_cues.end()) {
            cues = m_cues.insert(name, {});
            m_upperNames.insert(Strings::upper(name));
        }
        // The position counts within the list given here, so cuesOf must be used with that same
        // list; positions taken from cueLines need not fit the full Screenplay::lines.
        cues->append(k);
    }
}

QStringList renameableCharacters(const Draft &draft)
{
    return renameableCharacters(draft, CueIndex(Screenplay::cueLines(draft.source)));
}

QStringList renameableCharacters(const Draft &draft, const CueIndex &cues)
{
    return renameable(draft, cues.upperNames());
}

std::optional<CharacterRenamePlan> characterRename(const Draft &draft, const QString &from, const QString &to)
{
    // The cue lines alone: the plan reads nothing else of the script.
    const QList<ScriptLine> lines = Screenplay::cueLines(draft.source);
    const CueIndex cues(lines);
    return characterRename(draft, lines, cues, renameableCharacters(draft, cues), from, to);
}

std::optional<CharacterRenamePlan> characterRename(const Draft &draft, const QList<ScriptLine> &lines,
                                                   const CueIndex &cues, const QStringList &renameable,
                                                   const QString &from, const QString &to)
{
    // Normalized before the checks, so they judge the name that will really be written.
    const QString name = renamedCharacterName(to);
    if (!acceptable(from, name))
        return std::nullopt;

    CharacterRenamePlan plan;
    plan.cues = cueReplacements(lines, cues.cuesOf(from), from, name);
    if (draft.planning) {
        for (auto it = draft.planning->breakdowns.cbegin(); it != draft.planning->breakdowns.cend(); ++it) {
            // A cast without the old name comes back equal and gets no entry, so changeCount
            // counts only the breakdowns that change.
            const QString cast = renamedCast(it->cast, from, name);
            if (cast != it->cast)
                plan.cast.insert(it.key(), cast);
        }
        if (draft.planning->shootDays) {
            for (const ShootDay &day : *draft.planning->shootDays) {
                const auto old = day.castCalls.constFind(from);
                if (old == day.castCalls.cend())
                    continue;
                QMap<QString, QString> calls = day.castCalls;
                const QString existing = calls.value(name);
                // The new name's own call time wins unless it is blank. With WREN at 07:00 and KIT
                // at 08:30, renaming WREN to KIT keeps 08:30 and counts one conflict; with KIT
                // blank or absent, KIT takes 07:00. Equal times, or a blank old one, count as no
                // conflict.
                if (blank(existing))
                    calls.insert(name, *old);
                else if (!blank(*old) && *old != existing)
                    ++plan.callTimeConflicts;
                // Relies on acceptable having refused a name equal to `from`; otherwise this would
                // drop the entry just written.
                calls.remove(from);
                plan.callTimes.insert(day.id, calls);
            }
        }
    }
    plan.existingName = renameable.contains(name);
    return plan;
}

bool renameFits(const Draft &draft, const CharacterRenamePlan &plan, const std::optional<QString> &from)
{
    // Checked first because the loop below slices the script by these ranges, which must lie
    // within it.
    if (!replacementsFit(draft.source, plan.cues))
        return false;
    if (!from)
        return true;
    for (const ScriptReplacement &cue : plan.cues) {
        // Cues mostly read exactly as the name: only the others are compared ignoring case.
        const QStringView written = QStringView(draft.source).sliced(cue.range.location, cue.range.length);
        if (written != *from && !Strings::caseInsensitiveEquals(written.toString(), *from))
            return false;
    }
    return true;
}

bool applyCharacterRename(Draft &draft, const CharacterRenamePlan &plan, const std::optional<QString> &from,
                          const std::optional<QString> &to, const ScriptAnalysis *read)
{
    // Stands before the first write, which is what makes the rename all or nothing.
    if (!renameFits(draft, plan, from))
        return false;
    if (!plan.cues.isEmpty())
        applyReplacements(draft, plan.cues, read);
    if (draft.planning) {
        Planning &planning = *draft.planning;
        for (auto it = plan.cast.cbegin(); it != plan.cast.cend(); ++it) {
            // A breakdown deleted since the plan was made is skipped, not created again.
            const auto breakdown = planning.breakdowns.find(it.key());
            if (breakdown != planning.breakdowns.end())
                breakdown->cast = *it;
        }
        for (auto it = plan.callTimes.cbegin(); it != plan.callTimes.cend(); ++it) {
            const QMap<QString, QString> &calls = *it;
            updateShootDay(planning, it.key(), [&](ShootDay &day) { day.castCalls = calls; });
        }
    }
    // Normalized here because renameCharacterBible only upper-cases: a typed "mary  ann" would
    // otherwise keep two spaces in the bible but one in the cues.
    if (from && to)
        renameCharacterBible(draft, *from, renamedCharacterName(*to));
    return true;
}

void renameCharacterBible(Draft &draft, const QString &from, const QString &to)
{
    if (!draft.characterBible)
        return;
    QList<CharacterBibleEntry> &bible = *draft.characterBible;
    const QString oldName = Strings::upper(from);
    const QString newName = Strings::upper(to);
    const auto named = [&](const QString &name) {
        return std::find_if(bible.begin(), bible.end(),
                            [&](const CharacterBibleEntry &entry) { return entry.name == name; });
    };
    const auto old = named(oldName);
    if (old == bible.end())
        return;
    const auto target = named(newName);
    // Both names may upper-case to the same entry. It must then take the simple path, as a merge
    // with itself would end by erasing it.
    if (target == bible.end() || target == old) {
        old->name = newName;
    } else {
        if (old->hasDetails()) {
            for (QString CharacterBibleEntry::*field : {&CharacterBibleEntry::role, &CharacterBibleEntry::age,
                                                        &CharacterBibleEntry::traits, &CharacterBibleEntry::arc,
                                                        &CharacterBibleEntry::notes}) {
                // Details already in the target win. If it has age "30" and no role, and the old
                // entry has age "28" and role "Pilot", the result is "30" and "Pilot".
                if (((*target).*field).isEmpty())
                    (*target).*field = (*old).*field;
            }
        }
        // Erased only after the copying, since erasing from the list invalidates both iterators.
        bible.erase(old);
    }
    if (bible.isEmpty())
        draft.characterBible.reset();
}
