/*
 * Provides the stored names of project formats, the display labels of snapshots and memos, the
 * blank test for bible entries, and the built-in sample project. The bible upserts rely on
 * hasDetails to decide whether an entry is kept or removed, and both the memo label and storing a
 * memo go through boundedDuration.
 */
#include "model/draft.h"

#include "model/strings.h"

#include <cmath>

QString rawValue(ProjectFormat format)
{
    switch (format) {
    case ProjectFormat::movie: return QStringLiteral("Movie");
    case ProjectFormat::series: return QStringLiteral("Series");
    }
    return QString();
}

const QList<ProjectFormat> &allProjectFormats()
{
    static const QList<ProjectFormat> all{ProjectFormat::movie, ProjectFormat::series};
    return all;
}

// The match is exact, so "series" in lower case gives nothing.
std::optional<ProjectFormat> parseProjectFormat(const QString &raw)
{
    return parseAmong(allProjectFormats(), raw);
}

QString Snapshot::label() const
{
    const QString when = DateFormat::abbreviatedDateStandardTime(date);
    if (!name)
        return when;
    return *name + QStringLiteral(" \u00B7 ") + when;
}

std::optional<QString> Snapshot::cleanedName(const QString &name)
{
    return Strings::nilIfEmpty(name);
}

// Takes pointers so that the texts are not copied into the list; they need to live only for the
// call.
static bool anyHasText(std::initializer_list<const QString *> fields)
{
    for (const QString *field : fields) {
        if (!field->trimmed().isEmpty())
            return true;
    }
    return false;
}

bool CharacterBibleEntry::hasDetails() const
{
    // The name is left out on purpose: an entry holding nothing else counts as empty, which is how
    // clearing its fields deletes it. A new text field must be added here, or an entry using only
    // that field would be dropped.
    return anyHasText({&role, &age, &traits, &arc, &notes});
}

bool LocationBibleEntry::hasDetails() const
{
    return anyHasText({&address, &parking, &power, &soundNotes, &notes});
}

double VoiceMemo::boundedDuration(double seconds)
{
    // Both limits are included: 86400 is kept, 86401 becomes 0 rather than being cut to the limit.
    return seconds >= 0 && seconds <= longestDuration ? seconds : 0.0;  // false for NaN as well
}

QString VoiceMemo::label() const
{
    const QString trimmed = title.trimmed();
    if (!trimmed.isEmpty())
        return trimmed;
    return DateFormat::abbreviatedDateShortTime(created);
}

QString VoiceMemo::durationLabel() const
{
    // Halves round away from zero; a length no memo can have shows as 0:00.
    const qint64 seconds = qint64(std::round(boundedDuration(duration)));
    // 125.5 seconds round to 126 and show as "2:06"; 3725 seconds show as "62:05".
    return QString::asprintf("%lld:%02lld", static_cast<long long>(seconds / 60), static_cast<long long>(seconds % 60));
}

// Each call yields a different id through the default initializer of Draft, so callers should use
// Draft::sample, which holds one result.
static Draft makeSample()
{
    Draft draft;
    draft.title = QStringLiteral("The Quiet Distance");
    draft.source = QStringLiteral(
        "EXT. SALT FLATS - DAWN\n"
        "\n"
        "A dead-straight road cuts across the salt flats in the first light.\n"
        "\n"
        "A station wagon waits on the shoulder, the driver's door open, the radio still playing.\n"
        "\n"
        "INT. STATION WAGON - CONTINUOUS\n"
        "\n"
        "WREN, 34, holds a folded map. A red circle is drawn around a place that has no name.\n"
        "\n"
        "The radio drops to static.\n"
        "\n"
        "WREN\n"
        "(into the radio)\n"
        "Whoever hears this, tell me the name of this road.\n"
        "\n"
        "A long silence. Then a child's voice.\n"
        "\n"
        "VOICE (V.O.)\n"
        "That road doesn't exist anymore.\n"
        "\n"
        "EXT. SERVICE ROAD - MORNING\n"
        "\n"
        "Wren shuts the car door. In the rear-view mirror, the station wagon is already gone.\n"
        "\n"
        "INT. ROADSIDE MOTEL - NIGHT\n"
        "\n"
        "A lamp burns in an otherwise empty lobby. Behind the desk, a wall of brass keys begins to sway.");
    draft.notes = QStringLiteral(
        "Wren wants proof that someone besides her still remembers the road. By the time she reaches the motel, "
        "she has to decide whether being remembered is worth staying for.");
    return draft;
}

const Draft &Draft::sample()
{
    // Built on first use; a function-local static is initialised once even when threads race.
    static const Draft sample = makeSample();
    return sample;
}
