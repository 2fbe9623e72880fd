#include "Titles.h"

#include <algorithm>
#include <editledger/CMChange.h>
#include <editledger/CMEditLedger.h>
#include <exception>
#include <functional>
#include <pf/Assertion.h>
#include <pf/Class.h>
#include <pf/Log.h>
#include <pf/Menu.h>
#include <utility>
#include <vector>

namespace {

// Changes started while the manager undoes or redoes are not recorded.
class SuspendedRecording {
public:
    explicit SuspendedRecording(CMEditLedger& ledger)
        : m_ledger(ledger)
    {
        m_ledger.disableChanges(nullptr);
    }
    ~SuspendedRecording() { m_ledger.enableChanges(nullptr); }
    SuspendedRecording(const SuspendedRecording&) = delete;
    SuspendedRecording& operator=(const SuspendedRecording&) = delete;

private:
    CMEditLedger& m_ledger;
};

// Puts one change of a failed step back; a failure here is logged, so that the step's own
// exception is the one that goes on.
void putBack(const std::function<void()>& action, const CMChange& change)
{
    try {
        action();
    } catch (const std::exception& failure) {
        pf::log("Could not put back %s after a failed undo or redo: %s", change.className(), failure.what());
    } catch (...) {
        pf::log("Could not put back %s after a failed undo or redo", change.className());
    }
}

} // namespace

CMEditLedger::CMEditLedger() = default;
CMEditLedger::~CMEditLedger() = default;

pf::Class& CMEditLedger::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        auto& defining = pf::Class::define<CMEditLedger>("CMEditLedger", pf::Responder::classObject());
        defining.addMethod("undo:", &CMEditLedger::undo);
        defining.addMethod("redo:", &CMEditLedger::redo);
        defining.addMethod("disableChanges:", &CMEditLedger::disableChanges);
        defining.addMethod("enableChanges:", &CMEditLedger::enableChanges);
        defining.addMethod("validateMenuItem:", &CMEditLedger::validateMenuItem);
        return defining;
    }();
    return defined;
}

// One step is a real change with the changes that are not real recorded after it; so undo goes
// down to the first real change, and redo takes the next change and the unreal ones after it.
// Moving a change from one list to the other and back answers whether the list still ends with it
// (the step may have emptied the history).
void CMEditLedger::undo(pf::Object*)
{
    if (m_done.empty() || isChangeOpen())
        return;
    pf::Ref protect{*this};
    m_latestAbsorbs = false;
    bool real = false;
    {
        SuspendedRecording suspended(*this);
        std::vector<pf::Ref<CMChange>> moved;
        try {
            while (!real && !m_done.empty()) {
                pf::Ref<CMChange> change = m_done.back();
                real = change->isRealChange();
                finish(*change);
                change->undoChange();
                if (m_done.empty() || m_done.back() != change)
                    break;
                m_done.pop_back();
                m_undone.push_back(change);
                moved.push_back(std::move(change));
            }
        } catch (...) {
            for (; !moved.empty() && !m_undone.empty() && m_undone.back() == moved.back(); moved.pop_back()) {
                putBack([&] { moved.back()->redoChange(); }, *moved.back());
                m_done.push_back(moved.back());
                m_undone.pop_back();
            }
            throw;
        }
    }
    // Changes that are not real (the marks of a text's editing) leave the document as it was.
    if (real)
        changeWasUndone();
}

void CMEditLedger::redo(pf::Object*)
{
    if (m_undone.empty() || isChangeOpen())
        return;
    pf::Ref protect{*this};
    bool real = false;
    {
        SuspendedRecording suspended(*this);
        std::vector<pf::Ref<CMChange>> moved;
        try {
            do {
                pf::Ref<CMChange> change = m_undone.back();
                real = real || change->isRealChange();
                change->redoChange();
                if (m_undone.empty() || m_undone.back() != change)
                    break;
                m_undone.pop_back();
                m_done.push_back(change);
                moved.push_back(std::move(change));
            } while (!m_undone.empty() && !m_undone.back()->isRealChange());
        } catch (...) {
            for (; !moved.empty() && !m_done.empty() && m_done.back() == moved.back(); moved.pop_back()) {
                putBack([&] { moved.back()->undoChange(); }, *moved.back());
                m_undone.push_back(moved.back());
                m_done.pop_back();
            }
            throw;
        }
        trimHistory();
    }
    if (real)
        changeWasRedone();
}

void CMEditLedger::disableChanges(pf::Object*)
{
    ++m_disabled;
}

void CMEditLedger::enableChanges(pf::Object*)
{
    pf::assertion(m_disabled > 0, "Changes enabled more often than disabled.");
    if (m_disabled > 0)
        --m_disabled;
}

