#include "library/spellchecker.h"

#include "library/enchantspellchecker.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

struct SystemChecker {
    bool opened = false;
    std::shared_ptr<SpellChecker> checker;
};

SystemChecker &systemChecker()
{
    static SystemChecker shared;
    return shared;
}

QString englishUS()
{
    return QStringLiteral("en_US");
}

} // namespace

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

std::shared_ptr<SpellChecker> systemSpellChecker()
{
    SystemChecker &shared = systemChecker();
    if (!shared.opened) {
        shared.opened = true;
        shared.checker = EnchantSpellChecker::open(spellingLanguages());
    }
    return shared.checker;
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

void replaceSystemSpellChecker(std::shared_ptr<SpellChecker> checker)
{
    SystemChecker &shared = systemChecker();
    shared.opened = true;
    shared.checker = std::move(checker);
}
