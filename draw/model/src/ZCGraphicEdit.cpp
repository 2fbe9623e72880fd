/*
 * Keeps a multiple change open and gathers smaller changes inside it. Parts from add(), remove()
 * and recordPart() are opened and ended at once, while those from hold(), holdPart() and
 * holdCanvasSnapshot() stay open until end() or the destructor. end() closes the held parts first
 * and the enclosing change last.
 */
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasSimilarObject.h>
#include <ZeltDraw/ZCGraphicEdit.h>
#include <editledger/CMExistenceChange.h>
#include <editledger/CMObjectChange.h>

ZCGraphicEdit::ZCGraphicEdit(pf::Object* view, Graphics graphics, std::string undoName, std::string redoName)
    : ZCGraphicEdit(view,
        *ZCCMGraphicMultipleChange::graphicMultipleChangeWithGraphics(
            std::move(graphics), std::move(undoName), std::move(redoName)))
{
}

ZCGraphicEdit::ZCGraphicEdit(pf::Object* view, ZCCMGraphicMultipleChange& change)
    : m_view(view)
    , m_scope(change, view)
{
}

// The held parts end in the order they started, before the multiple change would close them
// innermost first.
ZCGraphicEdit::~ZCGraphicEdit()
{
    for (std::unique_ptr<CMChangeScope>& scope : m_held)
        scope.reset();
}

ZCGraphicEdit::Graphics ZCGraphicEdit::withDependents(Graphics graphics, const ZCCanvas& canvas)
{
    // Dependents go after the given graphics; duplicates are not filtered out.
    for (pf::Ref<ZCGraphic>& g : canvas.dependents())
        graphics.push_back(std::move(g));
    return graphics;
}

void ZCGraphicEdit::add(ZCGraphic& graphic)
{
    recordPart(*CMExistenceChange::existenceChangeToAddObject(graphic));
}

void ZCGraphicEdit::remove(ZCGraphic& graphic)
{
    recordPart(*CMExistenceChange::existenceChangeToRemoveObject(graphic));
}

void ZCGraphicEdit::recordPart(CMChange& part)
{
    CMChangeScope(part, m_view).end();
}

void ZCGraphicEdit::hold(pf::Object& object)
{
    holdPart(*objectChangeOf(object));
}

void ZCGraphicEdit::holdPart(CMChange& part)
{
    m_held.push_back(std::make_unique<CMChangeScope>(part, m_view));
}

void ZCGraphicEdit::holdCanvasSnapshot(ZCCanvas& canvas)
{
    // Both ZCCanvasSimilarObjects are supplied here, where objectChangeOf() passes the object
    // alone.
    holdPart(*CMObjectChange::objectChangeWithObject(canvas, *ZCCanvasSimilarObject::canvasSimilarObject(),
        *ZCCanvasSimilarObject::canvasSimilarObject()));
}

void ZCGraphicEdit::end()
{
    for (std::unique_ptr<CMChangeScope>& scope : m_held)
        scope->end();
    // With the list emptied, the destructor finds no held part left to close.
    m_held.clear();
    m_scope.end();
}

void ZCGraphicEdit::abandon()
{
    // Closes no scope itself; that is still left to end() or the destructor.
    m_scope.change().abandonChange();
}

pf::Ref<CMChange> ZCGraphicEdit::objectChangeOf(pf::Object& object)
{
    return CMObjectChange::objectChangeWithObject(object);
}