// An edit no step undoes: no place in the history is the saved state any more.
void CMEditLedger::dirty(pf::Object*)
{
    m_savedPlaceReachable = false;
    m_dirty = true;
}

void CMEditLedger::clean(pf::Object*)
{
    stopAbsorbing();
    markSavedPlace();
}

void CMEditLedger::reset(pf::Object*)
{
    stopAbsorbing();
    m_done.clear();
    m_undone.clear();
    m_latestAbsorbs = false;
    markSavedPlace();
}

void CMEditLedger::changeWasDone()
{
    m_dirty = true;
}

void CMEditLedger::changeWasUndone()
{
    m_dirty = !isAtSavedPlace();
}

void CMEditLedger::changeWasRedone()
{
    m_dirty = !isAtSavedPlace();
}

std::string CMEditLedger::undoMenuTitle() const
{
    for (auto it = m_done.rbegin(); it != m_done.rend(); ++it) {
        if ((*it)->isRealChange()) {
            std::string name = (*it)->undoChangeName();
            return name.empty() ? CMLocalizedTitle(CMUndoTitle) : name;
        }
    }
    return CMLocalizedTitle(CMUndoTitle);
}

std::string CMEditLedger::redoMenuTitle() const
{
    if (!m_undone.empty() && m_undone.back()->isRealChange()) {
        if (std::string name = m_undone.back()->redoChangeName(); !name.empty())
            return name;
    }
    return CMLocalizedTitle(CMRedoTitle);
}

std::optional<CMMenuItemState> CMEditLedger::validateMenuAction(pf::Selector action) const
{
    static const pf::Selector undoAction("undo:");
    static const pf::Selector redoAction("redo:");
    if (action == undoAction)
        return CMMenuItemState{canUndo() && !isChangeOpen(), undoMenuTitle()};
    if (action == redoAction)
        return CMMenuItemState{canRedo() && !isChangeOpen(), redoMenuTitle()};
    return std::nullopt;
}

bool CMEditLedger::validateMenuItem(pf::MenuItem* item)
{
    if (!item || !item->action())
        return true;
    std::optional<CMMenuItemState> state = validateMenuAction(*item->action());
    if (!state)
        return true;
    item->setTitle(state->title);
    return state->enabled;
}

bool CMEditLedger::isChangeOpen() const
{
    return CMChange::isOpenFor(*this);
}

void CMEditLedger::setHistoryDepth(std::size_t depth)
{
    m_depth = depth;
    trimHistory();
}

bool CMEditLedger::offerToLatest(CMChange& newer)
{
    if (!m_latestAbsorbs || m_done.empty())
        return false;
    pf::Ref<CMChange> latest = m_done.back();
    if (latest->subsumeChange(newer))
        return true;
    stopAbsorbing();
    return false;
}

void CMEditLedger::stopAbsorbing()
{
    if (!std::exchange(m_latestAbsorbs, false) || m_done.empty())
        return;
    pf::Ref<CMChange> latest = m_done.back();
    finish(*latest);
}

void CMEditLedger::record(CMChange& change)
{
    // The saved place among the undone changes goes with them.
    if (m_savedChange
        && std::ranges::find(m_undone, m_savedChange, &pf::Ref<CMChange>::get) != m_undone.end())
        m_savedPlaceReachable = false;
    m_undone.clear();
    m_done.emplace_back(&change);
    m_latestAbsorbs = true;
    trimHistory();
    if (change.isRealChange())
        changeWasDone();
}

void CMEditLedger::finish(CMChange& change)
{
    if (std::exchange(change.m_finished, true))
        return;
    change.finishChange();
}

// Dropping the saved change leaves the saved place below the oldest change kept; dropping a real
// change below the saved place makes it unreachable.
void CMEditLedger::trimHistory()
{
    while (m_depth && m_done.size() > m_depth) {
        const CMChange* oldest = m_done.front().get();
        if (oldest == m_savedChange)
            m_savedChange = nullptr;
        else if (!m_savedChange && oldest->isRealChange())
            m_savedPlaceReachable = false;
        m_done.pop_front();
    }
}

const CMChange* CMEditLedger::latestRealChange() const
{
    for (auto it = m_done.rbegin(); it != m_done.rend(); ++it)
        if ((*it)->isRealChange())
            return it->get();
    return nullptr;
}

void CMEditLedger::markSavedPlace()
{
    m_savedChange = latestRealChange();
    m_savedPlaceReachable = true;
    m_dirty = false;
}

bool CMEditLedger::isAtSavedPlace() const
{
    return m_savedPlaceReachable && latestRealChange() == m_savedChange;
}
