#include "Titles.h"

#include <algorithm>
#include <editledger/CMEditLedger.h>
#include <editledger/CMLedgerLocator.h>
#include <pf/Class.h>
#include <proseedit/TCTypingChange.h>

// Every key makes a typing change, and most are absorbed unnamed: the titles are looked up when asked.
TCTypingChange::TCTypingChange(TCUndoText& view)
    : TCWholeProseEdit(view, {}, {})
{
}

std::string TCTypingChange::undoChangeName() const
{
    return localizedTitle("Undo Typing");
}

std::string TCTypingChange::redoChangeName() const
{
    return localizedTitle("Redo Typing");
}

PF_DEFINE_CLASS_WITHOUT_FACTORY(TCTypingChange, TCWholeProseEdit);

namespace {

// Whether a document could record a change of the view now; nobody undoes a change none records.
bool recordable(TCUndoText& view)
{
    auto records = [](CMEditLedger* ledger) { return ledger && !ledger->areChangesDisabled(); };
    return records(CMLedgerLocator::ledgerFor(&view)) || records(CMLedgerLocator::ledgerFor(nullptr));
}

// The typing change that ended last without being absorbed and is not finished yet: the change
// manager offers it the next typing change.
pf::Weak<TCTypingChange>& runningChange()
{
    static pf::Weak<TCTypingChange> running;
    return running;
}

} // namespace

// A snapshot of the whole text per key would make typing cost as much as the text is long; only the
// change that starts a run needs one, and a change the running one is about to absorb takes none.
void TCTypingChange::saveBeforeChange()
{
    TCUndoText* text = view();
    if (!text)
        return;
    m_insertionPoint = m_insertionMin = m_insertionMax = std::max(text->selection().first, 0L);
    TCTypingChange* running = runningChange().get();
    if (!(running && running != this && running->view() == text && running->canBeExtended()))
        takeBeforeSnapshot();
}

void TCTypingChange::takeBeforeSnapshot()
{
    TCUndoText* text = view();
    if (text && !m_subsumingChange && !before() && recordable(*text))
        TCWholeProseEdit::saveBeforeChange();
}

void TCTypingChange::saveAfterChange()
{
    if (!m_subsumingChange && !m_finished)
        runningChange() = this;
}

void TCTypingChange::finishChange()
{
    TCUndoText* text = view();
    if (runningChange().get() == this)
        runningChange() = nullptr;
    if (std::exchange(m_finished, true) || !text)
        return;
    TCWholeProseEdit::saveAfterChange();
    // An absorbed Delete may have shortened the text below the typed range.
    auto length = static_cast<long>(text->textLength());
    setStart(std::min(m_insertionMin, length), std::min(m_insertionMax, length));
}

void TCTypingChange::addCharacter(char32_t character)
{
    if (TCTypingChange* subsuming = m_subsumingChange.get()) {
        subsuming->addCharacter(character);
        return;
    }
    if (std::exchange(m_firstKeyDown, false)) {
        // The change was not absorbed after all.
        takeBeforeSnapshot();
        long start = view() ? std::max(view()->selection().first, 0L) : 0;
        m_insertionMin = m_insertionMax = m_insertionPoint = start;
    }
    ++m_insertionPoint;
    m_insertionMax = std::max(m_insertionMax, m_insertionPoint);
}

void TCTypingChange::deleteCharacter()
{
    if (TCTypingChange* subsuming = m_subsumingChange.get()) {
        subsuming->deleteCharacter();
        return;
    }
    if (std::exchange(m_firstKeyDown, false)) {
        takeBeforeSnapshot();
        auto [start, end] = view() ? view()->selection() : std::pair{0L, 0L};
        start = std::max(start, 0L);
        m_insertionMin = m_insertionMax = start;
        // A backspace over a selection removes it; over the caret, the character before.
        m_insertionPoint = start != end ? start : std::max(start - 1, 0L);
    } else if (m_insertionPoint > 0) {
        --m_insertionPoint;
    }
    m_insertionMin = std::min(m_insertionMin, m_insertionPoint);
}

bool TCTypingChange::subsumeChange(CMChange& newerChange)
{
    auto* newer = dynamic_cast<TCProseEdit*>(&newerChange);
    if (!newer || !view() || newer->view() != view() || !canBeExtended())
        return false;
    if (auto* typing = dynamic_cast<TCTypingChange*>(newer)) {
        typing->subsumedBy(*this);
        return true;
    }
    return dynamic_cast<TCDeleteChange*>(newer) != nullptr;
}

bool TCTypingChange::canBeExtended() const
{
    return view() && m_insertionPoint == view()->selection().second;
}
