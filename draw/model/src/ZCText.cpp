/*
 * Supplies the text view used as the field editor for text on a canvas. Tab keys and spelling
 * requests go up to the superview, while saving and resuming go to the ZCTextThing involved, found
 * through the delegate or the client passed in. Font panel changes are wrapped in one multiple
 * change.
 */
#include <ZeltDraw/ZCGraphic.h>
#include <ZeltDraw/ZCText.h>
#include <ZeltDraw/ZCTextThing.h>
#include <algorithm>
#include <editledger/CMChangeScope.h>
#include <editledger/CMMultipleChange.h>
#include <pf/Class.h>
#include <pf/Event.h>

ZCText::ZCText(const pf::Rect& frame)
    : TCUndoText(frame)
{
}

pf::Ref<ZCText> ZCText::make(const pf::Rect& frame)
{
    // Registers the class and its two messages before the first instance exists; the static inside
    // makes later calls cheap.
    classObject();
    return pf::make<ZCText>(frame);
}

pf::Ref<ZCText> ZCText::makeFieldEditor()
{
    pf::Ref<ZCText> editor = make({});
    editor->setFieldEditor(true);
    editor->setHorizontallyResizable(true);
    return editor;
}

pf::Class& ZCText::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define(
            "ZCText", &TCUndoText::classObject(), [] { return pf::Ref<pf::Object>(make(pf::Rect{})); });
        c.addMethod("checkSpelling:", &ZCText::checkSpelling);
        c.addMethod("saveEditingChanges", &ZCText::saveEditingChanges);
        return c;
    }();
    return defined;
}

bool ZCText::specialKeyDown(pf::Event& event)
{
    char32_t c = event.firstCharacter();
    constexpr unsigned blocking = pf::modifier::Control | pf::modifier::Alternate | pf::modifier::Command;
    // With Control, Alternate or Command held the key stays with the text, which is how
    // ZCEditorFilter gets to see an Alternate tab.
    if ((c != 9 && c != 0x19) || (event.modifierFlags() & blocking) || !superview())
        return false;
    superview()->keyDown(event);
    return true;
}

void ZCText::scrollSelToVisible()
{
    if (!hasSelection())
        return;
    pf::SelectionPoint start = selectionStart();
    pf::SelectionPoint end = selectionEnd();
    pf::Rect r;
    if (start.line == end.line) {
        r.origin.x = start.x;
        // A caret has no width, and an empty rectangle would count as out of sight below.
        r.size.width = std::max(end.x - start.x, 1.0f);
    } else {
        r.origin.x = bounds().origin.x;
        r.size.width = bounds().size.width;
    }
    r.origin.y = start.y;
    r.size.height = end.y - start.y + end.height;
    // A selection wholly out of sight scrolls to the whole text with a margin of 20.
    if (pf::isEmptyRect(pf::intersectionRect(r, visibleRect())))
        r = pf::insetRect(bounds(), -20, -20);
    scrollRectToVisible(r);
}

void ZCText::checkSpelling(pf::Object* sender)
{
    if (pf::View* view = superview(); view && view->respondsTo(pf::Selector("checkSpelling:")))
        view->perform(pf::Selector("checkSpelling:"), sender);
}

void ZCText::saveEditingChanges()
{
    if (auto* text = dynamic_cast<ZCTextThing*>(delegate()))
        text->saveEditingChanges();
}

void ZCText::resumeEditingFor(pf::Object* client)
{
    auto* text = dynamic_cast<ZCTextThing*>(client);
    if (text && delegate() != text && !text->isEditing())
        text->prepareFieldEditor();
}

void ZCText::applyFontPanel(const std::function<void()>& apply)
{
    // The changes of the text started in this view are its parts.
    pf::Ref change = pf::make<CMMultipleChange>();
    CMChangeScope scope(*change, this);
    apply();
    scope.end();
}
