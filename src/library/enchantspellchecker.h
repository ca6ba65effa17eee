// The spelling checker built on Enchant, the desktop's spelling library, with Hunspell dictionaries.
#pragma once

#include "library/spellchecker.h"

#include <QHash>

#include <memory>

struct str_enchant_broker;
struct str_enchant_dict;

// One Enchant dictionary. The personal word list is Enchant's own, kept in its configuration
// folder ($ENCHANT_CONFIG_DIR, else $XDG_CONFIG_HOME/enchant), so it is shared with other desktop
// applications and survives restarts.
class EnchantSpellChecker : public SpellChecker {
public:
    ~EnchantSpellChecker() override;
    EnchantSpellChecker(const EnchantSpellChecker &) = delete;
    EnchantSpellChecker &operator=(const EnchantSpellChecker &) = delete;

    // The dictionary of the first language (a tag such as "en_US") that has one installed,
    // Hunspell's before any other provider's; none when no language has one.
    static std::unique_ptr<EnchantSpellChecker> open(const QStringList &languages);
    // The first language that has a dictionary installed, without opening it (which would write
    // the personal word list); none when no language has one.
    static std::optional<QString> installedLanguage(const QStringList &languages);

    // The language tag of the dictionary.
    QString language() const { return m_language; }

    bool isCorrect(const QString &word) override;
    QStringList suggestions(const QString &word) override;
    void learn(const QString &word) override;
    void ignore(const QString &word) override;

private:
    EnchantSpellChecker(str_enchant_broker *broker, str_enchant_dict *dictionary, QString language);

    str_enchant_broker *m_broker;
    str_enchant_dict *m_dictionary;
    QString m_language;
    // A script repeats its words: each is asked of the dictionary once.
    QHash<QString, bool> m_known;
};
