/*
 * Carries out the canvas view's commands on the selection: deleting, grouping, locking, layer
 * order, flipping, text attributes, default styles and the grid display. The graphic commands
 * first pick the graphics they apply to, then open an edit over them, make their changes inside it
 * and end it, so that one command is one undo step. Index 0 of the canvas's graphics list is the
 * front, on which grouping, ungrouping and restacking rely. The last function binds the command
 * names to these methods, through which menus and other senders reach them.
 */
#include "EditorSupport.h"

#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasSimilarObject.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCGraphicCursor.h>
#include <ZeltDraw/ZCGraphicEdit.h>
#include <ZeltDraw/ZCGraphicStyle.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCGrid.h>
#include <ZeltDraw/ZCGroup.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCPrintView.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <editledger/CMChangeScope.h>
#include <editledger/CMObjectChange.h>
#include <pf/Application.h>
#include <pf/Array.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/FontManager.h>
#include <pf/Set.h>
#include <pf/Text.h>

namespace {

using Graphics = std::vector<pf::Ref<ZCGraphic>>;

// The result holds its own references, so the graphics stay alive and the list stays unchanged
// while a command clears the selection or removes them from the canvas.
template <class Pred> Graphics selectedWhere(const ZCCanvasView& view, Pred pred)
{
    Graphics list;
    for (const pf::Ref<ZCGraphic>& g : view.selectedGraphics())
        if (pred(*g))
            list.push_back(g);
    return list;
}

Graphics unlockedSelection(const ZCCanvasView& view)
{
    return selectedWhere(view, [](const ZCGraphic& g) { return !g.isLocked(); });
}

// One object change around the edit of each graphic, in one edit with default titles.
template <class Edit> void objectChangeEach(ZCCanvasView& view, const Graphics& graphics, Edit edit)
{
    ZCGraphicEdit graphicEdit(&view, graphics);
    graphicEdit.recordEach(graphics, edit);
    graphicEdit.end();
}

pf::Object* textOf(ZCGraphic& g)
{
    if (ZCTextThing* t = ZCGraphicText(g))
        return t;
    static const pf::Selector text("text");
    if (!g.respondsTo(text))
        return nullptr;
    pf::Ref<pf::Object> t = g.perform(text);
    return t.get();
}

bool hasEmptyText(pf::Object& text)
{
    if (auto* t = dynamic_cast<ZCTextThing*>(&text))
        return t->isEmpty();
    if (auto* t = dynamic_cast<pf::Text*>(&text))
        return t->textLength() == 0;
    // Text of an unknown kind counts as filled, so changeText() still sends it the message.
    return false;
}

} // namespace

pf::Object* ZCCanvasView::currentTextObject() const
{
    pf::Window* w = window();
    return w ? dynamic_cast<pf::Text*>(w->firstResponder()) : nullptr;
}

// The first responder is the field editor; its delegate is the graphic's text (or a text object
// standing between them), whose delegate is the graphic.
ZCGraphic* ZCCanvasView::editedTextGraphic() const
{
    auto* text = dynamic_cast<pf::Text*>(currentTextObject());
    if (!text)
        return nullptr;
    pf::Object* owner = text->delegate();
    if (auto* editor = dynamic_cast<pf::Text*>(owner))
        owner = editor->delegate();
    if (auto* thing = dynamic_cast<ZCTextThing*>(owner))
        owner = thing->delegate();
    // Null when the chain of delegates ends in something other than a graphic, for instance when
    // another text field of the window is being edited.
    return dynamic_cast<ZCGraphic*>(owner);
}

// Deleting.

void ZCCanvasView::deleteSelection(pf::Object*)
{
    emptyActionLists();
    for (const pf::Ref<ZCGraphic>& g : std::vector(m_slist))
        if (g->willDelete())
            activateGraphic(g.get());
    // doDelete() works on the active set just collected, and it is not reached when the query
    // answers false.
    if (queryForInvalidDeletes())
        doDelete(false);
}

void ZCCanvasView::doDelete(bool cut)
{
    ZCCanvas* c = canvas();
    if (!c)
        return;
    // Each graphic enters what has to go with it into the set. Being a set, it names a graphic
    // once even if several others ask for its removal.
    pf::Ref<pf::MutableSet> set = pf::MutableSet::make();
    for (const pf::Ref<ZCGraphic>& g : std::vector(m_activeSet))
        g->startDeleteWithSet(*set);
    Graphics removed;
    for (const pf::Ref<pf::Object>& o : set->objects())
        if (auto* g = dynamic_cast<ZCGraphic*>(o.get()))
            removed.emplace_back(g);
    // The edit covers more than it removes: the canvas's dependents are included, as removing
    // graphics can change them too.
    Graphics covered = removed;
    for (pf::Ref<ZCGraphic>& g : c->dependents())
        covered.push_back(std::move(g));
    if (covered.empty())
        return;
    ZCGraphicEdit edit = cut ? ZCGraphicEdit(this, covered, localized("Undo Cut"), localized("Redo Cut"))
                             : ZCGraphicEdit(this, covered);
    for (const pf::Ref<ZCGraphic>& g : removed)
        edit.remove(*g);
    edit.end();
}

