// The user's personal word list and its exclusion list, in Enchant's files, read and kept with bounds.
#pragma once

#include <QSet>
#include <QString>

#include <optional>

// Enchant keeps the words a user adds in `<folder>/<language>.dic` and the words they removed in
// `<folder>/<language>.exc`, one word a line, shared by every desktop application that uses it. Both
// are read here rather than by Enchant, which opens whatever it finds there and reads it to the end:
// a pipe or a device held the window for good, and a huge list for seconds at every start and
// every word learned. A file that is not an ordinary one, or is larger than `largestFile`, is left
// alone, and so is the other list: spelling goes on with the system dictionary alone.
class PersonalWordList {
public:
    // About 100,000 words, many times what a writer adds by hand one Learn Spelling at a time; a
    // list this size reads in a few milliseconds and holds a few megabytes.
    static constexpr qint64 largestFile = 1 << 20;

    enum class Problem { notAFile, tooLarge, unreadable, unwritable };

    // No list: nothing known, nothing excluded, words cannot be kept.
    PersonalWordList() = default;

    // The lists of a language in a folder, or the reason they are not used. A missing file is an
    // empty list. Never opens a pipe or a device, and never reads past `largestFile`.
    static PersonalWordList read(const QString &folder, const QString &language);
    // Why the lists of a language in a folder would not be used, as the user reads it, found
    // without opening them; none when they would be.
    static std::optional<QString> look(const QString &folder, const QString &language);

    // Where the word list and the exclusion list are.
    QString path() const { return m_path; }
    QString exclusionPath() const { return m_exclusionPath; }
    std::optional<Problem> problem() const { return m_problem; }
    // Why the lists are not used, as the user reads it; none when they are.
    std::optional<QString> problemText() const;
    // Why a word cannot be kept, as the user reads it; none when it can.
    std::optional<QString> learningProblemText(const QString &word) const;

    // Whether the list holds the word, and whether the exclusion list does, with Enchant's rules: a
    // capitalised word matches its lower-case entry, a word in capitals its lower-case or capitalised one.
    bool contains(const QString &word) const { return matches(m_words, word); }
    bool excludes(const QString &word) const { return matches(m_excluded, word); }
    qsizetype size() const { return m_words.size(); }

    // Takes the word in for this run; false when the list cannot keep words. `wasExcluded` says
    // whether the word had to leave the exclusion list. The files are written with `write()`.
    bool add(const QString &word, bool *wasExcluded = nullptr);
    // Takes back a word added in this run that could not be written, as it was before add().
    void forget(const QString &word, bool wasExcluded);
    // Marks the list as unable to keep words from now on, after a failed write.
    void failWriting(Problem problem);

    // Appends the word to the word list at `path` and, when `wasExcluded`, takes it out of the
    // exclusion list. A missing folder is made first (as Enchant makes it, private to the user),
    // as it is on a new profile. Never opens a pipe or a device; for a worker thread, since it may
    // wait for another program's lock. Answers why it failed, or none.
    static std::optional<Problem> write(const QString &path, const QString &exclusionPath, const QString &word,
                                        bool wasExcluded);

    // Why a word list at `path` is not used, and why a word cannot be kept in it, as the user reads it.
    static QString describe(Problem problem, const QString &path);
    static QString describeLearning(const QString &word, Problem problem, const QString &path);

private:
    QString faultyPath() const;
    static bool matches(const QSet<QString> &words, const QString &word);

    QString m_path;
    QString m_exclusionPath;
    QSet<QString> m_words;
    QSet<QString> m_excluded;
    std::optional<Problem> m_problem = Problem::unreadable;
};
