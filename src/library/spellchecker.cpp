/*
 * One checker serves the whole run and is opened on demand. The first request posts the opening to
 * a worker queue, requests made meanwhile join a waiting list, and a queued call brings the result
 * back to be stored and handed to that list in order. A generation number lets a replacement win
 * over an opening still under way. The two problem queries ask the opened checker when there is
 * one and otherwise look at what is installed, without starting an opening.
 */
#include "library/spellchecker.h"

#include "library/enchantspellchecker.h"
#include "library/savequeue.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>

namespace {

struct Waiting {
    // Turns null when the object is destroyed, which is how deliver() knows to skip the callback.
    QPointer<QObject> context;
    std::function<void(std::shared_ptr<SpellChecker>)> ready;
};

// Main thread only; the worker hands its result over with a queued call.
struct SystemChecker {
    bool opened = false;
    bool opening = false;
    int generation = 0;  // raised when a checker is given, so an open under way is dropped
    std::shared_ptr<SpellChecker> checker;
    QList<Waiting> waiting;

    void deliver()
    {
        // The list is emptied before the callbacks run, so one that makes a new request cannot
        // change the list being walked.
        const QList<Waiting> called = std::exchange(waiting, {});
        for (const Waiting &entry : called) {
            if (entry.context)
                entry.ready(checker);
        }
    }
};

SystemChecker &systemChecker()
{
    static SystemChecker shared;
    return shared;
}

// The thread dictionaries are opened on.
SaveQueue &openingQueue()
{
    static SaveQueue queue(QStringLiteral("Inkwarden.Spelling"));
    return queue;
}

QString englishUS()
{
    return QStringLiteral("en_US");
}

} // namespace

// The list is never empty, so first() on it is valid. A German system gives de_DE, en_US; a US
// English one gives en_US alone.
QStringList spellingLanguages()
{
    QStringList languages;
    const QString locale = QLocale::system().name();
    // "C" and "POSIX" name no language.
    if (locale.contains(u'_') && locale != englishUS())
        languages.append(locale);
    languages.append(englishUS());
    return languages;
}

void requestSystemSpellChecker(QObject *context, std::function<void(std::shared_ptr<SpellChecker>)> ready)
{
    SystemChecker &shared = systemChecker();
    // Opened with a null checker is a final answer too: no dictionary was found and no second
    // attempt is made. Here the callback runs before this function returns.
    if (shared.opened) {
        ready(shared.checker);
        return;
    }
    shared.waiting.append({context, std::move(ready)});
    if (shared.opening)
        return;
    shared.opening = true;
    const int generation = shared.generation;
    const QStringList languages = spellingLanguages();
    openingQueue().post([languages, generation] {
        std::shared_ptr<SpellChecker> opened = EnchantSpellChecker::open(languages);
        // The queue is a static whose destructor still runs posted jobs, so this can be reached at
        // exit when the application object is gone and nothing is left to deliver to.
        QCoreApplication *application = QCoreApplication::instance();
        if (!application)
            return;
        QMetaObject::invokeMethod(
            application,
            [opened, generation] {
                SystemChecker &shared = systemChecker();
                // An opening begun at generation 0 is dropped if a replacement raised it to 1
                // meanwhile; the replacement has already answered those who were waiting.
                if (generation != shared.generation)
                    return;
                shared.opening = false;
                shared.opened = true;
                shared.checker = opened;
                shared.deliver();
            },
            Qt::QueuedConnection);
    });
}

std::optional<QString> spellCheckingProblem()
{
    const SystemChecker &shared = systemChecker();
    const bool available = shared.opened ? shared.checker != nullptr
                                         : EnchantSpellChecker::installedLanguage(spellingLanguages()).has_value();
    if (available)
        return std::nullopt;
    const QStringList languages = spellingLanguages();
    const QLocale locale(languages.first());
    const QString language = QStringLiteral("%1 (%2)").arg(QLocale::languageToString(locale.language()),
                                                           QLocale::territoryToString(locale.territory()));
    // Two entries mean the system's own language comes first and English (US) is the fallback, so
    // the message names both.
    if (languages.size() > 1) {
        return QCoreApplication::translate("SpellChecker",
                                           "Spelling can’t be checked: no dictionary is installed for %1 or "
                                           "for English (US). Install a Hunspell dictionary, such as "
                                           "hunspell-en-us, and open Inkwarden again.")
            .arg(language);
    }
    return QCoreApplication::translate("SpellChecker",
                                       "Spelling can’t be checked: no English (US) dictionary is installed. "
                                       "Install a Hunspell dictionary, such as hunspell-en-us, and open "
                                       "Inkwarden again.");
}

std::optional<QString> wordListProblem()
{
    const SystemChecker &shared = systemChecker();
    if (shared.opened)
        return shared.checker ? shared.checker->wordListProblem() : std::nullopt;
    const std::optional<QString> language = EnchantSpellChecker::installedLanguage(spellingLanguages());
    if (!language)
        return std::nullopt;
    return PersonalWordList::look(EnchantSpellChecker::wordListFolder(), *language);
}

void replaceSystemSpellChecker(std::shared_ptr<SpellChecker> checker)
{
    SystemChecker &shared = systemChecker();
    ++shared.generation;
    shared.opening = false;
    shared.opened = true;
    shared.checker = std::move(checker);
    // Requests waiting for the abandoned opening get the replacement instead.
    shared.deliver();
}
