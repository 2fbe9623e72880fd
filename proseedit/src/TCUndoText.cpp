/*
 * Overrides the editing actions of the text view so that each runs the inherited action between
 * the start and the end of a change object. Most go through recorded(), which takes the change
 * class and title from the caller; the class decides whether the selection or the whole text is
 * snapshotted. Typed characters arrive through a text filter installed by the constructor, which
 * passes them to the client's filter and then counts them in a typing change. While an input
 * manager composes, one typing change is held in the view and reused until the commit or until a
 * key is let through. The unrecorded edits at the end serve undo and redo.
 */
#include "Titles.h"

#include <algorithm>
#include <editledger/CMChangeScope.h>
#include <pf/Application.h>
#include <pf/Array.h>
#include <pf/Class.h>
#include <pf/Event.h>
#include <pf/Pasteboard.h>
#include <proseedit/TCProseEdit.h>
#include <proseedit/TCTypingChange.h>
#include <proseedit/TCUndoText.h>
#include <type_traits>

namespace {

// Reaches the text filter among the typed characters; recordTyping counts it as a deletion.
constexpr char32_t Backspace = 0x08;

// Brackets one inherited action with a change: started in the view before, ended after, and ended
// too when the action throws, so that whatever it did can be undone.
template <class Action> auto recorded(CMChange& change, TCUndoText& view, Action&& action)
{
    CMChangeScope scope(change, &view);
    // A void result cannot be held in a variable, so only an action with an answer keeps it across
    // the end of the change.
    if constexpr (std::is_void_v<decltype(action())>) {
        action();
        scope.end();
    } else {
        auto answer = action();
        scope.end();
        return answer;
    }
}

template <class Change> pf::Ref<Change> titled(TCUndoText& view, std::string_view name)
{
    // The joined English titles are the lookup keys: "Cut" asks for "Undo Cut" and "Redo Cut".
    // Changing a name here therefore changes two keys of the translations.
    return pf::make<Change>(
        view, localizedTitle("Undo " + std::string(name)), localizedTitle("Redo " + std::string(name)));
}

} // namespace

pf::Ref<TCUndoText> TCUndoText::make(const pf::Rect& frame)
{
    classObject();
    return pf::make<TCUndoText>(frame);
}

TCUndoText::TCUndoText(const pf::Rect& frame)
    : ZGEmacsText(frame)
    , m_clientFilter(textFilter())
{
    // The filter the text object already had has been kept as the client filter, so it still runs,
    // now from inside recordTyping.
    setUndoTextFilter([this](pf::Text&, std::u32string characters, std::size_t position) {
        return recordTyping(std::move(characters), position);
    });
}

// Defined here because the header only declares TCTypingChange, and destroying the reference to
// one needs the complete type.
TCUndoText::~TCUndoText() = default;

pf::Class& TCUndoText::classObject()
{
    static pf::Class& defined = pf::Class::define(
        "TCUndoText", &ZGEmacsText::classObject(), [] { return pf::Ref<pf::Object>(make(pf::Rect{})); });
    return defined;
}

// Recorded actions

void TCUndoText::cut(pf::Object* sender)
{
    // The temporary reference from titled() lives until the end of this statement, so the change
    // outlasts the action it brackets.
    recorded(*titled<TCSelChange>(*this, "Cut"), *this, [&] { ZGEmacsText::cut(sender); });
}

void TCUndoText::deleteSelection(pf::Object* sender)
{
    auto [start, end] = selection();
    // Leaves before a change is made, so that no empty step is recorded.
    if (start == end)
        return;
    // The class matters beyond its title: a running typing change absorbs a TCDeleteChange made at
    // its insertion point, so a Delete amid typing is undone with it.
    recorded(*pf::make<TCDeleteChange>(*this), *this, [&] { ZGEmacsText::deleteSelection(sender); });
}

void TCUndoText::clear(pf::Object* sender)
{
    deleteSelection(sender);
}

void TCUndoText::paste(pf::Object* sender)
{
    std::vector<std::string> types = pf::Pasteboard::general().types();
    auto offered
        = [&](std::string_view type) { return std::find(types.begin(), types.end(), type) != types.end(); };
    if (!offered(pf::StringPboardType) && !offered(pf::RTFPboardType))
        return;
    recorded(*pf::make<TCPasteChange>(*this), *this, [&] { ZGEmacsText::paste(sender); });
}

