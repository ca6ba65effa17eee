#include "library/personalwordlist.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QThread>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Enchant ignores lines longer than its read buffer.
constexpr qsizetype longestLine = 8192;
// Another program holding the list's lock is waited for this long, in short steps.
constexpr int lockAttempts = 40;
constexpr unsigned long lockPauseMilliseconds = 50;

QString fileName(const QString &folder, const QString &language, const char *suffix)
{
    return QDir(folder).filePath(language + QLatin1StringView(suffix));
}

// A file descriptor closed on every way out.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int value) : fd(value) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
};

// What a path holds, without opening it: none for an ordinary file within the bound or no file.
std::optional<PersonalWordList::Problem> lookAt(const QByteArray &path, bool *exists = nullptr)
{
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) {
        if (exists)
            *exists = false;
        return errno == ENOENT ? std::nullopt : std::optional(PersonalWordList::Problem::unreadable);
    }
    if (exists)
        *exists = true;
    if (!S_ISREG(info.st_mode))
        return PersonalWordList::Problem::notAFile;
    if (info.st_size > PersonalWordList::largestFile)
        return PersonalWordList::Problem::tooLarge;
    return std::nullopt;
}

// Opens a path that looked like an ordinary file and checks that what was opened is one: the path
// may have changed in between. Non-blocking, so that a pipe put there meanwhile cannot hold it.
std::optional<PersonalWordList::Problem> openChecked(const QByteArray &path, int flags, Descriptor &out)
{
    out.fd = ::open(path.constData(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (out.fd < 0)
        return PersonalWordList::Problem::unreadable;
    struct stat info {};
    if (::fstat(out.fd, &info) != 0)
        return PersonalWordList::Problem::unreadable;
    if (!S_ISREG(info.st_mode))
        return PersonalWordList::Problem::notAFile;
    if (info.st_size > PersonalWordList::largestFile)
        return PersonalWordList::Problem::tooLarge;
    // Reads and writes of an ordinary file wait as usual.
    ::fcntl(out.fd, F_SETFL, ::fcntl(out.fd, F_GETFL) & ~O_NONBLOCK);
    return std::nullopt;
}

// The whole of an ordinary file of at most the bound; none (and the problem) otherwise. A missing
// file reads as empty.
std::optional<QByteArray> readBounded(const QString &file, std::optional<PersonalWordList::Problem> &problem)
{
    const QByteArray path = QFile::encodeName(file);
    bool exists = false;
    problem = lookAt(path, &exists);
    if (problem)
        return std::nullopt;
    if (!exists)
        return QByteArray();
    Descriptor fd(-1);
    problem = openChecked(path, O_RDONLY, fd);
    if (problem)
        return std::nullopt;
    QByteArray bytes;
    bytes.resize(PersonalWordList::largestFile + 1);
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd.fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            problem = PersonalWordList::Problem::unreadable;
            return std::nullopt;
        }
        if (got == 0)
            break;
        filled += got;
    }
    // It grew past the bound after it was looked at.
    if (filled > PersonalWordList::largestFile) {
        problem = PersonalWordList::Problem::tooLarge;
        return std::nullopt;
    }
    bytes.truncate(filled);
    return bytes;
}

// The words of a list as Enchant reads them: one a line, a byte order mark before the first, lines
// starting with "#" and blank or overlong lines left out, trailing white space dropped, lines that
// are not UTF-8 skipped. Kept composed, as words are asked.
QSet<QString> parse(const QByteArray &bytes)
{
    QSet<QString> words;
    qsizetype start = 0;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        start = 3;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArrayView line(bytes.constData() + start, end - start);
        start = end + 1;
        if (line.size() >= longestLine)
            continue;
        while (!line.isEmpty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'
                                   || line.back() == '\v' || line.back() == '\f'))
            line.chop(1);
        if (line.isEmpty() || line.front() == '#')
            continue;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString word = decoder.decode(line);
        if (decoder.hasError())
            continue;
        words.insert(word.normalized(QString::NormalizationForm_C));
    }
    return words;
}

