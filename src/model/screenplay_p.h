#pragma once

// Internal to the text model: the scene builder as a single forward pass over the lines, so that
// the analysis can build scenes, count words and tally speakers while each line is read once.

#include "model/screenplay.h"

namespace ScreenplayDetail {

// Printed lines of a line whose display text has the given number of characters.
double pageUnits(const ScriptLine &line, qsizetype characters);

class SceneBuilder {
public:
    // Feed every line in order with its words and page units; for a cue with text, its name
    // (Screenplay::characterName of the text) when the caller has it already.
    void add(const ScriptLine &line, qint64 words, double units, const QString *cueName = nullptr);
    // The scenes; the last one ends at the text's length.
    QList<ScriptScene> finish(qsizetype length);

private:
    void close(qsizetype end);

    QList<ScriptScene> m_scenes;
    bool m_open = false;
    bool m_haveSummary = false;
    double m_bodyUnits = 0;
    double m_headingUnits = 0;
    QStringList m_names;
};

// Names that differ only in Unicode normalisation are one name.
QString nameKey(const QString &name);

} // namespace ScreenplayDetail
