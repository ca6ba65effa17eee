/*
 * Answers with a null pointer, which leaves the editor's spell checking off.
 */
#include "studio/editor/spellchecker.h"

std::shared_ptr<const SpellChecker> systemSpellChecker()
{
    return nullptr;
}