bool isCapitalised(const QString &word)
{
    if (word.isEmpty() || !(word.front().isUpper() || word.front().isTitleCase()))
        return false;
    for (qsizetype i = 1; i < word.size(); ++i) {
        if (word[i].isUpper() || word[i].isTitleCase())
            return false;
    }
    return true;
}

bool isInCapitals(const QString &word)
{
    bool capital = false;
    for (const QChar c : word) {
        if (c.isLower() || c.isTitleCase())
            return false;
        capital = capital || c.isUpper();
    }
    return capital;
}

// Takes a lock on the list as Enchant does, waiting a little for another program to release it.
bool lock(int fd)
{
    for (int attempt = 0; attempt < lockAttempts; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        QThread::msleep(lockPauseMilliseconds);
    }
    return false;
}

bool writeAll(int fd, QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += wrote;
    }
    return true;
}

// Makes the folder and its missing parents, each private to the user, as Enchant does; true when
// the folder is there.
bool makeFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
    struct stat info {};
    if (::stat(path.constData(), &info) == 0)
        return S_ISDIR(info.st_mode);
    for (qsizetype slash = path.indexOf('/', 1);; slash = path.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? path : path.first(slash);
        if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash < 0)
            break;
    }
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<PersonalWordList::Problem> append(const QString &file, const QByteArray &word)
{
    // A new profile has no folder yet: without one the word would be taken for this run alone.
    if (!makeFolder(QFileInfo(file).absolutePath()))
        return PersonalWordList::Problem::unwritable;
    const QByteArray path = QFile::encodeName(file);
    if (const auto problem = lookAt(path))
        return problem;
    Descriptor fd(-1);
    if (const auto problem = openChecked(path, O_RDWR | O_APPEND | O_CREAT, fd))
        return problem == PersonalWordList::Problem::unreadable ? PersonalWordList::Problem::unwritable : problem;
    if (!lock(fd.fd))
        return PersonalWordList::Problem::unwritable;
    struct stat info {};
    if (::fstat(fd.fd, &info) != 0)
        return PersonalWordList::Problem::unwritable;
    if (info.st_size + word.size() + 2 > PersonalWordList::largestFile)
        return PersonalWordList::Problem::tooLarge;
    QByteArray line;
    // A last line without its line end gets one first.
    char last = '\n';
    if (info.st_size > 0 && ::pread(fd.fd, &last, 1, info.st_size - 1) == 1 && last != '\n')
        line.append('\n');
    line.append(word);
    line.append('\n');
    return writeAll(fd.fd, line) ? std::nullopt : std::optional(PersonalWordList::Problem::unwritable);
}

// Writes the exclusion list again without the word.
std::optional<PersonalWordList::Problem> removeLine(const QString &file, const QString &word)
{
    std::optional<PersonalWordList::Problem> problem;
    const std::optional<QByteArray> bytes = readBounded(file, problem);
    if (!bytes)
        return problem;
    QByteArray kept;
    for (const QByteArray &line : bytes->split('\n')) {
        if (QString::fromUtf8(line).trimmed().normalized(QString::NormalizationForm_C) != word)
            kept += line + '\n';
    }
    kept.chop(1);
    if (kept == *bytes)
        return std::nullopt;
    Descriptor fd(-1);
    if (const auto opened = openChecked(QFile::encodeName(file), O_WRONLY, fd))
        return opened == PersonalWordList::Problem::unreadable ? PersonalWordList::Problem::unwritable : opened;
    if (!lock(fd.fd) || ::ftruncate(fd.fd, 0) != 0 || !writeAll(fd.fd, kept))
        return PersonalWordList::Problem::unwritable;
    return std::nullopt;
}

} // namespace

PersonalWordList PersonalWordList::read(const QString &folder, const QString &language)
{
    PersonalWordList list;
    list.m_path = fileName(folder, language, ".dic");
    list.m_exclusionPath = fileName(folder, language, ".exc");
    std::optional<Problem> problem;
    const std::optional<QByteArray> words = readBounded(list.m_path, problem);
    if (!words) {
        list.m_problem = problem;
        return list;
    }
    const std::optional<QByteArray> excluded = readBounded(list.m_exclusionPath, problem);
    if (!excluded) {
        list.m_problem = problem;
        return list;
    }
    list.m_words = parse(*words);
    list.m_excluded = parse(*excluded);
    list.m_problem.reset();
    return list;
}

