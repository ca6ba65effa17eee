#pragma once

#include "model/screenplay.h"

#include <QList>
#include <QString>

#include <utility>

// One speaking character's statistics.
struct CharacterStat {
    QString name;
    int cues = 0;
    int dialogueWords = 0;
    QList<int> sceneNumbers;  // distinct, ascending

    const QString &id() const { return name; }
    int sceneCount() const { return int(sceneNumbers.size()); }
    friend bool operator==(const CharacterStat &, const CharacterStat &) = default;
};

// The whole-script summary: scenes, words, cast and length estimates of one text.
struct ScriptAnalysis {
    QString source;
    QList<ScriptScene> scenes;
    int words = 0;
    QList<std::pair<QString, int>> characters;  // most cues first
    QList<CharacterStat> characterStats;        // most dialogue words first
    double pages = 0;
    int eighths = 0;

    ScriptAnalysis() = default;
    // The lines must be Screenplay::lines(source).
    ScriptAnalysis(const QString &source, const QList<ScriptLine> &lines);
    explicit ScriptAnalysis(const QString &source);

    int runtimeMinutes() const;
};
