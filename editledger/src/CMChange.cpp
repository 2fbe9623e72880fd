#include <algorithm>
#include <editledger/CMChange.h>
#include <editledger/CMEditLedger.h>
#include <editledger/CMLedgerLocator.h>
#include <editledger/CMMultipleChange.h>
#include <pf/Assertion.h>
#include <pf/Class.h>
#include <vector>

namespace {

// The changes open now, in the order they were started. Changes nest by time: the innermost open
// multiple change collects every change started after it. The list keeps them alive while open.
std::vector<pf::Ref<CMChange>>& openChanges()
{
    static std::vector<pf::Ref<CMChange>> open;
    return open;
}

CMMultipleChange* innermostOpenGroup()
{
    auto& open = openChanges();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (auto* group = dynamic_cast<CMMultipleChange*>(it->get()))
            return group;
    }
    return nullptr;
}

bool isEmptyGroup(const CMChange& change)
{
    auto* group = dynamic_cast<const CMMultipleChange*>(&change);
    return group && !group->hasParts();
}

} // namespace

CMChange::CMChange() = default;
CMChange::~CMChange() = default;

pf::Class& CMChange::classObject()
{
    static pf::Class& defined = pf::Class::define<CMChange>("CMChange", pf::Object::classObject());
    return defined;
}

const pf::Class& CMChange::objectClass() const
{
    return classObject();
}

void CMChange::startChangeInView(pf::Object* view)
{
    pf::assertion(m_state == State::Created, "A change is started once.");
    if (m_state != State::Created)
        return;
    saveBeforeChange();

    if (CMMultipleChange* group = innermostOpenGroup()) {
        CMEditLedger* ledger = group->m_role == Role::Nothing ? nullptr : group->m_ledger.get();
        if (ledger && !ledger->areChangesDisabled()) {
            m_role = Role::Part;
            m_ledger = ledger;
            m_group = group;
            group->m_parts.emplace_back(this);
        }
    } else if (CMEditLedger* ledger = CMLedgerLocator::ledgerFor(view)) {
        // Even an edit that is not recorded must not reach the latest step's after state.
        if (ledger->areChangesDisabled()) {
            ledger->stopAbsorbing();
        } else {
            m_role = ledger->offerToLatest(*this) ? Role::Absorbed : Role::Step;
            m_ledger = ledger;
        }
    }
    m_state = State::Open;
    openChanges().emplace_back(this);
}

void CMChange::endChange()
{
    if (m_state == State::Ended)
        return;
    pf::assertion(m_state == State::Open, "A change that was never started cannot be ended.");
    if (m_state != State::Open)
        return;
    pf::Ref protect{*this};
    closeInnerChanges(true);
    saveAfterChange();
    close();

    switch (m_role) {
    case Role::Nothing:
        break;
    case Role::Step:
        if (CMEditLedger* ledger = m_ledger.get(); ledger && !isEmptyGroup(*this))
            ledger->record(*this);
        break;
    case Role::Absorbed:
        if (CMEditLedger* ledger = m_ledger.get())
            ledger->changeWasDone();
        break;
    case Role::Part:
        if (isEmptyGroup(*this))
            m_group->removePart(*this);
        break;
    }
    m_group = nullptr;
}

void CMChange::abandonChange()
{
    if (m_state != State::Open)
        return;
    pf::Ref protect{*this};
    closeInnerChanges(false);
    close();
    if (m_role == Role::Part)
        m_group->removePart(*this);
    m_role = Role::Nothing;
    m_group = nullptr;
}

void CMChange::close()
{
    auto& open = openChanges();
    auto it = std::find(open.rbegin(), open.rend(), this);
    if (it != open.rend())
        open.erase(std::next(it).base());
    m_state = State::Ended;
}

// The changes started after a multiple change are inside it; it closes those still open, innermost
// first, before it closes itself.
void CMChange::closeInnerChanges(bool end)
{
    if (!dynamic_cast<CMMultipleChange*>(this))
        return;
    auto& open = openChanges();
    while (!open.empty() && open.back() != this) {
        pf::Ref<CMChange> inner = open.back();
        if (end)
            inner->endChange();
        else
            inner->abandonChange();
    }
}

void CMChange::setUndoChangeName(std::string undoName, std::string redoName)
{
    m_undoName = std::move(undoName);
    m_redoName = std::move(redoName);
}

void CMChange::saveBeforeChange()
{
}
void CMChange::saveAfterChange()
{
}
void CMChange::undoChange()
{
}
void CMChange::redoChange()
{
}
std::string CMChange::undoChangeName() const
{
    return m_undoName;
}
std::string CMChange::redoChangeName() const
{
    return m_redoName;
}
bool CMChange::subsumeChange(CMChange&)
{
    return false;
}
void CMChange::finishChange()
{
}
bool CMChange::isRealChange() const
{
    return true;
}
