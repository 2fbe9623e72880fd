/*
 * Groups edits to several graphics into one undoable change and brings their bounds, the drawing
 * and the inspectors up to date whenever the group is saved, undone or redone. The base class
 * replays the parts; refresh() runs after it, and the default shape variant then tells its view's
 * delegate. Opening and closing a text's field editor is recorded separately, as a start marker
 * and an end marker, which keep the states of the text that undo and redo put back.
 */
#include <ZeltDraw/ZCCMGraphicMultipleChange.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasDisplayer.h>
#include <ZeltDraw/ZCGraphic.h>
#include <editledger/CMChangeScope.h>
#include <pf/Assertion.h>
#include <pf/Class.h>

PF_DEFINE_CLASS_WITHOUT_FACTORY(ZCCMGraphicMultipleChange, CMMultipleChange);

ZCCMGraphicMultipleChange::ZCCMGraphicMultipleChange(
    std::vector<pf::Ref<ZCGraphic>> graphics, std::string undoName, std::string redoName)
    : CMMultipleChange(std::move(undoName), std::move(redoName))
    , m_graphics(std::move(graphics))
{
}

ZCCMGraphicMultipleChange::~ZCCMGraphicMultipleChange() = default;

void ZCCMGraphicMultipleChange::undoChange()
{
    // The parts must be back in place first: refresh() works from the values the graphics have at
    // that moment.
    CMMultipleChange::undoChange();
    refresh();
}

void ZCCMGraphicMultipleChange::redoChange()
{
    CMMultipleChange::redoChange();
    refresh();
}

void ZCCMGraphicMultipleChange::saveAfterChange()
{
    CMMultipleChange::saveAfterChange();
    refresh();
}

// A group that collected no parts is not a real change, however many graphics it was given.
bool ZCCMGraphicMultipleChange::isRealChange() const
{
    return hasParts();
}

// Runs in separate passes, so that the text bounds of all graphics are renewed before the first
// one updates, and the areas are invalidated only when the updates are done.
void ZCCMGraphicMultipleChange::refresh()
{
    if (m_graphics.empty())
        return;
    static const pf::Selector setTextBounds("setTextBounds");
    for (const pf::Ref<ZCGraphic>& graphic : m_graphics) {
        graphic->setCalcExtendedBound(true);
        if (graphic->respondsTo(setTextBounds))
            graphic->perform(setTextBounds);
    }
    for (const pf::Ref<ZCGraphic>& graphic : m_graphics)
        graphic->update();
    // A corner moved, put back or dropped on a line places the ends of its line again, though the
    // line was not among them.
    for (const pf::Ref<ZCGraphic>& graphic : m_graphics)
        if (auto* corner = dynamic_cast<ZCAttachedVertex*>(graphic.get()); corner && corner->ownerLine())
            corner->ownerLine()->update();
    for (const pf::Ref<ZCGraphic>& graphic : m_graphics)
        graphic->invalidateExtendedBounds();
    // The canvas is taken from the first graphic alone, so the list is expected to hold graphics
    // of one canvas. If the first has none, nothing is drawn and no inspector is told.
    ZCCanvas* canvas = m_graphics.front()->canvas();
    if (!canvas)
        return;
    canvas->drawInvalid();
    // Without a current view there is nobody whose inspectors could show the change.
    if (ZCCanvasDisplayer* view = canvas->currentDisplayView())
        view->sendInspectorUpdate();
}

PF_DEFINE_CLASS_WITHOUT_FACTORY(ZCDefaultShapeMultipleChange, ZCCMGraphicMultipleChange);

ZCDefaultShapeMultipleChange::ZCDefaultShapeMultipleChange(std::vector<pf::Ref<ZCGraphic>> graphics,
    ZCCanvasDisplayer& canvasView, std::string undoName, std::string redoName)
    : ZCCMGraphicMultipleChange(std::move(graphics), std::move(undoName), std::move(redoName))
    , m_viewObject(&canvasView.displayerObject())
    , m_view(&canvasView)
{
}