// Grouping.

void ZCCanvasView::group(pf::Object*)
{
    ZCCanvas* c = canvas();
    if (!c)
        return;
    emptyActionLists();
    for (const pf::Ref<ZCGraphic>& g : std::vector(m_slist))
        if (g->willGroup())
            activateGraphic(g.get());
    Graphics active = m_activeSet;
    ZCGraphicsList& list = c->graphicsList();
    // Finds the largest list index among the members, that is, the one farthest back. It has to be
    // taken now, while they are all still in the list.
    std::size_t rearmost = 0;
    for (const pf::Ref<ZCGraphic>& g : active) {
        g->startGroup();
        g->finishGroup();
        std::size_t index = list.indexOfObject(*g);
        if (index != pf::NotFound)
            rearmost = std::max(rearmost, index);
    }
    if (active.size() < 2)
        return;
    // The selection is kept in list order, so the active set already is.
    Graphics members;
    for (const pf::Ref<ZCGraphic>& g : list)
        if (m_active.contains(g.get()))
            members.push_back(g);

    clearSelection();
    // The defaults table may name a class of its own for groups; without one, a plain ZCGroup is
    // made. The members are set before the group joins the canvas.
    const pf::Class* groupClass = canvasViewData().defaultsTable().getDefaultValueForKey(ZCRole::Group);
    pf::Ref<ZCGraphic> group = groupClass ? ZCGraphic::graphicOfClass(*groupClass, c, true, nilDictionary())
                                          : pf::Ref<ZCGraphic>(ZCGraphic::graphicWithCanvas<ZCGroup>(c));
    if (auto* g = dynamic_cast<ZCGroup*>(group.get()))
        g->setList(members);

    ZCGraphicEdit edit(this, active, localized("Undo Group"), localized("Redo Group"));
    // Lines leave before their corners: a corner leaving first would be taken out of its line.
    Graphics leaving = members;
    std::stable_partition(leaving.begin(), leaving.end(),
        [](const pf::Ref<ZCGraphic>& g) { return dynamic_cast<ZCLineGraphic*>(g.get()) != nullptr; });
    for (const pf::Ref<ZCGraphic>& g : leaving)
        edit.remove(*g);
    edit.add(*group);
    // The group takes the place of its rearmost member. With members at 1, 3 and 4 in a list of
    // six, rearmost is 4 and the index 4 + 1 - 3 = 2: of the remaining graphics, old 0 and 2 stay
    // in front and old 5 behind. The subtraction cannot go below zero, since that many members
    // cannot all lie at smaller indexes, and the minimum keeps the index inside the list.
    std::size_t index = rearmost + 1 - members.size();
    c->moveGraphic(*group, std::min(index, c->graphicsList().count() - 1));
    addGraphicToSelection(*group);
    edit.end();
}

void ZCCanvasView::ungroup(pf::Object*)
{
    Graphics groups
        = selectedWhere(*this, [](const ZCGraphic& g) { return dynamic_cast<const ZCGroup*>(&g); });
    if (groups.empty())
        return;
    clearSelection();
    ZCGraphicEdit edit(this, groups, localized("Undo Ungroup"), localized("Redo Ungroup"));
    ZCCanvas* c = canvas();
    for (const pf::Ref<ZCGraphic>& g : groups) {
        // A copy of the list, taken before the group is removed. The cast holds because the
        // selection was filtered for ZCGroup above.
        Graphics components = static_cast<ZCGroup&>(*g).list();
        edit.remove(*g);
        // Lines come back after their corners, so that undoing takes them away first: a corner
        // leaving before its line would be taken out of it. Each comes to the front; then the
        // components take the group's order there.
        Graphics arriving(components.rbegin(), components.rend());
        std::stable_partition(arriving.begin(), arriving.end(),
            [](const pf::Ref<ZCGraphic>& m) { return dynamic_cast<ZCLineGraphic*>(m.get()) == nullptr; });
        for (const pf::Ref<ZCGraphic>& m : arriving)
            edit.add(*m);
        // Puts the components at indexes 0, 1, 2 and so on in the group's order, skipping those
        // already in place. With several groups, the components of a later one therefore end up in
        // front of those of an earlier one.
        if (c)
            for (std::size_t i = 0; i < components.size(); ++i)
                if (c->graphicsList().indexOfObject(*components[i]) != i)
                    c->moveGraphic(*components[i], i);
        for (auto it = components.rbegin(); it != components.rend(); ++it)
            addGraphicToSelection(**it);
    }
    edit.end();
}

