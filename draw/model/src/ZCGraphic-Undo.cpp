/*
 * Carries out undo and redo for graphics: it copies changed values back, names the change for the
 * menu, and takes graphics out of the canvas or puts them in again. The change object carries
 * state between the two directions, namely the place in the graphics list and the points of
 * attached vertices. Removal stores the place that a later add reads, and an add stores the points
 * that a later removal restores. Identifier registration and line attachments are undone and
 * redone along with list membership.
 */
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCGraphic.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <algorithm>
#include <editledger/CMExistenceChange.h>
#include <pf/Array.h>
#include <pf/Bundle.h>
#include <pf/Log.h>
#include <pf/Number.h>

namespace {

constexpr std::string_view PositionKey = "graphicsListPosition";
// Each vertex an add attached, followed by the x and y it had before.
constexpr std::string_view AttachedPointsKey = "attachedVertexPoints";

const ZCGraphic& asGraphic(const pf::Object& object)
{
    // A cast to a reference throws std::bad_cast for any other object, so callers need no null
    // check.
    return dynamic_cast<const ZCGraphic&>(object);
}

} // namespace

void ZCGraphic::copyValuesFrom(const pf::Object& source)
{
    const ZCGraphic& g = asGraphic(source);
    if (g.isGraphicLocked())
        lock();
    else
        unlock();
    // Flips go before the angle, because flipping a rotated graphic negates its angle. With this
    // graphic at 30 and a flipped source at 330, the flip gives 330 and the angle already matches;
    // the other order would end at 30.
    doHorizontalFlip(g.isFlippedHorizontal());
    doVerticalFlip(g.isFlippedVertical());
    setRotationAngle(g.rotationAngle());
    // Marks the old area for repainting while the old bounds are still known; setBounds does not
    // repaint by itself.
    if (m_canvas && !pf::equalRects(g.bounds(), m_bounds))
        invalidateExtendedBounds();
    setBounds(g.bounds());
}

std::string ZCGraphic::changeName(const ZCGraphic& b, const ZCGraphic& a, bool undo, int line) const
{
    const char* verb = undo ? "Undo" : "Redo";
    std::string what;
    // The first difference found gives the name. Size is tested before origin because dragging a
    // low edge changes both, and that should read as a resize and not as a move.
    if (b.isLocked() != a.isLocked())
        what = a.isLocked() ? "Lock" : "Unlock";
    else if (b.rotationAngle() != a.rotationAngle())
        what = "Rotate";
    else if (b.isFlippedHorizontal() != a.isFlippedHorizontal()
        || b.isFlippedVertical() != a.isFlippedVertical())
        what = "Flip";
    else if (!pf::equalSizes(b.bounds().size, a.bounds().size))
        what = "Bounds Change";
    else if (!pf::equalPoints(b.bounds().origin, a.bounds().origin))
        what = "Move";
    if (what.empty()) {
        // With no known difference the bare verb is shown, and the log gets the line of the
        // calling method.
        pf::log(undo ? "%s line %d Missing undo name for %s." : "%s line %d Missing redo name for %s.",
            "ZCGraphic", line, className().c_str());
        return pf::localized(verb);
    }
    return pf::localized(std::string(verb) + " " + what);
}

std::string ZCGraphic::undoChangeNameForChangeFrom(const pf::Object& before, const pf::Object& after) const
{
    return changeName(asGraphic(before), asGraphic(after), true, __builtin_LINE());
}

std::string ZCGraphic::redoChangeNameForChangeFrom(const pf::Object& before, const pf::Object& after) const
{
    return changeName(asGraphic(before), asGraphic(after), false, __builtin_LINE());
}

