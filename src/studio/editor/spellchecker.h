#pragma once

#include "model/common.h"

#include <QList>
#include <QString>

#include <memory>

// A spelling checker the editor can ask about its text. The editor checks spelling only while the
// setting is on and a checker is present; without one, spell checking stays off.
class SpellChecker {
public:
    virtual ~SpellChecker() = default;
    // The ranges of misspelled words in the text, in UTF-16 units.
    virtual QList<TextRange> misspellings(const QString &text) const = 0;
};

// The checker installed on this system, or none. No checker is bundled.
std::shared_ptr<const SpellChecker> systemSpellChecker();
