/*
 * Runs the spelling rules against the installed US English dictionary and checks how personal word
 * lists are read, extended and refused. Text goes through the splitter, which leaves out notes and
 * boneyards, then each remaining word is put to a checker, and the flagged ranges are compared as
 * brackets in the text. One checker, opened first, serves the tests of the rules, and what it
 * learns or ignores stays with it from test to test. Tests of word list files point the list
 * folder at a temporary one before they open a checker of their own, and the shared folder is put
 * back after each test.
 */
#include "library/enchantspellchecker.h"
#include "library/helpers_fifo.h"
#include "library/helpers_spelling.h"
#include "library/helpers_watchdog.h"
#include "library/personalwordlist.h"
#include "library/spelling.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using SpellingTest::flagged;

class TestSpelling : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Qt Test runs no test function once this one fails, so the others use m_english without
        // checking it.
        QVERIFY(m_config.isValid());
        m_english = SpellingTest::english(m_config);
        QVERIFY2(m_english, "hunspell-en-us is installed");
        QCOMPARE(m_english->language(), u"en_US"_s);
    }

    void flaggedWords_data()
    {
        // The expected text is the input with brackets round each flagged word, so a range that is
        // one character off shows up as well as a missing one.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *name, const QString &text, const QString &expected) {
            QTest::newRow(name) << text << expected;
        };
        row("plain misspelling", u"He took teh gun."_s, u"He took [teh] gun."_s);
        // A word in capitals passes here even when misspelled, as in the heading and transition
        // rows; the heading typed in lower case has its misspelling flagged.
        row("capitalised cue", u"JOHNN\nHello thre."_s, u"JOHNN\nHello [thre]."_s);
        row("heading in capitals", u"INT. KICHEN - DAY\n\nShe waits."_s, u"INT. KICHEN - DAY\n\nShe waits."_s);
        row("heading typed in lower case", u"int. kichen - day"_s, u"int. [kichen] - day"_s);
        row("transition", u"SMASH CUTT TO:"_s, u"SMASH CUTT TO:"_s);
        row("note line", u"[[Fix teh ending]]\nteh"_s, u"[[Fix teh ending]]\n[teh]"_s);
        row("note inside a line", u"She waits [[teh pause]] for teh clock."_s,
            u"She waits [[teh pause]] for [teh] clock."_s);
        // The first two brackets belong to the text and the third marks the flagged word.
        row("unclosed note is text", u"She waits [[teh"_s, u"She waits [[[teh]"_s);
        row("boneyard inside a line", u"She /* teh */ runs teh mile."_s, u"She /* teh */ runs [teh] mile."_s);
        // The boneyard opens on the first line and closes on the third, so the state has to be
        // carried between lines, and checking resumes right after the close.
        row("boneyard over lines", u"/* Cut:\nteh scene\n*/ teh end"_s, u"/* Cut:\nteh scene\n*/ [teh] end"_s);
        // Unlike a note, a boneyard left open hides everything to the end of the text.
        row("boneyard never closed", u"Fine.\n/* teh\nteh"_s, u"Fine.\n/* teh\nteh"_s);
        row("apostrophes inside words", u"Don't go, O'Brien, don’t."_s, u"Don't go, O'Brien, don’t."_s);
        row("misspelled with an apostrophe", u"You shoudn't."_s, u"You [shoudn't]."_s);
        row("apostrophe after a word", u"The dogs' bones."_s, u"The dogs' bones."_s);
        // A hyphenated compound is flagged as one range, not just its bad half; in the next row
        // two hyphens separate words.
        row("hyphenated words", u"A well-known, well-knwon face."_s, u"A well-known, [well-knwon] face."_s);
        row("double hyphen is a dash", u"He was--teh end."_s, u"He was--[teh] end."_s);
        row("words with digits", u"Room 12b, 3rd floor, teh 1980s."_s, u"Room 12b, 3rd floor, [teh] 1980s."_s);
        // Both words are flagged, but whole: splitting at the accent would put the brackets round
        // a fragment such as "caf".
        row("accented words are whole", u"A café in Zürich."_s, u"A [café] in [Zürich]."_s);
        // The accent is a separate combining character after the e, and the range must reach past
        // it.
        row("decomposed accent stays in the word", u"A cafe\u0301 here."_s, u"A [cafe\u0301] here."_s);
        // The leading marker stays outside the brackets, so replacing the flagged range would
        // leave it in place.
        row("markers are not words", u"!teh door\n@Margaret\n.kichen\n> fade out <"_s,
            u"![teh] door\n@Margaret\n.[kichen]\n> fade out <"_s);
        row("emphasis markup", u"*teh* _word_ **bold**"_s, u"*[teh]* _word_ **bold**"_s);
        // Ranges count from the start of the whole text: the word here begins at offset 5, after
        // two empty lines and a blank one.
        row("blank and empty lines", u"\n\n  \nteh\n"_s, u"\n\n  \n[teh]\n"_s);
    }

    void flaggedWords()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(flagged(text, Spelling::misspellings(text, *m_english)), expected);
    }

    void boneyardStateFollowsTheLines_data()
    {
        QTest::addColumn<QString>("line");
        // Whether the line starts inside a boneyard, and whether the line after it does.
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        QTest::newRow("opens") << u"a /* b"_s << false << true;
        QTest::newRow("closes") << u"b */ a"_s << true << false;
        QTest::newRow("stray close outside") << u"b */ a"_s << false << false;
        QTest::newRow("opens and closes") << u"/* b */"_s << false << false;
        // The star that opens cannot also close, so these three characters leave the boneyard
        // open.
        QTest::newRow("slash star slash stays open") << u"/*/"_s << false << true;
        QTest::newRow("nothing") << u"plain"_s << true << true;
    }

    void boneyardStateFollowsTheLines()
    {
        QFETCH(QString, line);
        QFETCH(bool, before);
        QFETCH(bool, after);
        QCOMPARE(Spelling::boneyardAfter(line, before), after);
        // words() updates the state it is given, and must end up where boneyardAfter() does, or
        // the two would disagree about the lines that follow.
        bool state = before;
        Spelling::words(line, state);
        QCOMPARE(state, after);
        if (!Spelling::touchesBoneyard(line))
            QCOMPARE(after, before);
    }

    void wordsOfAStretchAreThoseOfTheWholeLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("inBoneyard");
        QTest::newRow("plain words") << u"She took teh gun, O'Brien's well-known gun."_s << false;
        QTest::newRow("notes before and inside") << u"She [[a note teh]] took teh gun [[another]] and ran."_s << false;
        QTest::newRow("boneyard opened on a line above") << u"gone */ She took /* teh gun */ and ran."_s << true;
        QTest::newRow("unclosed note is text") << u"She waits [[teh and teh"_s << false;
    }

    void wordsOfAStretchAreThoseOfTheWholeLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, inBoneyard);
        bool state = inBoneyard;
        const QList<TextRange> all = Spelling::words(line, state);
        // Takes the starting state from inBoneyard, because words() has already moved `state` on
        // to the end of the line.
        const QList<TextRange> skipped = Spelling::skippedParts(line, inBoneyard);
        // Every stretch between two places between words.
        for (qsizetype from = 0; from <= line.size(); ++from) {
            // Both ends run up to and including the line's length, which covers empty stretches as
            // well as the whole line.
            for (qsizetype to = from; to <= line.size(); ++to) {
                // A stretch that cuts through a word would hold a fragment that words() does not
                // list, so such pairs are passed over.
                if (!Spelling::isWordBoundary(line, from) || !Spelling::isWordBoundary(line, to))
                    continue;
                QList<TextRange> expected;
                for (const TextRange &word : all) {
                    if (word.location >= from && word.end() <= to)
                        expected.append(word);
                }
                // A stretch that starts inside a note cannot see the brackets that opened it. That
                // is why wordsBetween() is handed the skipped parts found over the whole line.
                QCOMPARE(Spelling::wordsBetween(line, skipped, from, to), expected);
            }
        }
    }

    void suggestionsComeBestFirstAndAsTyped()
    {
        const QStringList offered = m_english->suggestions(u"teh"_s);
        QVERIFY(!offered.isEmpty());
        QCOMPARE(offered.first(), u"the"_s);
        QVERIFY(!offered.contains(u"teh"_s));
        // A sentence's first word is offered what its lower-case form is, capitalised, first.
        QCOMPARE(Spelling::suggestions(*m_english, u"Teh", 5).first(), u"The"_s);
        QCOMPARE(Spelling::suggestions(*m_english, u"teh", 5).first(), u"the"_s);
        // The last argument caps the list, and this word has enough suggestions to fill it.
        QCOMPARE(Spelling::suggestions(*m_english, u"teh", 5).size(), 5);
        // Going to the dictionary, a curly apostrophe becomes straight and a letter with a
        // combining accent becomes one character. asTyped() goes the other way for the apostrophe:
        // the suggestion takes the kind used in the typed word.
        QCOMPARE(Spelling::dictionaryForm(u"O’Brien"_s), u"O'Brien"_s);
        QCOMPARE(Spelling::dictionaryForm(u"cafe\u0301"_s), u"café"_s);
        QCOMPARE(Spelling::asTyped(u"shouldn't"_s, u"shoudn’t"), u"shouldn’t"_s);
        QCOMPARE(Spelling::asTyped(u"shouldn't"_s, u"shoudn't"), u"shouldn't"_s);
    }

    void learnedWordsSurviveANewChecker()
    {
        const QString word = u"Zorblatt"_s;
        // Were the word known beforehand, the checks after learn() would prove nothing.
        QVERIFY(!m_english->isCorrect(word));
        m_english->learn(word);
        QVERIFY(m_english->isCorrect(word));
        // Kept in Enchant's own folder, which the test moved here, once the writer has caught up.
        m_english->finishWriting();
        QVERIFY(!QDir(m_config.path()).entryList({u"*.dic"_s}, QDir::Files).isEmpty());

        // Opened after finishWriting(), because the word is accepted in memory before it has to be
        // on disk, and a new checker knows only what it can read.
        const auto again = EnchantSpellChecker::open({u"en_US"_s});
        QVERIFY(again);
        QVERIFY(again->isCorrect(word));
        QCOMPARE(flagged(u"Zorblatt waits."_s, Spelling::misspellings(u"Zorblatt waits."_s, *again)),
                 u"Zorblatt waits."_s);
    }

    void ignoredWordsLastOnlyForTheChecker()
    {
        const QString word = u"Quibbix"_s;
        QVERIFY(!m_english->isCorrect(word));
        m_english->ignore(word);
        QVERIFY(m_english->isCorrect(word));
        // The first checker still accepts the word while this one does not, so ignoring a word
        // leaves nothing behind in the list folder.
        const auto again = EnchantSpellChecker::open({u"en_US"_s});
        QVERIFY(!again->isCorrect(word));
    }

    void languagesWithoutADictionary()
    {
        QVERIFY(!EnchantSpellChecker::open({u"xx_XX"_s}));
        QCOMPARE(EnchantSpellChecker::installedLanguage({u"xx_XX"_s}), std::nullopt);
        // Languages are tried in the order given, and one without a dictionary is passed over.
        QCOMPARE(EnchantSpellChecker::installedLanguage({u"xx_XX"_s, u"en_US"_s}), u"en_US"_s);
        const auto fallback = EnchantSpellChecker::open({u"xx_XX"_s, u"en_US"_s});
        QVERIFY(fallback);
        QCOMPARE(fallback->language(), u"en_US"_s);
        // The tests run in the C locale, which names no language: English (US) alone.
        QCOMPARE(spellingLanguages(), QStringList{u"en_US"_s});
    }

    void personalWordListsAreReadAsEnchantReadsThem()
    {
        QTemporaryDir folder;
        // Must come before open(). It also hides what other tests taught the shared checker, so
        // "Zorblatt" is unknown here.
        SpellingTest::keepWordListsIn(folder);
        // A byte order mark, a comment, a last line without its line end; one word excluded.
        writeFile(folder.filePath(u"en_US.dic"_s), "\xEF\xBB\xBFQuxley\n# Zorblatt\nzwimble  \nPlonk");
        writeFile(folder.filePath(u"en_US.exc"_s), "house\n");
        const auto checker = EnchantSpellChecker::open({u"en_US"_s});
        QVERIFY(checker);
        QCOMPARE(checker->wordListProblem(), std::nullopt);
        // A word listed with a capital matches itself and its form in capitals but not in lower
        // case; one listed in lower case matches all three. The spaces after "zwimble" do not
        // count, the commented word stays unknown, and "house" is flagged despite being in the
        // dictionary, because it is excluded.
        QCOMPARE(flagged(u"Quxley QUXLEY quxley zwimble Zwimble ZWIMBLE Zorblatt Plonk house"_s,
                         Spelling::misspellings(u"Quxley QUXLEY quxley zwimble Zwimble ZWIMBLE Zorblatt Plonk house"_s,
                                                *checker)),
                 u"Quxley QUXLEY [quxley] zwimble Zwimble ZWIMBLE [Zorblatt] Plonk [house]"_s);
        // Learning a word appends it on a line of its own and takes it off the exclusion list.
        checker->learn(u"house"_s);
        checker->learn(u"Zorblatt"_s);
        QVERIFY(checker->isCorrect(u"house"_s));
        checker->finishWriting();
        // "Plonk" had no line end, so one is added first; otherwise the list would gain
        // "Plonkhouse". The byte order mark, the comment and the trailing spaces stay as they
        // were.
        QCOMPARE(readFile(folder.filePath(u"en_US.dic"_s)),
                 QByteArray("\xEF\xBB\xBFQuxley\n# Zorblatt\nzwimble  \nPlonk\nhouse\nZorblatt\n"));
        // The exclusion list is emptied but not deleted.
        QCOMPARE(readFile(folder.filePath(u"en_US.exc"_s)), QByteArray());
        const auto again = EnchantSpellChecker::open({u"en_US"_s});
        QVERIFY(again->isCorrect(u"house"_s));
        QVERIFY(again->isCorrect(u"Zorblatt"_s));
    }

    void unsafeWordListsAreLeftAlone_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        // Reading a pipe that nobody writes to can block for good, and /dev/zero never comes to an
        // end, so either could hang a checker that simply opened the file.
        QTest::newRow("pipe as the word list") << u"en_US.dic"_s << u"pipe"_s << u"is not an ordinary file"_s;
        QTest::newRow("pipe as the exclusion list") << u"en_US.exc"_s << u"pipe"_s << u"is not an ordinary file"_s;
        QTest::newRow("link to /dev/zero as the word list") << u"en_US.dic"_s << u"zeros"_s
                                                             << u"is not an ordinary file"_s;
        QTest::newRow("link to /dev/zero as the exclusion list") << u"en_US.exc"_s << u"zeros"_s
                                                                  << u"is not an ordinary file"_s;
        QTest::newRow("word list over 1 MB") << u"en_US.dic"_s << u"large"_s << u"is larger than 1 MB"_s;
        QTest::newRow("exclusion list over 1 MB") << u"en_US.exc"_s << u"large"_s << u"is larger than 1 MB"_s;
    }

    void unsafeWordListsAreLeftAlone()
    {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        SpellingTest::keepWordListsIn(folder);
        const QString path = folder.filePath(file);
        // Declared out here so that the pipe lasts until the final check on whether anything
        // opened it.
        std::unique_ptr<PlantedFifo> pipe;
        if (kind == u"pipe"_s) {
            pipe = std::make_unique<PlantedFifo>(path);
            QVERIFY(pipe->made());
        } else if (kind == u"zeros"_s) {
            // The device reports a size of nought, so a check on size alone would let it through.
            QVERIFY(QFile::link(u"/dev/zero"_s, path));
        } else {
            // A word the dictionary lacks, repeated past the bound.
            QByteArray lines;
            // Each pass adds 15 bytes, so the file ends at most 15 bytes over the bound. Its two
            // words betray either kind of list being used: "Zorblatt" would be accepted, or
            // "house" flagged.
            while (lines.size() <= PersonalWordList::largestFile)
                lines += "Zorblatt\nhouse\n";
            writeFile(path, lines);
        }

        std::unique_ptr<EnchantSpellChecker> checker;
        {
            // The inner scope limits the watch to the opening itself.
            const Watchdog watchdog("Opening the dictionary beside " + file.toUtf8(), std::chrono::seconds(30));
            checker = EnchantSpellChecker::open({u"en_US"_s});
        }
        // A refused list costs the user only that list; the dictionary still opens.
        QVERIFY(checker);
        // The system dictionary alone.
        QCOMPARE(flagged(u"She took teh house, Zorblatt."_s, Spelling::misspellings(u"She took teh house, Zorblatt."_s, *checker)),
                 u"She took [teh] house, [Zorblatt]."_s);
        QVERIFY2(checker->wordListProblem().value_or(QString()).contains(reason), qPrintable(checker->wordListProblem().value_or(u"none"_s)));
        QVERIFY(checker->wordListProblem()->contains(path));
        // An absent problem becomes an empty string, which fails the next check with a message
        // instead of reading an empty optional.
        const QString refusal = checker->learningProblem(u"Zorblatt"_s).value_or(QString());
        QVERIFY2(refusal.contains(u"“Zorblatt” can’t be kept in your personal word list."_s), qPrintable(refusal));
        QVERIFY(refusal.contains(reason));
        const QFileInfo before(path);
        {
            const Watchdog watchdog("Learning a word beside " + file.toUtf8(), std::chrono::seconds(30));
            checker->learn(u"Zorblatt"_s);
            checker->finishWriting();
        }
        // With its list refused, learn() does not accept the word even for this checker's
        // lifetime.
        QVERIFY(!checker->isCorrect(u"Zorblatt"_s));
        const QFileInfo after(path);
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.size(), before.size());
        // Checked last, so that it covers learning as well as opening.
        if (pipe)
            QVERIFY2(!pipe->heldAReader(), "nothing opens the pipe");
    }

    void cleanup()
    {
        // Qt Test calls this after every test function and data row, failed ones included. By then
        // a test's own temporary folder is gone, so the setting must not keep pointing there.
        SpellingTest::keepWordListsIn(m_config);
    }

private:
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    static QByteArray readFile(const QString &path)
    {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("(unreadable)");
    }

    // Declared before the checker so that it is destroyed after it, and the folder outlives
    // whatever uses it.
    QTemporaryDir m_config;
    std::unique_ptr<EnchantSpellChecker> m_english;
};

QTEST_GUILESS_MAIN(TestSpelling)
#include "tst_spelling.moc"
