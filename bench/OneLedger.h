#pragma once

#include <editledger/CMEditLedger.h>
#include <editledger/CMLedgerLocator.h>

// Sends every change of a benchmark to one undo manager while it lives, then puts back the locator
// it replaced.
class OneLedger final : public CMLedgerLocator {
public:
    explicit OneLedger(CMEditLedger& ledger)
        : m_ledger(ledger)
    {
        m_previous = install(this);
    }
    ~OneLedger() override { install(m_previous); }
    OneLedger(const OneLedger&) = delete;
    OneLedger& operator=(const OneLedger&) = delete;

    CMEditLedger* ledgerForView(pf::Object&) override { return &m_ledger; }
    CMEditLedger* keyWindowLedger() override { return &m_ledger; }
    CMEditLedger* mainWindowLedger() override { return &m_ledger; }

private:
    CMEditLedger& m_ledger;
    CMLedgerLocator* m_previous;
};