void ZCGraphic::removeInChange(CMExistenceChange& change)
{
    // Holds a reference for the whole method, as the canvas may drop its own in removeGraphic.
    pf::Ref protect{*this};
    ZCCanvas* canvas = m_canvas.get();
    if (canvas) {
        // The index must be taken while the graphic is still in the list; addInChange reads it to
        // restore the stacking place.
        std::size_t index = canvas->graphicsList().indexOfObject(*this);
        change.setObject(pf::Number::withUnsignedInt(index), std::string(PositionKey));
    }
    // Walks a copy, so detaching a vertex may change m_connections during the loop.
    for (const pf::Ref<ZCGraphic>& vertex : std::vector(m_connections))
        if (auto* attached = dynamic_cast<ZCAttachedVertex*>(vertex.get()))
            attached->setGraphic(nullptr);
    deleteGraphic();
    if (canvas)
        canvas->removeGraphic(*this);
    // Taking back an add puts the vertices it attached where they were before it moved them there.
    if (auto* points = dynamic_cast<pf::Array*>(change.objectForKey(AttachedPointsKey)))
        for (std::size_t i = 0; i + 2 < points->count(); i += 3) {
            auto* vertex = points->objectAtIndexAs<ZCGraphic>(i);
            auto* attached = dynamic_cast<ZCAttachedVertex*>(vertex);
            auto* x = points->objectAtIndexAs<pf::Number>(i + 1);
            auto* y = points->objectAtIndexAs<pf::Number>(i + 2);
            if (!attached || !x || !y)
                continue;
            attached->setPoint({x->floatValue(), y->floatValue()});
            // The owning line has to follow the end that was just put back.
            if (ZCGraphic* line = attached->ownerLine())
                line->update();
        }
}

void ZCGraphic::addInChange(CMExistenceChange& change)
{
    // Comes first, so the identifier is registered again before the list takes the graphic in.
    undelete();
    if (ZCCanvas* canvas = m_canvas.get()) {
        ZCGraphicsList& list = canvas->graphicsList();
        // A graphic put back twice (its own change and a snapshot of the canvas) enters once.
        if (!list.containsObject(*this)) {
            auto* stored = dynamic_cast<pf::Number*>(change.objectForKey(PositionKey));
            // Without a stored place the graphic goes to index 0. The stored value is limited to
            // the list's length while still 64 bits wide: with 9 stored and 4 graphics left, it is
            // inserted at 4.
            std::uint64_t position = stored ? stored->unsignedLongLongValue() : 0;
            list.insertObject(
                *this, static_cast<std::size_t>(std::min<std::uint64_t>(position, list.count())));
        }
    }
    // Points are collected in a loop of their own, before the second one attaches anything, since
    // attaching may move the vertices and the old places would be lost.
    pf::Ref<pf::MutableArray> points = pf::MutableArray::withCapacity(3 * m_connections.size());
    for (const pf::Ref<ZCGraphic>& vertex : m_connections) {
        pf::Point p = vertex->centerPoint();
        points->addObject(vertex);
        points->addObject(pf::Number::withFloat(p.x));
        points->addObject(pf::Number::withFloat(p.y));
    }
    change.setObject(points, std::string(AttachedPointsKey));
    // Attaching may register the vertex with this graphic, so the loop again walks a copy.
    for (const pf::Ref<ZCGraphic>& vertex : std::vector(m_connections))
        if (auto* attached = dynamic_cast<ZCAttachedVertex*>(vertex.get()))
            attached->attachToGraphic(*this);
}

std::string ZCGraphic::undoChangeNameForRemove(const CMExistenceChange&) const
{
    // The phrase is fixed and does not depend on the change passed in; the three methods below
    // work the same way.
    return pf::localized("Undo Delete");
}

std::string ZCGraphic::redoChangeNameForRemove(const CMExistenceChange&) const
{
    return pf::localized("Redo Delete");
}

std::string ZCGraphic::undoChangeNameForAdd(const CMExistenceChange&) const
{
    return pf::localized("Undo New Symbol");
}

std::string ZCGraphic::redoChangeNameForAdd(const CMExistenceChange&) const
{
    return pf::localized("Redo New Symbol");
}
