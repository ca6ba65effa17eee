// The spelling checker built on Enchant, the desktop's spelling library, with Hunspell dictionaries.
#pragma once

#include "library/personalwordlist.h"
#include "library/spellchecker.h"

#include <QHash>
#include <QSet>

#include <atomic>
#include <memory>
#include <mutex>

class SaveQueue;
struct str_enchant_broker;
struct str_enchant_dict;

// One Enchant dictionary, with the user's personal word list. The list is the one Enchant keeps in
// its configuration folder ($ENCHANT_CONFIG_DIR, else $XDG_CONFIG_HOME/enchant), so it is shared
// with other desktop applications and survives restarts; but it is read and written here, with
// bounds (PersonalWordList), and Enchant itself is pointed at a private folder of this run, so that
// it never opens a file the user's folder holds.
class EnchantSpellChecker : public SpellChecker {
public:
    ~EnchantSpellChecker() override;
    EnchantSpellChecker(const EnchantSpellChecker &) = delete;
    EnchantSpellChecker &operator=(const EnchantSpellChecker &) = delete;

    // The dictionary of the first language (a tag such as "en_US") that has one installed,
    // Hunspell's before any other provider's, with the personal word list of that language; none
    // when no language has one. Loads files: for a worker thread.
    static std::unique_ptr<EnchantSpellChecker> open(const QStringList &languages);
    // The first language that has a dictionary installed, without opening it; none when no
    // language has one. Opens no file.
    static std::optional<QString> installedLanguage(const QStringList &languages);
    // The folder of the user's personal word lists, as Enchant finds it.
    static QString wordListFolder();

    // The language tag of the dictionary.
    QString language() const { return m_language; }
    const PersonalWordList &wordList() const { return m_wordList; }

    bool isCorrect(const QString &word) override;
    QStringList suggestions(const QString &word) override;
    void learn(const QString &word) override;
    // The word is taken at once; it is written on a thread of its own, and `kept` hears from there.
    // A word that could not be written is taken back at the next use, and flagged again.
    void learnThen(const QString &word, Kept kept) override;
    void ignore(const QString &word) override;
    std::optional<QString> wordListProblem() const override;
    std::optional<QString> learningProblem(const QString &word) const override;

    // Waits until the words learned so far are on disk.
    void finishWriting();

private:
    EnchantSpellChecker(str_enchant_broker *broker, str_enchant_dict *dictionary, QString language,
                        PersonalWordList wordList);

    str_enchant_broker *m_broker;
    str_enchant_dict *m_dictionary;
    QString m_language;
    PersonalWordList m_wordList;
    QSet<QString> m_ignored;
    // Learned words reach the disk here, one after another, never on the caller's thread.
    std::unique_ptr<SaveQueue> m_writes;
    // Failures of those writes, taken in on the next use: the problem, and the words not written
    // (with whether each had to leave the exclusion list).
    std::shared_ptr<std::atomic<int>> m_writeFailure;
    struct Unwritten {
        std::mutex mutex;
        QList<std::pair<QString, bool>> words;
    };
    std::shared_ptr<Unwritten> m_unwritten;
    // Takes back the words whose writes failed.
    void forgetUnwritten();
    // A script repeats its words: each is asked of the dictionary once.
    QHash<QString, bool> m_known;
};