// The plain pointer m_view is given out only while m_viewObject is set, so callers must be ready
// for null.
ZCCanvasDisplayer* ZCDefaultShapeMultipleChange::canvasView() const
{
    return m_viewObject ? m_view : nullptr;
}

void ZCDefaultShapeMultipleChange::undoChange()
{
    ZCCMGraphicMultipleChange::undoChange();
    // The delegate is told last, when the graphics are restored and redrawn. Only undo and redo
    // are overridden to do this; saving the change sends no notice from here.
    if (ZCCanvasDisplayer* view = canvasView())
        view->notifyDelegateDefaultShapeDidChange();
}

void ZCDefaultShapeMultipleChange::redoChange()
{
    ZCCMGraphicMultipleChange::redoChange();
    if (ZCCanvasDisplayer* view = canvasView())
        view->notifyDelegateDefaultShapeDidChange();
}

PF_DEFINE_CLASS_WITHOUT_FACTORY(ZCEditingChange, CMChange);

// A start marker must be made before the editor opens, as it takes the text's state at this
// moment. An end marker asks the text for the state it had when opened. Either way m_before
// describes the text before the editing.
ZCEditingChange::ZCEditingChange(ZCEditedText& text, Kind kind)
    : m_textObject(&text.editedTextObject())
    , m_text(&text)
    , m_kind(kind)
    , m_before(kind == Kind::Start ? text.editedState() : text.stateWhenOpened())
{
}

ZCEditedText* ZCEditingChange::text() const
{
    return m_textObject ? m_text : nullptr;
}

// An editing marker has no name to show. Asking for one counts as the caller's mistake, which is
// reported and answered with an empty string.
std::string ZCEditingChange::undoChangeName() const
{
    pf::reportAssertionFailure({{}, __FILE__, __LINE__, "Asking a unreal change for its undo string."});
    return {};
}

std::string ZCEditingChange::redoChangeName() const
{
    pf::reportAssertionFailure({{}, __FILE__, __LINE__, "Asking a unreal change for its redo string."});
    return {};
}

void ZCEditingChange::openEditor() const
{
    if (ZCEditedText* edited = text())
        edited->prepareFieldEditor();
}

void ZCEditingChange::closeEditor() const
{
    ZCEditedText* edited = text();
    if (!edited)
        return;
    // Closing forgets the view the text was edited in, which then takes the keyboard back.
    ZCCanvasDisplayer* view = edited->editingView();
    edited->resignFieldEditor();
    if (view)
        view->takeFirstResponder();
}

// Does nothing if the text is gone or no state was captured, as with m_after before an end
// marker's doChange() has run.
void ZCEditingChange::restore(const std::any& state) const
{
    if (ZCEditedText* edited = text(); edited && state.has_value())
        edited->restoreEditedState(state);
}

void ZCEditingChange::doChange()
{
    CMChangeScope scope(*this);
    if (m_kind == Kind::Start) {
        openEditor();
    } else if (ZCEditedText* edited = text()) {
        // The editor is resigned first, so that m_after holds the text as it stands after the
        // editing. Unlike closeEditor(), this does not hand the keyboard to the view.
        edited->resignFieldEditor();
        m_after = edited->editedState();
    }
    scope.end();
}

// The field editor's own changes are undone and redone after the end marker's opening and before
// the start marker's closing; the model is put back as it was, not as taking the text back gives it.
void ZCEditingChange::undoChange()
{
    if (m_kind == Kind::Start) {
        closeEditor();
    } else {
        openEditor();
    }
    restore(m_before);
    CMChange::undoChange();
}

void ZCEditingChange::redoChange()
{
    // A start marker never fills m_after, so its redo only opens the editor again and restores
    // nothing.
    if (m_kind == Kind::Start) {
        openEditor();
    } else {
        closeEditor();
        restore(m_after);
    }
    CMChange::redoChange();
}
