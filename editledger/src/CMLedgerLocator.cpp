/*
 * Holds the one installed locator, a plain pointer, and asks it for the manager that a change
 * belongs to.
 */
#include <editledger/CMLedgerLocator.h>
#include <utility>

namespace {
CMLedgerLocator* installedLocator = nullptr;
}

CMLedgerLocator* CMLedgerLocator::installed()
{
    return installedLocator;
}

CMLedgerLocator* CMLedgerLocator::install(CMLedgerLocator* locator)
{
    return std::exchange(installedLocator, locator);
}

CMEditLedger* CMLedgerLocator::ledgerFor(pf::Object* view)
{
    if (!installedLocator)
        return nullptr;
    // A view without a manager answers null; the key and main windows are not tried for it.
    if (view)
        return installedLocator->ledgerForView(*view);
    if (CMEditLedger* ledger = installedLocator->keyWindowLedger())
        return ledger;
    return installedLocator->mainWindowLedger();
}
