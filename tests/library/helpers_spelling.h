// Shared by the spelling tests: a readable form of flagged words, and a personal word list of their own.
#pragma once

#include "library/enchantspellchecker.h"
#include "model/common.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace SpellingTest {

// The text with every flagged word in brackets, so a row reads like the screen.
inline QString flagged(const QString &text, const QList<TextRange> &ranges)
{
    QString shown = text;
    for (auto range = ranges.crbegin(); range != ranges.crend(); ++range) {
        shown.insert(range->end(), u']');
        shown.insert(range->location, u'[');
    }
    return shown;
}

// Enchant keeps the personal word list in the folder given, never in the user's home. Called
// before the first dictionary is opened.
inline void keepWordListsIn(const QTemporaryDir &folder)
{
    qputenv("ENCHANT_CONFIG_DIR", QFile::encodeName(folder.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
}

// The English (US) dictionary the packages install, its word list in the folder given.
inline std::unique_ptr<EnchantSpellChecker> english(const QTemporaryDir &wordLists)
{
    keepWordListsIn(wordLists);
    return EnchantSpellChecker::open({QStringLiteral("en_US")});
}

} // namespace SpellingTest
