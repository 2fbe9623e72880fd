/*
 * Shows the position and size of an inspected graphic and applies edits to the inspected graphics.
 * Typed values arrive through applyField and the two size buttons through applySizing; both hand a
 * small edit to changeBounds, which surrounds it with the resize calls, the recording and the
 * refresh of enclosing groups. m_fieldDidChange links the text notifications to the actions: it is
 * set when editing begins, required by applyField, and cleared once a value has been applied.
 */
#include "GraphicInspectorSupport.h"

#include <ZeltDraw/ZCGroup.h>
#include <ZeltDrawPanels/ZCIPositionInspector.h>

using namespace inspectors;

pf::Class& ZCIPositionInspector::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZCIPositionInspector", &ZCICanvasInspector::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZCIPositionInspector>()); });
        c.addOutlet("originalButton", &ZCIPositionInspector::m_originalButton);
        c.addOutlet("naturalButton", &ZCIPositionInspector::m_naturalButton);
        c.addOutlet("widthField", &ZCIPositionInspector::m_widthField);
        c.addOutlet("heightField", &ZCIPositionInspector::m_heightField);
        c.addOutlet("XField", &ZCIPositionInspector::m_xField);
        c.addOutlet("YField", &ZCIPositionInspector::m_yField);
        c.addMethod("awakeFromNib", &ZCIPositionInspector::awakeFromNib);
        c.addMethod("changeX:", &ZCIPositionInspector::changeX);
        c.addMethod("changeY:", &ZCIPositionInspector::changeY);
        c.addMethod("changeWidth:", &ZCIPositionInspector::changeWidth);
        c.addMethod("changeHeight:", &ZCIPositionInspector::changeHeight);
        c.addMethod("changeSizeToNatural:", &ZCIPositionInspector::changeSizeToNatural);
        c.addMethod("changeSizeToOriginal:", &ZCIPositionInspector::changeSizeToOriginal);
        return c;
    }();
    return defined;
}

void ZCIPositionInspector::awakeFromNib()
{
    ZIViewOwner::awakeFromNib();
    for (pf::Control* c : std::initializer_list<pf::Control*>{m_originalButton.get(), m_naturalButton.get(),
             m_widthField.get(), m_heightField.get(), m_xField.get(), m_yField.get()})
        addTriControl(c);
    // As their delegate, the inspector hears when editing begins and ends in these fields. Without
    // that, m_fieldDidChange would not be set and applyField would ignore what was typed.
    for (ZITriTextField* f : {m_widthField.get(), m_heightField.get(), m_xField.get(), m_yField.get()})
        if (f)
            f->setDelegate(this);
}

pf::Object* ZCIPositionInspector::inspectableObject(pf::Object& object)
{
    return dynamic_cast<ZCGraphic*>(&object) ? &object : nullptr;
}

void ZCIPositionInspector::inspectObject(pf::Object& object)
{
    auto* g = dynamic_cast<ZCGraphic*>(&object);
    if (!g)
        return;
    bool enabled = !g->isLocked();
    if (m_naturalButton)
        m_naturalButton->setEnabled(enabled, 0);
    // The order of the tests matters: zcImage is performed only on an unlocked graphic that
    // responds to it, and the button is enabled only if the result is not null.
    if (m_originalButton)
        m_originalButton->setEnabled(enabled && g->respondsTo("zcImage") && g->perform("zcImage"), 0);
    pf::Rect b = g->bounds();
    if (m_xField)
        m_xField->setEnabledFloatValue(enabled, b.origin.x);
    if (m_yField)
        m_yField->setEnabledFloatValue(enabled, b.origin.y);
    // Vertices and lines still show their width and height, but the enabled state of those two
    // fields is not touched for them.
    bool sized = !dynamic_cast<ZCVertex*>(g) && !dynamic_cast<ZCLineGraphic*>(g);
    if (m_widthField) {
        if (sized)
            m_widthField->setEnabled(enabled);
        m_widthField->setFloatValue(b.size.width);
    }
    if (m_heightField) {
        if (sized)
            m_heightField->setEnabled(enabled);
        m_heightField->setFloatValue(b.size.height);
    }
}

