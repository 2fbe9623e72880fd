#pragma once

#include <editledger/CMChange.h>
#include <pf/Ref.h>

// Keeps a change from staying open when its edit throws: starts the change, and when the scope is
// left without end() (an exception unwinding, or an early return) ends it, so that whatever the edit
// did is recorded and can be undone. If ending then fails too, the change is abandoned.
//
//     CMChangeScope scope(*change, view);
//     edit();
//     scope.end();
class CMChangeScope {
public:
    CMChangeScope(CMChange& change, pf::Object* view);
    explicit CMChangeScope(CMChange& change)
        : CMChangeScope(change, nullptr)
    {
    }
    ~CMChangeScope();
    CMChangeScope(const CMChangeScope&) = delete;
    CMChangeScope& operator=(const CMChangeScope&) = delete;

    CMChange& change() const { return *m_change; }
    // Ends the change; its exceptions reach the caller.
    void end();

private:
    pf::Ref<CMChange> m_change;
};
