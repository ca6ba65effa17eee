// Registers the toolbar, inspector and scene board symbols compiled into the UI library.
#include "widgets/toolsymbols.h"

#include <QtGlobal>

// Compiled into the static UI library, so registered by hand.
static void initToolSymbolResources()
{
    Q_INIT_RESOURCE(toolssymbols);
}

void initToolSymbols()
{
    static const bool done = [] {
        initToolSymbolResources();
        return true;
    }();
    Q_UNUSED(done);
}