namespace {
// The groups the graphics are components of, each after every group inside it.
std::vector<pf::Ref<ZCGroup>> owningGroups(const std::vector<pf::Ref<ZCGraphic>>& graphics)
{
    std::vector<pf::Ref<ZCGroup>> groups;
    std::vector<pf::Ref<ZCGraphic>> level = graphics;
    // Each pass steps one level outward and ends when no graphic has an owning group. Suppose b
    // lies directly in group P, a lies in group Q, and Q lies in P. For b, a the first pass gives
    // P, Q; the second meets P again as the owner of Q and moves it to the end, giving Q, P.
    while (!level.empty()) {
        std::vector<pf::Ref<ZCGraphic>> owners;
        for (const pf::Ref<ZCGraphic>& g : level)
            if (auto* group = dynamic_cast<ZCGroup*>(g->ownerGroup());
                group && std::find(owners.begin(), owners.end(), group) == owners.end())
                owners.emplace_back(group);
        // A group met again on a level further out moves there, after the groups inside it.
        for (const pf::Ref<ZCGraphic>& owner : owners) {
            std::erase(groups, owner);
            groups.emplace_back(static_cast<ZCGroup*>(owner.get()));
        }
        level = std::move(owners);
    }
    return groups;
}

// One multiple change over the unlocked inspected graphics, one object change on each around the
// edit of its bounds. Resizing makes the lines attached to them the canvas's dependents, as the
// editor's gestures do; among the multiple change's graphics they are placed again when the change
// is made, undone and redone, so they keep leaving the graphics where these now are. The groups
// of inspected components take their frames from them again.
template <class Edit> void changeBounds(ZCICanvasInspector& inspector, Edit&& edit)
{
    std::vector<pf::Ref<ZCGraphic>> graphics = inspector.inspectedGraphics(true);
    ZCCanvasView* view = inspector.canvasView();
    ZCCanvas* canvas = view ? view->canvas() : nullptr;
    // Dependents left from an earlier gesture would otherwise be picked up by withDependents
    // below.
    if (canvas)
        canvas->emptyDependents();
    // Every graphic starts resizing before the change is assembled, because this is what registers
    // the attached lines that withDependents then collects.
    for (const pf::Ref<ZCGraphic>& g : graphics)
        g->startResize();
    std::vector<pf::Ref<ZCGroup>> groups = owningGroups(graphics);
    std::vector<pf::Ref<ZCGraphic>> changing
        = canvas ? ZCGraphicEdit::withDependents(graphics, *canvas) : graphics;
    // The groups join the change too, since their frames are altered below and have to be restored
    // on undo.
    changing.insert(changing.end(), groups.begin(), groups.end());
    ZCGraphicEdit change = inspector.startChangeForObjects(std::move(changing));
    change.recordEach(graphics, [&](ZCGraphic& g) {
        edit(g);
        g.finishResize();
    });
    // The groups are refitted only after all the graphics have their new bounds, and from the
    // inside out, so an outer group measures inner groups that are already up to date.
    for (const pf::Ref<ZCGroup>& group : groups)
        change.record(*group, [&] { group->findBounds(); });
    change.end();
}
} // namespace

// The coordinate is an index into the slots below: 0 is x, 1 is y, 2 is width and 3 is height.
// Another value would read outside the array.
void ZCIPositionInspector::applyField(ZITriTextField* field, int coordinate)
{
    if (!m_fieldDidChange || !field || !canChange())
        return;
    // The upper limit applies to sizes only, and is written back so that the field shows the value
    // in use.
    if (coordinate >= 2 && field->floatValue() > MaximumSize)
        field->setFloatValue(MaximumSize);
    // The sign is dropped for positions as well as sizes: typing -40 gives 40.
    float value = std::fabs(field->floatValue());
    changeBounds(*this, [&](ZCGraphic& g) {
        // Bounds are read afresh for each graphic, so a shared new x leaves every graphic its own
        // y, width and height.
        pf::Rect b = g.bounds();
        float* slots[] = {&b.origin.x, &b.origin.y, &b.size.width, &b.size.height};
        *slots[coordinate] = value;
        // Must come before the new bounds are set, while the graphic still reports the old area
        // that needs redrawing.
        g.invalidateExtendedBounds();
        g.setBounds(b);
    });
    // Clearing the flag keeps the end of editing from sending the action a second time after the
    // field's own action has applied the value.
    m_fieldDidChange = false;
}

void ZCIPositionInspector::changeX(pf::Object*)
{
    applyField(m_xField.get(), 0);
}
void ZCIPositionInspector::changeY(pf::Object*)
{
    applyField(m_yField.get(), 1);
}
void ZCIPositionInspector::changeWidth(pf::Object*)
{
    applyField(m_widthField.get(), 2);
}
void ZCIPositionInspector::changeHeight(pf::Object*)
{
    applyField(m_heightField.get(), 3);
}

// Unlike applyField, this does not depend on m_fieldDidChange, because a button press has no text
// editing before it.
void ZCIPositionInspector::applySizing(bool natural)
{
    if (!canChange())
        return;
    changeBounds(*this, [&](ZCGraphic& g) {
        g.invalidateExtendedBounds();
        if (natural)
            g.sizeToNaturalAspectRatio();
        else
            g.sizeToOriginalSize();
    });
}

void ZCIPositionInspector::changeSizeToNatural(pf::Object*)
{
    applySizing(true);
}
void ZCIPositionInspector::changeSizeToOriginal(pf::Object*)
{
    applySizing(false);
}

// The flag records that editing began, not that the text differs from before.
void ZCIPositionInspector::controlTextDidBeginEditing(pf::Notification&)
{
    m_fieldDidChange = true;
}

void ZCIPositionInspector::controlTextDidEndEditing(pf::Notification& notification)
{
    m_activeTextField = nullptr;
    auto* field = dynamic_cast<pf::Control*>(notification.object());
    // The flag is left set while the action is sent, because applyField needs it and clears it
    // itself. If the action has already run, the flag is down and nothing is sent.
    if (m_fieldDidChange && field && field->action())
        field->sendAction(field->action(), this);
}
