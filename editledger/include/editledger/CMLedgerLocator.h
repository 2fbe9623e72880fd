#pragma once

#include <pf/Forward.h>

class CMEditLedger;

// How an outermost change finds the undo manager that records it: the document of the view's window,
// or for a change with no view the document of the key window, else of the main window. The document
// framework installs the locator; until one is installed no change is recorded.
class CMLedgerLocator {
public:
    virtual ~CMLedgerLocator() = default;

    // Null where there is no such window or document.
    virtual CMEditLedger* ledgerForView(pf::Object& view) = 0;
    virtual CMEditLedger* keyWindowLedger() = 0;
    virtual CMEditLedger* mainWindowLedger() = 0;

    // The installed locator (not owned), or null. install answers the one it replaces.
    static CMLedgerLocator* installed();
    static CMLedgerLocator* install(CMLedgerLocator* locator);

    // The manager for a change started in the view, or with no view when it is null.
    static CMEditLedger* ledgerFor(pf::Object* view);
};