void TCUndoText::replaceSel(std::string_view utf8)
{
    pf::Ref change = titled<TCSelChange>(*this, "Replace");
    CMChangeScope scope(*change, this);
    // The scope is written out because the selection must change between the edit and the end of
    // the change. Replacing 4 to 9 with "slow" leaves the caret at 8; selecting 4 to 8 lets undo
    // erase these four characters. From the bare caret the snapshot would be empty, and undo would
    // insert the old text beside the new.
    long insertedFrom = selection().first;
    ZGEmacsText::replaceSel(utf8);
    auto [start, end] = selection();
    // The after snapshot holds the inserted text.
    setSelection(insertedFrom, end);
    scope.end();
    setSelection(start, end);
}

void TCUndoText::setSelColor(pf::Color& color)
{
    // This change class lets successive colours on one selection merge into one undo step.
    recorded(*titled<TCSelColorChange>(*this, "Text Color"), *this, [&] { ZGEmacsText::setSelColor(color); });
}

void TCUndoText::setSelFont(pf::Font& font)
{
    recorded(*titled<TCSelChange>(*this, "Set Font"), *this, [&] { ZGEmacsText::setSelFont(font); });
}

void TCUndoText::setSelFontSize(float size)
{
    recorded(*titled<TCSelChange>(*this, "Font Size"), *this, [&] { ZGEmacsText::setSelFontSize(size); });
}

void TCUndoText::pasteFont(pf::Object* sender)
{
    recorded(*titled<TCWholeProseEdit>(*this, "Paste Font"), *this, [&] { ZGEmacsText::pasteFont(sender); });
}

void TCUndoText::pasteRuler(pf::Object* sender)
{
    // A whole-text change, since ruler settings apply to paragraphs, which can reach beyond the
    // selection that a TCSelChange would restore.
    recorded(
        *titled<TCWholeProseEdit>(*this, "Paste Ruler"), *this, [&] { ZGEmacsText::pasteRuler(sender); });
}

void TCUndoText::subscript(pf::Object* sender)
{
    recorded(*titled<TCSelChange>(*this, "Subscript"), *this, [&] { ZGEmacsText::subscript(sender); });
}

void TCUndoText::superscript(pf::Object* sender)
{
    recorded(*titled<TCSelChange>(*this, "Superscript"), *this, [&] { ZGEmacsText::superscript(sender); });
}

void TCUndoText::underline(pf::Object* sender)
{
    recorded(*titled<TCSelChange>(*this, "Underline"), *this, [&] { ZGEmacsText::underline(sender); });
}

void TCUndoText::unscript(pf::Object* sender)
{
    recorded(*titled<TCSelChange>(*this, "Unscript"), *this, [&] { ZGEmacsText::unscript(sender); });
}

void TCUndoText::changeFont(pf::Object* sender)
{
    recorded(*titled<TCSelChange>(*this, "Font Change"), *this, [&] { ZGEmacsText::changeFont(sender); });
}

bool TCUndoText::changeTabStopAt(float from, float to)
{
    return recorded(*titled<TCWholeProseEdit>(*this, "Tab Move"), *this,
        [&] { return ZGEmacsText::changeTabStopAt(from, to); });
}

std::string_view TCUndoText::paragraphPropertyName(int property)
{
    // Indexed by the property code, so the order is fixed; the alignment commands rely on the
    // first four.
    static constexpr std::string_view names[] = {"Align Left", "Align Right", "Center", "Justify",
        "First Indent Change", "Indent Change", "New Tab", "Delete Tab", "Left Margin", "Right Margin"};
    // Codes 0 to 9 have names: 2 gives "Center", while 10 or -1 gives the general title.
    if (property < 0 || property >= static_cast<int>(std::size(names)))
        return "Paragraph Change";
    return names[property];
}

bool TCUndoText::setSelProp(int property, float value)
{
    return recorded(*titled<TCWholeProseEdit>(*this, paragraphPropertyName(property)), *this,
        [&] { return ZGEmacsText::setSelProp(property, value); });
}

// Typing

void TCUndoText::setTextFilter(pf::TextFilter filter)
{
    // Only stores the filter. The installed one reads it at each insertion, so a change takes
    // effect with the next characters.
    m_clientFilter = std::move(filter);
}

void TCUndoText::setUndoTextFilter(pf::TextFilter filter)
{
    // The qualified call is needed: this class's own setTextFilter would merely store the filter
    // as the client's.
    ZGEmacsText::setTextFilter(std::move(filter));
}

void TCUndoText::startTypingChange(TCTypingChange& change)
{
    // Starting may skip the snapshot when a running change looks able to absorb this one. Asking
    // again afterwards takes it if that did not happen, while the text is still unchanged.
    change.startChangeInView(this);
    change.takeBeforeSnapshot();
}

