#include <algorithm>
#include <editledger/CMChange.h>
#include <editledger/CMEditLedger.h>
#include <editledger/CMLedgerLocator.h>
#include <editledger/CMMultipleChange.h>
#include <pf/Assertion.h>
#include <pf/Class.h>
#include <pf/ExceptionReport.h>
#include <pf/Log.h>
#include <vector>

namespace {

// The changes open now, in the order they were started. The list keeps them alive while open.
std::vector<pf::Ref<CMChange>>& openChanges()
{
    static std::vector<pf::Ref<CMChange>> open;
    return open;
}

// The multiple changes among them, in the same order, so that finding the enclosing one does not
// walk every open part of a large edit.
std::vector<CMMultipleChange*>& openGroups()
{
    static std::vector<CMMultipleChange*> groups;
    return groups;
}

void abandonAfterReportedException()
{
    if (std::size_t count = CMChange::abandonOpenChanges())
        pf::log("Abandoned %zu changes left open by an exception", count);
}

bool isEmptyGroup(const CMChange& change)
{
    auto* group = dynamic_cast<const CMMultipleChange*>(&change);
    return group && !group->hasParts();
}

} // namespace

CMChange::CMChange() = default;
CMChange::~CMChange() = default;

PF_DEFINE_CLASS(CMChange, pf::Object);

// The innermost open multiple change started in the view. A change or a multiple change with no
// view goes by time alone, as it cannot tell its document apart.
CMMultipleChange* CMChange::enclosingGroup(const pf::Object* view)
{
    auto& groups = openGroups();
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        CMMultipleChange* group = *it;
        if (!view || !group->m_view || group->m_view.get() == view)
            return group;
    }
    return nullptr;
}

void CMChange::startChangeInView(pf::Object* view)
{
    static const bool reportsAbandon = (pf::addExceptionReportAction(abandonAfterReportedException), true);
    (void)reportsAbandon;
    pf::assertion(m_state == State::Created, "A change is started once.");
    if (m_state != State::Created)
        return;
    saveBeforeChange();

    m_view = view;
    if (CMMultipleChange* group = enclosingGroup(view)) {
        m_outer = group;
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
    if (auto* group = dynamic_cast<CMMultipleChange*>(this))
        openGroups().push_back(group);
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

std::size_t CMChange::abandonOpenChanges()
{
    auto& open = openChanges();
    std::size_t count = open.size();
    while (!open.empty()) {
        pf::Ref<CMChange> outermost = open.front();
        outermost->abandonChange();
    }
    return count;
}

bool CMChange::isOpenFor(const CMEditLedger& ledger)
{
    return std::ranges::any_of(openChanges(), [&](const auto& change) {
        return change->m_role != Role::Nothing && change->m_ledger.get() == &ledger;
    });
}

void CMChange::close()
{
    // Nested changes close last first; the parts of a large edit close in the order they started.
    auto& open = openChanges();
    if (!open.empty() && open.back() == this) {
        open.pop_back();
    } else {
        auto it = std::find(open.begin(), open.end(), this);
        if (it != open.end())
            open.erase(it);
    }
    auto& groups = openGroups();
    auto group = std::find(groups.rbegin(), groups.rend(), this);
    if (group != groups.rend())
        groups.erase(std::next(group).base());
    m_state = State::Ended;
    m_outer = nullptr;
}

bool CMChange::isInside(const CMChange& outer) const
{
    for (const CMChange* each = m_outer; each; each = each->m_outer) {
        if (each == &outer)
            return true;
    }
    return false;
}

// A multiple change closes the changes still open inside it, innermost first, before it closes
// itself; changes open in other views are not its own.
void CMChange::closeInnerChanges(bool end)
{
    if (!dynamic_cast<CMMultipleChange*>(this))
        return;
    auto& open = openChanges();
    for (;;) {
        auto inner = std::find_if(
            open.rbegin(), open.rend(), [&](const auto& each) { return each->isInside(*this); });
        if (inner == open.rend())
            return;
        pf::Ref<CMChange> closing = *inner;
        if (end)
            closing->endChange();
        else
            closing->abandonChange();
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
