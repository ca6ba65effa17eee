#include "library/enchantspellchecker.h"

#include "library/savequeue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <enchant.h>

#include <mutex>

namespace {

// Hunspell first for every language, as the desktop's other editors read them; Enchant's own
// ordering would prefer Aspell for English where both are installed.
void preferHunspell(EnchantBroker *broker, const QByteArray &tag)
{
    enchant_broker_set_ordering(broker, tag.constData(), "hunspell,nuspell,aspell");
}

// Words are asked for once each; a text of unusual variety starts the memory over.
constexpr qsizetype knownWordsLimit = 200'000;

constexpr char configVariable[] = "ENCHANT_CONFIG_DIR";

// Enchant opens whatever its configuration folder holds: the personal word lists of a language
// when its dictionary is requested (and reads them to the end, again after every change), its
// ordering file when a broker starts. So it works in a folder of this run's own, empty but for
// the files Enchant makes there itself; the user's lists are read by PersonalWordList.
struct EnchantFolder {
    std::mutex mutex;
    QTemporaryDir own{QDir::tempPath() + QStringLiteral("/Inkwarden-enchant-XXXXXX")};
    // The variable as the user set it, before it was pointed at our own folder.
    QByteArray userSetting;

    // Points Enchant at our folder; answers the folder of the user's word lists.
    QString redirect()
    {
        const std::lock_guard lock(mutex);
        const QByteArray ours = QFile::encodeName(own.path());
        const QByteArray current = qgetenv(configVariable);
        if (current != ours) {
            // Set anew since the last time (a test choosing its folder): that is the user's choice now.
            userSetting = current;
            if (own.isValid())
                qputenv(configVariable, ours);
        }
        if (!userSetting.isEmpty())
            return QFile::decodeName(userSetting);
        // Where Enchant looks without the variable: the user's configuration folder (GLib's rule).
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        const QString base = config.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : QFile::decodeName(config);
        return QDir(base).filePath(QStringLiteral("enchant"));
    }
};

EnchantFolder &enchantFolder()
{
    static EnchantFolder folder;
    return folder;
}

} // namespace

EnchantSpellChecker::EnchantSpellChecker(EnchantBroker *broker, EnchantDict *dictionary, QString language,
                                         PersonalWordList wordList)
    : m_broker(broker)
    , m_dictionary(dictionary)
    , m_language(std::move(language))
    , m_wordList(std::move(wordList))
    , m_writes(std::make_unique<SaveQueue>(QStringLiteral("Inkwarden.WordList")))
    , m_writeFailure(std::make_shared<std::atomic<int>>(0))
    , m_unwritten(std::make_shared<Unwritten>())
{
}

EnchantSpellChecker::~EnchantSpellChecker()
{
    // The words learned last are written before the checker goes.
    m_writes.reset();
    enchant_broker_free_dict(m_broker, m_dictionary);
    enchant_broker_free(m_broker);
}

QString EnchantSpellChecker::wordListFolder()
{
    return enchantFolder().redirect();
}

std::optional<QString> EnchantSpellChecker::installedLanguage(const QStringList &languages)
{
    enchantFolder().redirect();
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
    const QString folder = enchantFolder().redirect();
    EnchantBroker *broker = enchant_broker_init();
    if (!broker)
        return nullptr;
    preferHunspell(broker, QByteArrayLiteral("*"));
    for (const QString &language : languages) {
        const QByteArray tag = language.toUtf8();
        if (enchant_broker_dict_exists(broker, tag.constData()) != 1)
            continue;
        preferHunspell(broker, tag);
        if (EnchantDict *dictionary = enchant_broker_request_dict(broker, tag.constData())) {
            return std::unique_ptr<EnchantSpellChecker>(
                new EnchantSpellChecker(broker, dictionary, language, PersonalWordList::read(folder, language)));
        }
    }
    enchant_broker_free(broker);
    return nullptr;
}

void EnchantSpellChecker::forgetUnwritten()
{
    QList<std::pair<QString, bool>> words;
    {
        const std::lock_guard lock(m_unwritten->mutex);
        words = std::exchange(m_unwritten->words, {});
    }
    for (const auto &[word, wasExcluded] : std::as_const(words)) {
        m_wordList.forget(word, wasExcluded);
        m_known.remove(word);
    }
}

bool EnchantSpellChecker::isCorrect(const QString &word)
{
    if (word.isEmpty())
        return true;
    forgetUnwritten();
    const auto known = m_known.constFind(word);
    if (known != m_known.constEnd())
        return *known;
    bool correct = false;
    // As Enchant decides: words accepted for the run, then the exclusion list, the personal list
    // and the dictionary.
    if (m_ignored.contains(word)) {
        correct = true;
    } else if (m_wordList.excludes(word)) {
        correct = false;
    } else if (m_wordList.contains(word)) {
        correct = true;
    } else {
        const QByteArray utf8 = word.toUtf8();
        // A negative answer is an error of the dictionary: the word is not flagged for it.
        correct = enchant_dict_check(m_dictionary, utf8.constData(), utf8.size()) <= 0;
    }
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
        if (!suggestion.isEmpty() && suggestion != word && !result.contains(suggestion)
            && !m_wordList.excludes(suggestion))
            result.append(suggestion);
    }
    enchant_dict_free_string_list(m_dictionary, list);
    return result;
}

void EnchantSpellChecker::learn(const QString &word)
{
    learnThen(word, {});
}

void EnchantSpellChecker::learnThen(const QString &word, Kept kept)
{
    forgetUnwritten();
    const std::optional<QString> problem = word.isEmpty() ? std::nullopt : learningProblem(word);
    bool wasExcluded = false;
    if (word.isEmpty() || problem || !m_wordList.add(word, &wasExcluded)) {
        if (kept)
            kept(problem);
        return;
    }
    m_known.insert(word, true);
    m_writes->post([path = m_wordList.path(), exclusion = m_wordList.exclusionPath(), word, wasExcluded,
                    failure = m_writeFailure, unwritten = m_unwritten, kept = std::move(kept)] {
        const std::optional<PersonalWordList::Problem> written =
            PersonalWordList::write(path, exclusion, word, wasExcluded);
        if (written) {
            failure->store(int(*written) + 1);
            {
                const std::lock_guard lock(unwritten->mutex);
                unwritten->words.append({word, wasExcluded});
            }
        }
        if (kept)
            kept(written ? std::optional<QString>(PersonalWordList::describeLearning(word, *written, path)) : std::nullopt);
    });
}

void EnchantSpellChecker::ignore(const QString &word)
{
    if (word.isEmpty())
        return;
    m_ignored.insert(word);
    m_known.insert(word, true);
}

std::optional<QString> EnchantSpellChecker::wordListProblem() const
{
    if (const int failure = m_writeFailure->load())
        return PersonalWordList::describe(PersonalWordList::Problem(failure - 1), m_wordList.path());
    return m_wordList.problemText();
}

std::optional<QString> EnchantSpellChecker::learningProblem(const QString &word) const
{
    if (const int failure = m_writeFailure->load())
        return PersonalWordList::describeLearning(word, PersonalWordList::Problem(failure - 1), m_wordList.path());
    return m_wordList.learningProblemText(word);
}

void EnchantSpellChecker::finishWriting()
{
    m_writes->runAndWait([] {});
}
