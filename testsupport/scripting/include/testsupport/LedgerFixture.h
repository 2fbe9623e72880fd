#pragma once

#include <editledger/CMLedgerLocator.h>
#include <map>

// Routes the changes of a test to undo managers of its choosing, in place of the document framework:
// installed for its lifetime, then the locator it replaced is put back. By default every change goes
// to the one manager given; `views` sends the changes of particular views elsewhere.
class TestLedgerLocator : public CMLedgerLocator {
public:
    explicit TestLedgerLocator(CMEditLedger* ledger = nullptr)
        : anyView(ledger)
        , key(ledger)
        , main(ledger)
    {
        m_previous = install(this);
    }
    ~TestLedgerLocator() override { install(m_previous); }
    TestLedgerLocator(const TestLedgerLocator&) = delete;
    TestLedgerLocator& operator=(const TestLedgerLocator&) = delete;

    std::map<const pf::Object*, CMEditLedger*> views;
    CMEditLedger* anyView; // for the views not in `views`
    CMEditLedger* key; // for a change with no view
    CMEditLedger* main; // for a change with no view when `key` is null

    CMEditLedger* ledgerForView(pf::Object& view) override
    {
        auto found = views.find(&view);
        return found == views.end() ? anyView : found->second;
    }
    CMEditLedger* keyWindowLedger() override { return key; }
    CMEditLedger* mainWindowLedger() override { return main; }

private:
    CMLedgerLocator* m_previous;
};
