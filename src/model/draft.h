#pragma once

#include "model/compacttext.h"
#include "model/date.h"
#include "model/fdxoriginal.h"
#include "model/json.h"
#include "model/planning.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

#include <optional>

// Whether a project is a film or a series.
enum class ProjectFormat { movie, series };
QString rawValue(ProjectFormat format);
std::optional<ProjectFormat> parseProjectFormat(const QString &raw);
const QList<ProjectFormat> &allProjectFormats();
inline size_t qHash(ProjectFormat format, size_t seed = 0) { return ::qHash(int(format), seed); }
INKWARDEN_JSON_ENUM(ProjectFormat, parseProjectFormat)

// A saved version of the script text.
struct Snapshot {
    QUuid id = QUuid::createUuid();
    Date date = Date::now();
    // Held compactly: a year's snapshots are most of a library's text, and one is read only to be
    // compared or restored.
    CompactText source;
    std::optional<QList<QUuid>> sceneIDs;  // planning scene ids at that moment
    std::optional<QString> name;           // stored trimmed
    // The range of every tag that had one, by tag id: restoring the text puts them back.
    std::optional<QMap<QUuid, TextRange>> tagRanges;
    // The marks of scene ids that stood elsewhere than at their heading's start at that moment.
    std::optional<QList<SceneMark>> sceneMarks;

    // The date with the time to the second, after the name and " · " when there is one.
    QString label() const;
    // The name to store: trimmed, or nothing when blank.
    static std::optional<QString> cleanedName(const QString &name);

    friend bool operator==(const Snapshot &, const Snapshot &) = default;

    static auto jsonFields()
    {
        return std::make_tuple(Json::field("id", &Snapshot::id), Json::field("date", &Snapshot::date),
                               Json::field("source", &Snapshot::source), Json::field("sceneIDs", &Snapshot::sceneIDs),
                               Json::field("name", &Snapshot::name),
                               Json::field("tagRanges", &Snapshot::tagRanges),
                               Json::field("sceneMarks", &Snapshot::sceneMarks));
    }
};

// The user's notes on one character, stored under the upper-cased cue name.
struct CharacterBibleEntry {
    QUuid id = QUuid::createUuid();
    QString name;
    QString role;
    QString age;
    QString traits;
    QString arc;
    QString notes;

    // Whether any field besides the name holds more than white space.
    bool hasDetails() const;

    friend bool operator==(const CharacterBibleEntry &, const CharacterBibleEntry &) = default;

    static auto jsonFields()
    {
        return std::make_tuple(Json::field("id", &CharacterBibleEntry::id),
                               Json::field("name", &CharacterBibleEntry::name),
                               Json::field("role", &CharacterBibleEntry::role),
                               Json::field("age", &CharacterBibleEntry::age),
                               Json::field("traits", &CharacterBibleEntry::traits),
                               Json::field("arc", &CharacterBibleEntry::arc),
                               Json::field("notes", &CharacterBibleEntry::notes));
    }
};

// The user's notes on one location, stored under the trimmed name from the scene headings.
struct LocationBibleEntry {
    QUuid id = QUuid::createUuid();
    QString name;
    QString address;
    QString parking;
    QString power;
    QString soundNotes;
    QString notes;

    bool hasDetails() const;

    friend bool operator==(const LocationBibleEntry &, const LocationBibleEntry &) = default;

    static auto jsonFields()
    {
        return std::make_tuple(Json::field("id", &LocationBibleEntry::id),
                               Json::field("name", &LocationBibleEntry::name),
                               Json::field("address", &LocationBibleEntry::address),
                               Json::field("parking", &LocationBibleEntry::parking),
                               Json::field("power", &LocationBibleEntry::power),
                               Json::field("soundNotes", &LocationBibleEntry::soundNotes),
                               Json::field("notes", &LocationBibleEntry::notes));
    }
};

// One recorded audio memo, held inside the project.
struct VoiceMemo {
    QUuid id = QUuid::createUuid();
    QString title;
    Date created = Date::now();
    QByteArray audio;
    double duration = 0;  // seconds; always within bounds (see boundedDuration)
    std::optional<QUuid> sceneID;
    std::optional<QUuid> shootDayID;
    QString note;

    // The longest a memo can run: no recording goes on for a day, so a longer length is damage.
    static constexpr double longestDuration = 24 * 60 * 60;
    // A duration safe to store and show: one that is not a number (it would make the archive
    // unwritable), negative or longer than `longestDuration` is not a memo's length, and becomes 0.
    static double boundedDuration(double seconds);

    // The trimmed title, or the creation date with the time to the minute.
    QString label() const;
    // "m:ss", minutes not wrapped into hours.
    QString durationLabel() const;

    friend bool operator==(const VoiceMemo &, const VoiceMemo &) = default;

    void jsonNormalize() { duration = boundedDuration(duration); }
    // Qt writes a length that is not a number as null: such a memo reads as 0:00, like any
    // other length no memo can have, instead of refusing the library.
    static auto jsonFields()
    {
        return std::make_tuple(Json::field("id", &VoiceMemo::id), Json::field("title", &VoiceMemo::title),
                               Json::field("created", &VoiceMemo::created), Json::field("audio", &VoiceMemo::audio),
                               Json::field("duration", &VoiceMemo::duration, Json::Lenience::damagedNumberIsZero),
                               Json::field("sceneID", &VoiceMemo::sceneID),
                               Json::field("shootDayID", &VoiceMemo::shootDayID),
                               Json::field("note", &VoiceMemo::note));
    }
};

// One screenplay project, the unit of saving.
struct Draft {
    QUuid id = QUuid::createUuid();
    QString title;
    QString author;
    QString source;  // the script in the screenplay markup
    QString notes;
    int goal = 500;
    QList<Snapshot> snapshots;  // newest first
    std::optional<Planning> planning;
    std::optional<ProjectFormat> projectFormat;
    std::optional<QString> draftLabel;
    std::optional<QString> contact;
    std::optional<QString> basedOn;
    std::optional<QList<CharacterBibleEntry>> characterBible;
    std::optional<QList<LocationBibleEntry>> locationBible;
    std::optional<QList<VoiceMemo>> voiceMemos;  // newest first
    std::optional<FDX::Original> importedFDX;

    // The optional title-page texts, or "" when absent.
    QString draftLabelText() const { return draftLabel.value_or(QString()); }
    QString contactText() const { return contact.value_or(QString()); }
    QString basedOnText() const { return basedOn.value_or(QString()); }

    // The built-in sample project, built once per run (same id on every use).
    static const Draft &sample();

    friend bool operator==(const Draft &, const Draft &) = default;

    static auto jsonFields()
    {
        return std::make_tuple(Json::field("id", &Draft::id), Json::field("title", &Draft::title),
                               Json::field("author", &Draft::author), Json::field("source", &Draft::source),
                               Json::field("notes", &Draft::notes), Json::field("goal", &Draft::goal),
                               Json::field("snapshots", &Draft::snapshots), Json::field("planning", &Draft::planning),
                               Json::field("projectFormat", &Draft::projectFormat),
                               Json::field("draftLabel", &Draft::draftLabel), Json::field("contact", &Draft::contact),
                               Json::field("basedOn", &Draft::basedOn),
                               Json::field("characterBible", &Draft::characterBible),
                               Json::field("locationBible", &Draft::locationBible),
                               Json::field("voiceMemos", &Draft::voiceMemos),
                               Json::field("importedFDX", &Draft::importedFDX));
    }
};
