#pragma once

// Internal to the text model: the scene builder as a single forward pass over the lines, so that
// the analysis can build scenes, count words and tally speakers while each line is read once.

#include "model/screenplay.h"

#include <QHashFunctions>

#include <unordered_map>

namespace ScreenplayDetail {

// Printed lines of a line whose display text has the given number of characters.
double pageUnits(const ScriptLine &line, qsizetype characters);
// The same from what decides it: the element, whether a line without one is blank (and not a
// note), whether the display text is empty.
double pageUnits(const std::optional<Element> &element, bool blank, bool emptyText, qsizetype characters);

class SceneBuilder {
public:
    // Feed every line in order with its words and page units; for a cue with text, its name
    // (Screenplay::characterName of the text) when the caller has it already.
    void add(const ScriptLine &line, qint64 words, double units, const QString *cueName = nullptr)
    {
        add(line.range.location, line.element, line.text, &line.text, words, units, cueName);
    }
    // The same from a line's parts: its display text as a view, and as a string when the caller
    // holds one (else one is made of the view for a title or summary kept).
    void add(qsizetype location, const std::optional<Element> &element, QStringView text, const QString *string,
             qint64 words, double units, const QString *cueName = nullptr);
    // The scenes; the last one ends at the text's length.
    QList<ScriptScene> finish(qsizetype length);

private:
    void close(qsizetype end);

    struct ViewHash {
        size_t operator()(QStringView view) const noexcept { return qHash(view); }
    };
    // Texts made from views during one reading, each key viewing its value.
    using MadeTexts = std::unordered_map<QStringView, QString, ViewHash>;
    // The text of a view, made once for the whole reading and shared by every scene that has it
    // (a cue's name in a cast, a heading's title).
    static const QString &made(MadeTexts &texts, QStringView text);
    // Adds a made name to the scene's names unless the scene has it already.
    void addMadeName(const QString &name);

    QList<ScriptScene> m_scenes;
    bool m_open = false;
    bool m_haveSummary = false;
    double m_bodyUnits = 0;
    double m_headingUnits = 0;
    QStringList m_names;
    MadeTexts m_madeNames;
    MadeTexts m_madeTitles;
    std::unordered_multimap<size_t, QStringList> m_madeCasts;  // by the hash of their names
};

// The name a cue's display text gives, as Screenplay::characterName does.
QStringView cueNameOf(QStringView cueText);

// Names that differ only in Unicode normalisation are one name.
QString nameKey(const QString &name);

} // namespace ScreenplayDetail
