// The spelling checker the script editor asks about words, and the one this system offers.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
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
    // Told, once and on any thread, when a learned word is on the disk (nothing) or why it could not
    // be kept there, as the user reads it.
    using Kept = std::function<void(const std::optional<QString> &problem)>;
    // As learn(), telling `kept` how it went. A checker that keeps words at once tells it at once.
    virtual void learnThen(const QString &word, Kept kept)
    {
        learn(word);
        if (kept)
            kept(std::nullopt);
    }
    // Accepts the word until the application quits.
    virtual void ignore(const QString &word) = 0;
    // Why the personal word list is not used, as the user reads it; none when it is.
    virtual std::optional<QString> wordListProblem() const { return std::nullopt; }
    // Why learn() cannot keep the word, as the user reads it; none when it can.
    virtual std::optional<QString> learningProblem(const QString &word) const
    {
        Q_UNUSED(word);
        return std::nullopt;
    }
};

// The languages a system checker is looked for in, in order: the user's locale, then English (US).
QStringList spellingLanguages();

// Asks for the checker every editor of this run shares, for the first of spellingLanguages() with
// an installed dictionary. It is opened once, on first request, on a worker thread: opening loads
// the dictionary and reads the personal word list, which the window never waits for. `ready` gets
// the checker (none when no dictionary is installed) on the main thread once it is open, at once
// when it already is; it is not called when `context` is gone by then.
void requestSystemSpellChecker(QObject *context, std::function<void(std::shared_ptr<SpellChecker>)> ready);

// Why spelling cannot be checked here, or nothing when a dictionary is installed. Opens nothing.
std::optional<QString> spellCheckingProblem();

// Why the personal word list is not used, or nothing when it is: as the open checker found it, or
// else as the files look now. Opens nothing.
std::optional<QString> wordListProblem();

// Stands in for the system's checker for the rest of the run: a fake, or none to act as a system
// without dictionaries. For tests.
void replaceSystemSpellChecker(std::shared_ptr<SpellChecker> checker);