// Locking.

void ZCCanvasView::lock(pf::Object*)
{
    // Making the view first responder takes that role from a text being edited before its graphic
    // is locked.
    pf::Window* w = window();
    if (w && w->firstResponder() != this)
        w->makeFirstResponder(this);
    Graphics targets = unlockedSelection(*this);
    // With nothing to lock, no edit is opened, so no empty undo step arises.
    if (!targets.empty())
        objectChangeEach(*this, targets, [](ZCGraphic& g) { g.lock(); });
}

void ZCCanvasView::unlock(pf::Object*)
{
    Graphics targets = selectedWhere(*this, [](const ZCGraphic& g) { return g.isLocked(); });
    if (!targets.empty())
        objectChangeEach(*this, targets, [](ZCGraphic& g) { g.unlock(); });
}

// Layer order.

namespace {

void restack(ZCCanvasView& view, bool front)
{
    ZCCanvas* c = view.canvas();
    Graphics targets = unlockedSelection(view);
    if (!c || targets.empty())
        return;
    ZCGraphicEdit edit = front
        ? ZCGraphicEdit(&view, targets, localized("Undo Bring to Front"), localized("Redo Bring to Front"))
        : ZCGraphicEdit(&view, targets, localized("Undo Send to Back"), localized("Redo Send to Back"));
    // Moving graphics does not change their number, so the last index is worked out once. The
    // subtraction needs a list that is not empty, which the check for targets above provides.
    std::size_t last = c->graphicsList().count() - 1;
    // The order belongs to the canvas, not to the graphics, so all the moves are recorded as one
    // change of the canvas.
    edit.record(*c, [&] {
        for (const pf::Ref<ZCGraphic>& g : targets) {
            // Each target goes to the same index in turn, so the one moved last ends up outermost:
            // bringing A and then B to the front leaves B at 0 and A at 1.
            c->moveGraphic(*g, front ? 0 : last);
            view.addGraphicToSelection(*g);
        }
    });
    edit.end();
}

} // namespace

void ZCCanvasView::bringToFront(pf::Object*)
{
    restack(*this, true);
}

void ZCCanvasView::sendToBack(pf::Object*)
{
    restack(*this, false);
}

// Flipping: each graphic toggles its own mirror state. An empty change is still opened.

void ZCCanvasView::flipHorizontal(pf::Object*)
{
    objectChangeEach(
        *this, unlockedSelection(*this), [](ZCGraphic& g) { g.doHorizontalFlip(!g.isFlippedHorizontal()); });
}

void ZCCanvasView::flipVertical(pf::Object*)
{
    objectChangeEach(
        *this, unlockedSelection(*this), [](ZCGraphic& g) { g.doVerticalFlip(!g.isFlippedVertical()); });
}

// Text attributes.

void ZCCanvasView::changeText(pf::Selector message, pf::Object* sender)
{
    // The graphics and their texts are collected first, so that no edit is opened when nothing
    // qualifies. Locked graphics and empty texts are passed over.
    Graphics targets;
    std::vector<pf::Ref<pf::Object>> texts;
    ZCGraphicCursor cursor(m_slist, &ZCGraphic::classObject());
    for (ZCGraphic* g = cursor.firstObject(); g; g = cursor.nextObject()) {
        if (g->isLocked())
            continue;
        pf::Object* text = textOf(*g);
        if (!text || hasEmptyText(*text))
            continue;
        targets.emplace_back(g);
        texts.emplace_back(text);
    }
    if (targets.empty())
        return;
    ZCGraphicEdit edit(this, targets);
    // The edit names the graphics, but the change is recorded on the text object, as that is what
    // the message alters.
    for (const pf::Ref<pf::Object>& text : texts)
        edit.record(*text, [&] { text->perform(message, sender); });
    edit.end();
}

void ZCCanvasView::changeFont(pf::Object* sender)
{
    pf::Window* w = window();
    // Acts only while the view itself has the keyboard focus; during text editing the first
    // responder is the text, not the view.
    if (!w || w->firstResponder() != this)
        return;
    ZCCanvas* c = canvas();
    // In text mode with nothing selected, the font manager's conversion is applied to the canvas's
    // default font. With nothing selected in another mode, changeText() finds no targets and does
    // nothing.
    if (m_mode == ZCMode::Text && m_slist.empty()) {
        if (c && c->defaultFont())
            c->setDefaultFont(pf::FontManager::shared().convertFont(*c->defaultFont()).get());
        return;
    }
    changeText(pf::Selector("changeFont:"), sender);
}

