// The spelling checker the script editor asks about words, and the one this system offers.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// A dictionary the script editor checks words against. Words come as the dictionary reads them
// (Spelling::dictionaryForm): composed, with a plain apostrophe.
class SpellChecker {
public:
    virtual ~SpellChecker() = default;
    // Whether the dictionary, the personal word list or this run's ignored words hold the word.
    virtual bool isCorrect(const QString &word) = 0;
    // Spellings offered in place of the word, best first; empty when there are none.
    virtual QStringList suggestions(const QString &word) = 0;
    // Adds the word to the user's personal word list, kept across runs.
    virtual void learn(const QString &word) = 0;
    // Accepts the word until the application quits.
    virtual void ignore(const QString &word) = 0;
};

// The languages a system checker is looked for in, in order: the user's locale, then English (US).
QStringList spellingLanguages();

// The checker every editor of this run shares, for the first of spellingLanguages() with an
// installed dictionary; none when there is none. Opened on first use only: opening a dictionary
// creates the user's personal word list.
std::shared_ptr<SpellChecker> systemSpellChecker();

// Why spelling cannot be checked here, or nothing when a dictionary is installed. Opens nothing.
std::optional<QString> spellCheckingProblem();

// Stands in for the system's checker for the rest of the run: a fake, or none to act as a system
// without dictionaries. For tests.
void replaceSystemSpellChecker(std::shared_ptr<SpellChecker> checker);
