#pragma once

// Makes the symbols of the toolbar, the inspectors and the scene board available (once).
void initToolSymbols();