// Runs before the text object inserts the characters, so the selection is still the one they
// replace.
std::u32string TCUndoText::recordTyping(std::u32string characters, std::size_t position)
{
    // Runs first, so that the loop below counts the characters that will really be inserted.
    if (m_clientFilter)
        characters = m_clientFilter(*this, std::move(characters), position);
    // During a composition its held change takes the characters; otherwise each call makes one,
    // which the running typing change may absorb.
    pf::Ref<TCTypingChange> change = m_imChangeMade ? m_imChange : nullptr;
    if (!change) {
        change = pf::make<TCTypingChange>(*this);
        startTypingChange(*change);
    }
    // The counts build the typed range: two letters typed at caret 4 move the insertion point to 6
    // and give the range 4 to 6.
    for (char32_t c : characters) {
        if (c == Backspace)
            change->deleteCharacter();
        else
            change->addCharacter(c);
    }
    // Ends before the characters are inserted. That works because a typing change takes its after
    // snapshot when the run is finished, not here.
    change->endChange();
    return characters;
}

void TCUndoText::noteSelectionBeforeKeyDown()
{
    std::tie(m_startBeforeKeyDown, m_endBeforeKeyDown) = selection();
}

void TCUndoText::keyDown(pf::Event& event)
{
    // Later keys of a composition keep the selection noted before its first key.
    if (!m_imChangeMade)
        noteSelectionBeforeKeyDown();
    pf::InputManager* inputManager = pf::Application::shared().inputManager();
    if (!inputManager) {
        ZGEmacsText::keyDown(event);
        return;
    }
    // Set before the manager runs, because it may call back into imInputString, which would
    // otherwise note the selection a second time.
    m_imChangeMade = true;
    if (inputManager->processEvent(event, *this) != 0) {
        m_imInsertionPoint = selection().first;
        return;
    }
    // Cleared before the key is typed, so that recordTyping gives the key a typing change of its
    // own.
    m_imChangeMade = false;
    // A key the input manager lets through ends a composition it dropped without a commit.
    if (pf::Ref<TCTypingChange> dropped = std::exchange(m_imChange, nullptr))
        dropped->endChange();
    ZGEmacsText::keyDown(event);
}

void TCUndoText::imInputString(std::u16string_view committed)
{
    // A commit can come without a key through keyDown; the selection is then noted here.
    if (!m_imChangeMade) {
        m_imChangeMade = true;
        noteSelectionBeforeKeyDown();
    }
    if (!m_imChange)
        createImChange();
    // The composition ends here even when the insertion throws.
    struct Commit {
        // Clearing waits for the destructor because recordTyping needs both the flag and the held
        // change during the insertion.
        TCUndoText& view;
        ~Commit()
        {
            view.m_imChangeMade = false;
            view.m_imChange = nullptr;
        }
    } commit{*this};
    ZGEmacsText::imInputString(committed);
}

void TCUndoText::imReplaceString(
    std::u16string_view string, std::size_t from, std::size_t to, pf::Color* color)
{
    // Made before the first provisional string goes in, so that undo returns to the text without
    // it. Later strings of the same composition reuse the change.
    if (!m_imChange)
        createImChange();
    ZGEmacsText::imReplaceString(string, from, to, color);
}

void TCUndoText::createImChange()
{
    m_imChange = pf::make<TCTypingChange>(*this);
    startTypingChange(*m_imChange);
}

void TCUndoText::resumeEditingFor(pf::Object*)
{
}

// Unrecorded edits

void TCUndoText::eraseSelection()
{
    // Bypasses the override, which would record a new change in the middle of an undo.
    ZGEmacsText::deleteSelection(nullptr);
}

void TCUndoText::performSuperReplaceSelWithRichText(std::string_view rtf)
{
    auto [start, length] = selectedRange();
    // Without a selection the contents go in at the start of the text.
    if (start == pf::NotFound)
        start = length = 0;
    ZGEmacsText::replaceCharactersInRange(start, start + length, rtf);
}

void TCUndoText::performSuperReplaceSelWithRichText(const pf::RichText& contents)
{
    auto [start, length] = selectedRange();
    if (start == pf::NotFound)
        start = length = 0;
    if (isRichText())
        replaceRange(start, start + length, contents);
    else
        replaceRange(start, start + length, contents.characters(), typingAttributes());
    // Leaves the inserted contents selected: six characters put in at 4 give 4 to 10.
    setSelection(static_cast<long>(start), static_cast<long>(start + contents.length()));
}