// Default style.

void ZCCanvasView::saveStyle(pf::Object*)
{
    if (m_slist.empty()) {
        pf::Application::shared().beep();
        return;
    }
    ZCCanvas* c = canvas();
    // While a text is being edited, its font becomes the canvas's default font and the style of
    // the selected graphic is not looked at.
    if (auto* text = dynamic_cast<pf::Text*>(currentTextObject())) {
        if (!c)
            return;
        pf::Ref<ZCCanvasSimilarObject> before = ZCCanvasSimilarObject::canvasSimilarObject();
        pf::Ref<ZCCanvasSimilarObject> after = ZCCanvasSimilarObject::canvasSimilarObject();
        CMChangeScope change(*CMObjectChange::objectChangeWithObject(*c, *before, *after), this);
        c->setDefaultFont(&text->font());
        change.end();
        return;
    }
    // Only the first selected graphic counts. A line's style goes to the default line and a
    // symbol's to the default symbol; for other kinds both pointers stay null and the command ends
    // below without a change.
    ZCGraphic& first = *m_slist.front();
    ZCGraphicStyle* style = nullptr;
    ZCGraphic* target = nullptr;
    if (auto* line = dynamic_cast<ZCLineGraphic*>(&first)) {
        style = &line->graphicStyle();
        target = &canvasViewData().defaultLine();
    } else if (auto* symbol = dynamic_cast<ZCSymbolGraphic*>(&first)) {
        style = &symbol->graphicStyle();
        target = &canvasViewData().defaultSymbol();
    }
    ZCGraphicStyle* targetStyle = nullptr;
    // A dynamic_cast of a null pointer gives null, so a missing target needs no test of its own
    // here.
    if (auto* line = dynamic_cast<ZCLineGraphic*>(target))
        targetStyle = &line->graphicStyle();
    else if (auto* symbol = dynamic_cast<ZCSymbolGraphic*>(target))
        targetStyle = &symbol->graphicStyle();
    if (!style || !targetStyle)
        return;
    ZCGraphicEdit edit(this, {pf::Ref<ZCGraphic>(target)});
    // Copies the values into the existing default style instead of replacing the object, so the
    // recorded change covers the style that the default graphic goes on using.
    edit.record(*targetStyle, [&] { targetStyle->copyValuesFrom(*style); });
    edit.end();
}

// Grid and page breaks of this view.

namespace {

// Shared by the three grid display commands. The change is opened before the toggle, so that it
// sees the old state, and closed before the redraw; the inspector is told last, when the new state
// holds.
template <class Toggle> void toggleGridVisibility(ZCCanvasView& view, Toggle toggle)
{
    ZCCanvasViewData& data = view.canvasViewData();
    CMChangeScope change(*CMObjectChange::objectChangeWithObject(data), &view);
    toggle(data);
    change.end();
    view.invalidateRect(view.visibleRect());
    view.drawInvalid();
    view.sendGridInspectorUpdate();
}

} // namespace

void ZCCanvasView::toggleShowGrid(pf::Object*)
{
    toggleGridVisibility(*this, [](ZCDisplayData& d) { d.setGridVisible(!d.isGridVisible()); });
}

void ZCCanvasView::toggleShowHGrid(pf::Object*)
{
    toggleGridVisibility(*this, [](ZCDisplayData& d) { d.setGridHVisible(!d.isGridHVisible()); });
}

void ZCCanvasView::toggleShowVGrid(pf::Object*)
{
    toggleGridVisibility(*this, [](ZCDisplayData& d) { d.setGridVVisible(!d.isGridVVisible()); });
}

void ZCCanvasView::toggleSnapToGrid(pf::Object*)
{
    // Snapping is a property of the grid object and not of the view's data, so the change is
    // recorded on the grid. It does not alter what is drawn, and no redraw is asked for.
    ZCGrid& g = grid();
    CMChangeScope change(*CMObjectChange::objectChangeWithObject(g), this);
    g.setGridEnabled(!g.isGridEnabled());
    change.end();
    sendGridInspectorUpdate();
}

void ZCCanvasView::setPageBreaksVisible(pf::Object*)
{
    ZCCanvasViewData& data = canvasViewData();
    // This flag is flipped directly, without a change scope, so unlike the grid toggles it makes
    // no undo step. The whole bounds are invalidated here, not just the visible part.
    data.setPageBreaks(!data.pageBreaks());
    invalidateRect(bounds());
    drawInvalid();
}

