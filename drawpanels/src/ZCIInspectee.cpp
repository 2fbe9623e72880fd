/*
 * Lets a rotation control treat graphics and line vertices alike, by choosing the behaviour from
 * the object's dynamic type on each call. A graphic stores an angle in degrees; a vertex stores a
 * position as a fraction of a full turn, or is connected to the center and then has no angle of
 * its own. A separate lookup finds the style of a line or symbol.
 */
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <ZeltDrawPanels/ZCIInspectee.h>
#include <editledger/CMObjectChange.h>

namespace ZCIRotationInspectee {

bool conforms(const pf::Object& object)
{
    return dynamic_cast<const ZCGraphic*>(&object) != nullptr;
}

pf::Ref<CMObjectChange> rotationChange(pf::Object& object)
{
    // Only a vertex gets the rotate undo names here; for other objects the change keeps the name
    // it came with.
    pf::Ref<CMObjectChange> change = CMObjectChange::objectChangeWithObject(object);
    if (dynamic_cast<ZCVertex*>(&object))
        change->setUndoChangeName("Undo Rotate", "Redo Rotate");
    return change;
}

pf::Ref<CMObjectChange> startRotationChange(pf::Object& object)
{
    pf::Ref<CMObjectChange> change = rotationChange(object);
    change->startChange();
    return change;
}

bool canRotate(const pf::Object& object)
{
    // The vertex test comes first, so a vertex is judged by whether it has a line, not by a lock.
    if (auto* vertex = dynamic_cast<const ZCVertex*>(&object))
        return vertex->line() != nullptr;
    auto* graphic = dynamic_cast<const ZCGraphic*>(&object);
    return graphic && !graphic->isLocked();
}

int theta(const pf::Object& object)
{
    if (auto* vertex = dynamic_cast<const ZCVertex*>(&object)) {
        if (vertex->isConnectionToCenter())
            return 0;
        // The position holds angle / 360 in a float: a little over the truncation keeps 113 at 113.
        return static_cast<int>(static_cast<double>(vertex->position()) * 360.0 + 1e-4);
    }
    auto* graphic = dynamic_cast<const ZCGraphic*>(&object);
    return graphic && graphic->isRotated() ? graphic->rotationAngle() : 0;
}

void rotateTo(pf::Object& object, int degrees)
{
    if (auto* vertex = dynamic_cast<ZCVertex*>(&object)) {
        if (vertex->isConnectionToCenter())
            return;
        // Inverse of theta: 90 degrees is stored as 0.25, which theta reads back as 90. The line
        // is updated afterwards, once the vertex holds its new position.
        vertex->setPosition(static_cast<float>(degrees / 360.0));
        if (ZCLineGraphic* line = vertex->line())
            line->update();
        return;
    }
    if (auto* graphic = dynamic_cast<ZCGraphic*>(&object))
        graphic->setRotationAngle(degrees);
}

bool canAutoRotate(const pf::Object& object)
{
    return dynamic_cast<const ZCVertex*>(&object) != nullptr;
}

bool isAutoRotating(const pf::Object& object)
{
    auto* vertex = dynamic_cast<const ZCVertex*>(&object);
    return vertex && vertex->isConnectionToCenter();
}

void autoRotate(pf::Object& object)
{
    auto* vertex = dynamic_cast<ZCVertex*>(&object);
    if (!vertex)
        return;
    // From here on theta reports 0 and rotateTo leaves the vertex alone, since both test for the
    // center connection first.
    vertex->setConnectionToCenter();
    if (ZCLineGraphic* line = vertex->line())
        line->update();
}

} // namespace ZCIRotationInspectee

// The pointer refers to the style that the graphic hands out by reference, so the caller must not
// delete it. Objects other than lines and symbols give null, which callers have to test for.
ZCGraphicStyle* ZCIStyleOf(pf::Object& object)
{
    if (auto* line = dynamic_cast<ZCLineGraphic*>(&object))
        return &line->graphicStyle();
    if (auto* symbol = dynamic_cast<ZCSymbolGraphic*>(&object))
        return &symbol->graphicStyle();
    return nullptr;
}