std::optional<QString> PersonalWordList::look(const QString &folder, const QString &language)
{
    for (const char *suffix : {".dic", ".exc"}) {
        const QString path = fileName(folder, language, suffix);
        if (const auto problem = lookAt(QFile::encodeName(path)))
            return describe(*problem, path);
    }
    return std::nullopt;
}

bool PersonalWordList::matches(const QSet<QString> &words, const QString &word)
{
    if (words.isEmpty() || word.isEmpty())
        return false;
    if (words.contains(word))
        return true;
    const bool inCapitals = isInCapitals(word);
    if (!inCapitals && !isCapitalised(word))
        return false;
    if (words.contains(word.toLower()))
        return true;
    return inCapitals && words.contains(word.first(1) + word.sliced(1).toLower());
}

bool PersonalWordList::add(const QString &word, bool *wasExcluded)
{
    if (m_problem || word.isEmpty())
        return false;
    const bool excluded = m_excluded.remove(word);
    if (wasExcluded)
        *wasExcluded = excluded;
    m_words.insert(word);
    return true;
}

void PersonalWordList::forget(const QString &word, bool wasExcluded)
{
    m_words.remove(word);
    if (wasExcluded)
        m_excluded.insert(word);
}

void PersonalWordList::failWriting(Problem problem)
{
    m_problem = problem;
}

std::optional<PersonalWordList::Problem> PersonalWordList::write(const QString &path, const QString &exclusionPath,
                                                                 const QString &word, bool wasExcluded)
{
    if (const auto problem = append(path, word.toUtf8()))
        return problem;
    if (wasExcluded)
        return removeLine(exclusionPath, word);
    return std::nullopt;
}

QString PersonalWordList::describe(Problem problem, const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    switch (problem) {
    case Problem::notAFile:
        return QCoreApplication::translate("PersonalWordList",
                                           "Your personal word list, %1, is not an ordinary file, so Inkwarden "
                                           "leaves it alone: spelling is checked with the system dictionary alone.")
            .arg(shown);
    case Problem::tooLarge:
        return QCoreApplication::translate("PersonalWordList",
                                           "Your personal word list, %1, is larger than %2 MB, so Inkwarden leaves "
                                           "it alone: spelling is checked with the system dictionary alone.")
            .arg(shown)
            .arg(largestFile / (1 << 20));
    case Problem::unreadable:
        return QCoreApplication::translate("PersonalWordList",
                                           "Your personal word list, %1, can’t be read: spelling is checked with "
                                           "the system dictionary alone.")
            .arg(shown);
    case Problem::unwritable:
        return QCoreApplication::translate("PersonalWordList",
                                           "Your personal word list, %1, can’t be written, so no more words can be "
                                           "added to it.")
            .arg(shown);
    }
    return {};
}

QString PersonalWordList::describeLearning(const QString &word, Problem problem, const QString &path)
{
    return QCoreApplication::translate("PersonalWordList",
                                       "“%1” can’t be kept in your personal word list. %2 To accept the word until "
                                       "Inkwarden quits, choose Ignore Spelling.")
        .arg(word, describe(problem, path));
}

QString PersonalWordList::faultyPath() const
{
    // The word list unless only the exclusion list is at fault.
    const bool exclusion = !lookAt(QFile::encodeName(m_path)) && lookAt(QFile::encodeName(m_exclusionPath));
    return exclusion ? m_exclusionPath : m_path;
}

std::optional<QString> PersonalWordList::problemText() const
{
    if (!m_problem)
        return std::nullopt;
    return describe(*m_problem, faultyPath());
}

std::optional<QString> PersonalWordList::learningProblemText(const QString &word) const
{
    if (!m_problem)
        return std::nullopt;
    return describeLearning(word, *m_problem, faultyPath());
}