pf::Ref<pf::MutableDictionary> ZCCanvasView::draggedGraphicDictionary() const
{
    // Null when there is no graphic under foot; callers have to expect that.
    ZCGraphic* g = underFoot();
    return g ? g->archiveDictionary() : nullptr;
}

void ZCCanvasView::print(pf::Object*)
{
    ZCPrintView::instance().printView(*this);
}

// The strings are the selectors by which commands are sent, so they must match what menus and the
// press tables use, letter for letter and with the colon.
void registerZCCanvasViewCommands(pf::Class& c)
{
    c.addMethod("print:", &ZCCanvasView::print);
    c.addMethod("toDo_Connect:", &ZCCanvasView::toDo_Connect);
    c.addMethod("toDo_PaletteMove:", &ZCCanvasView::toDo_PaletteMove);
    c.addMethod("toDo_paletteNoMove:", &ZCCanvasView::toDo_paletteNoMove);
    c.addMethod("delete:", &ZCCanvasView::deleteSelection);
    c.addMethod("group:", &ZCCanvasView::group);
    c.addMethod("ungroup:", &ZCCanvasView::ungroup);
    c.addMethod("lock:", &ZCCanvasView::lock);
    c.addMethod("unlock:", &ZCCanvasView::unlock);
    c.addMethod("bringToFront:", &ZCCanvasView::bringToFront);
    c.addMethod("sendToBack:", &ZCCanvasView::sendToBack);
    c.addMethod("flipHorizontal:", &ZCCanvasView::flipHorizontal);
    c.addMethod("flipVertical:", &ZCCanvasView::flipVertical);
    // These messages differ only in their name, so one function serves them: each registered copy
    // captures its own selector by value, as the loop variable is gone when the command arrives,
    // and changeText() passes that selector on to every text that qualifies.
    for (const char* name : {"alignLeft:", "alignRight:", "alignCenter:", "superscript:", "subscript:",
             "unscript:", "underline:", "changeFontColor:"}) {
        pf::Selector message(name);
        c.addMethod(message, [message](pf::Object& view, pf::Object* sender, pf::Object*) {
            static_cast<ZCCanvasView&>(view).changeText(message, sender);
            return pf::Ref<pf::Object>();
        });
    }
    c.addMethod("changeFont:", &ZCCanvasView::changeFont);
    c.addMethod("saveStyle:", &ZCCanvasView::saveStyle);
    c.addMethod("toggleShowGrid:", &ZCCanvasView::toggleShowGrid);
    c.addMethod("toggleShowHGrid:", &ZCCanvasView::toggleShowHGrid);
    c.addMethod("toggleShowVGrid:", &ZCCanvasView::toggleShowVGrid);
    c.addMethod("toggleSnapToGrid:", &ZCCanvasView::toggleSnapToGrid);
    c.addMethod("setPageBreaksVisible:", &ZCCanvasView::setPageBreaksVisible);
    c.addMethod("copy:", &ZCCanvasView::copy);
    c.addMethod("cut:", &ZCCanvasView::cut);
    c.addMethod("paste:", &ZCCanvasView::paste);
    c.addMethod("copySymbolStyle:", &ZCCanvasView::copySymbolStyle);
    c.addMethod("pasteSymbolStyle:", &ZCCanvasView::pasteSymbolStyle);
    c.addMethod("copyLineStyle:", &ZCCanvasView::copyLineStyle);
    c.addMethod("pasteLineStyle:", &ZCCanvasView::pasteLineStyle);
    // The cast picks the overload that takes the sender; the bare name stands for several
    // functions, from which addMethod() could not choose. The same holds for pasteStyle and
    // alignVertical.
    c.addMethod("copyStyle:", static_cast<void (ZCCanvasView::*)(pf::Object*)>(&ZCCanvasView::copyStyle));
    c.addMethod("pasteStyle:", static_cast<void (ZCCanvasView::*)(pf::Object*)>(&ZCCanvasView::pasteStyle));
    c.addMethod("alignRow:", &ZCCanvasView::alignRow);
    c.addMethod("alignHorizontal:", &ZCCanvasView::alignHorizontal);
    c.addMethod(
        "alignVertical:", static_cast<void (ZCCanvasView::*)(pf::Object*)>(&ZCCanvasView::alignVertical));
    c.addMethod("alignColumn:", &ZCCanvasView::alignColumn);
    c.addMethod("alignToGrid:", &ZCCanvasView::alignToGrid);
}
