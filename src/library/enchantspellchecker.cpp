#include "library/enchantspellchecker.h"

#include <enchant.h>

namespace {

// Hunspell first for every language, as the desktop's other editors read them; Enchant's own
// ordering would prefer Aspell for English where both are installed.
void preferHunspell(EnchantBroker *broker, const QByteArray &tag)
{
    enchant_broker_set_ordering(broker, tag.constData(), "hunspell,nuspell,aspell");
}

// Words are asked for once each; a text of unusual variety starts the memory over.
constexpr qsizetype knownWordsLimit = 200'000;

} // namespace

EnchantSpellChecker::EnchantSpellChecker(EnchantBroker *broker, EnchantDict *dictionary, QString language)
    : m_broker(broker)
    , m_dictionary(dictionary)
    , m_language(std::move(language))
{
}

EnchantSpellChecker::~EnchantSpellChecker()
{
    enchant_broker_free_dict(m_broker, m_dictionary);
    enchant_broker_free(m_broker);
}

std::optional<QString> EnchantSpellChecker::installedLanguage(const QStringList &languages)
{
    EnchantBroker *broker = enchant_broker_init();
    if (!broker)
        return std::nullopt;
    std::optional<QString> found;
    for (const QString &language : languages) {
        if (enchant_broker_dict_exists(broker, language.toUtf8().constData()) == 1) {
            found = language;
            break;
        }
    }
    enchant_broker_free(broker);
    return found;
}

std::unique_ptr<EnchantSpellChecker> EnchantSpellChecker::open(const QStringList &languages)
{
    EnchantBroker *broker = enchant_broker_init();
    if (!broker)
        return nullptr;
    preferHunspell(broker, QByteArrayLiteral("*"));
    for (const QString &language : languages) {
        const QByteArray tag = language.toUtf8();
        if (enchant_broker_dict_exists(broker, tag.constData()) != 1)
            continue;
        preferHunspell(broker, tag);
        if (EnchantDict *dictionary = enchant_broker_request_dict(broker, tag.constData()))
            return std::unique_ptr<EnchantSpellChecker>(new EnchantSpellChecker(broker, dictionary, language));
    }
    enchant_broker_free(broker);
    return nullptr;
}

bool EnchantSpellChecker::isCorrect(const QString &word)
{
    if (word.isEmpty())
        return true;
    const auto known = m_known.constFind(word);
    if (known != m_known.constEnd())
        return *known;
    const QByteArray utf8 = word.toUtf8();
    // A negative answer is an error of the dictionary: the word is not flagged for it.
    const bool correct = enchant_dict_check(m_dictionary, utf8.constData(), utf8.size()) <= 0;
    if (m_known.size() >= knownWordsLimit)
        m_known.clear();
    m_known.insert(word, correct);
    return correct;
}

QStringList EnchantSpellChecker::suggestions(const QString &word)
{
    QStringList result;
    if (word.isEmpty())
        return result;
    const QByteArray utf8 = word.toUtf8();
    size_t count = 0;
    char **list = enchant_dict_suggest(m_dictionary, utf8.constData(), utf8.size(), &count);
    if (!list)
        return result;
    for (size_t i = 0; i < count; ++i) {
        const QString suggestion = QString::fromUtf8(list[i]);
        if (!suggestion.isEmpty() && suggestion != word && !result.contains(suggestion))
            result.append(suggestion);
    }
    enchant_dict_free_string_list(m_dictionary, list);
    return result;
}

void EnchantSpellChecker::learn(const QString &word)
{
    if (word.isEmpty())
        return;
    const QByteArray utf8 = word.toUtf8();
    enchant_dict_add(m_dictionary, utf8.constData(), utf8.size());
    m_known.insert(word, true);
}

void EnchantSpellChecker::ignore(const QString &word)
{
    if (word.isEmpty())
        return;
    const QByteArray utf8 = word.toUtf8();
    enchant_dict_add_to_session(m_dictionary, utf8.constData(), utf8.size());
    m_known.insert(word, true);
}
