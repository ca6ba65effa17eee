#include "model/fdxoriginal.h"

#include "model/draft.h"

namespace FDX {

bool Original::matches(const Draft &draft) const
{
    // Code-unit equality, so canonically equal but differently composed text counts as a change.
    return draft.source == source && draft.title == title && draft.author == author;
}

} // namespace FDX
