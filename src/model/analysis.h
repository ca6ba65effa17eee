#pragma once

#include "model/screenplay.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

#include <utility>

// One speaking character's statistics.
struct CharacterStat {
    QString name;
    int cues = 0;
    qint64 dialogueWords = 0;
    QList<int> sceneNumbers;  // distinct, ascending

    const QString &id() const { return name; }
    int sceneCount() const { return int(sceneNumbers.size()); }
    friend bool operator==(const CharacterStat &, const CharacterStat &) = default;
};

// The whole-script summary: scenes, words, cast and length estimates of one text.
struct ScriptAnalysis {
    QString source;
    QList<ScriptScene> scenes;
    qint64 words = 0;
    QList<std::pair<QString, int>> characters;  // most cues first
    QList<CharacterStat> characterStats;        // most dialogue words first
    double pages = 0;
    qint64 eighths = 0;

    // One speaker's share of a part, under the name first written there.
    struct Speaker {
        QString key;  // the name, Unicode-normalised
        QString name;
        int cues = 0;
        qint64 dialogueWords = 0;
        size_t keyHash = 0;  // of the key, kept so that totalling needs no second hashing
    };
    // What the text before the first heading, then each scene, adds to the totals: kept so that
    // the analysis after an edit reads again only the scenes the edit reached.
    struct Part {
        qint64 words = 0;
        QList<Speaker> speakers;  // in order of first cue
    };
    QList<Part> parts;  // one more than scenes

    // Where the text differs from the one the previous analysis read: its units [head, oldEnd)
    // became [head, newEnd) here. Known only for an analysis built from the one before.
    struct Edit {
        qsizetype head = 0;
        qsizetype oldEnd = 0;
        qsizetype newEnd = 0;
    };
    std::optional<Edit> edit;

    ScriptAnalysis() = default;
    // The lines must be Screenplay::lines(source).
    ScriptAnalysis(const QString &source, const QList<ScriptLine> &lines);
    explicit ScriptAnalysis(const QString &source);
    // The same analysis, built from the analysis of the text before an edit: the scenes the edit
    // left alone are taken over (moved with the edit), only the others are read from the lines.
    ScriptAnalysis(const QString &source, const QList<ScriptLine> &lines, const ScriptAnalysis &previous);
    // An edit as the one who made it knows it: `before` is the text it was made to, and
    // [span.head, span.oldEnd) of it became [span.head, span.newEnd).
    struct KnownEdit {
        QString before;
        Edit span;
        bool keystroke = false;  // a typed key made it
    };
    // The same, spared comparing the two texts when the edit was made to the very text the previous
    // analysis read (the two share their data); otherwise the texts are compared as above.
    ScriptAnalysis(const QString &source, const QList<ScriptLine> &lines, const ScriptAnalysis &previous,
                   const KnownEdit &known);
    // The same without the lines of the new text, for a change made outside the editor: the lines
    // of the scenes the edit reached are read from the text. An edit not made to the previous
    // analysis's text is found by comparing the two texts.
    ScriptAnalysis(const QString &source, const ScriptAnalysis &previous, const KnownEdit &known);

    int runtimeMinutes() const;

    // Where two texts differ: their common head, then the common tail of what is left.
    static Edit difference(QStringView before, QStringView after);

private:
    // Builds on the previous analysis, given that its text and `source` differ only in old units
    // [head, oldEnd); the lines of `source` when the caller has them, else the ones needed are read.
    void readAgain(const QString &source, const QList<ScriptLine> *lines, const ScriptAnalysis &previous,
                   qsizetype head, qsizetype oldEnd);
    // Words, speakers, pages and eighths from the parts and scenes.
    void total();
};
