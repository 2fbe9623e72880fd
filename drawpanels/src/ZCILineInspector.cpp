/*
 * Shows the shape, end types and label state of an inspected line, and applies the user's choices
 * to the inspected lines. An action reads its value from the sender and passes it to changeEach,
 * which selects the graphics to alter and wraps the edits in one change. The matrix actions go
 * through changeLines, which adds the test for a differing value. The label actions work only on
 * labeled line graphics, a narrower type than the one the matrices serve.
 */
#include "GraphicInspectorSupport.h"

#include <ZeltDrawPanels/ZCILineInspector.h>

using namespace inspectors;

pf::Class& ZCILineInspector::classObject()
{
    // The static is initialised on the first call only, so the class is defined once. Asking for
    // the parent's class object inside the lambda makes sure the parent is defined before this
    // class.
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZCILineInspector", &ZCICanvasInspector::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZCILineInspector>()); });
        c.addOutlet("splineMatrix", &ZCILineInspector::m_splineMatrix);
        c.addOutlet("headMatrix", &ZCILineInspector::m_headMatrix);
        c.addOutlet("tailMatrix", &ZCILineInspector::m_tailMatrix);
        c.addOutlet("labelSwitch", &ZCILineInspector::m_labelSwitch);
        c.addOutlet("linePositionSlider", &ZCILineInspector::m_linePositionSlider);
        c.addOutlet("lineOffsetSlider", &ZCILineInspector::m_lineOffsetSlider);
        c.addMethod("changeLabeled:", &ZCILineInspector::changeLabeled);
        c.addMethod("changeLabelPosition:", &ZCILineInspector::changeLabelPosition);
        c.addMethod("changeLabelOffset:", &ZCILineInspector::changeLabelOffset);
        c.addMethod("awakeFromNib", &ZCILineInspector::awakeFromNib);
        c.addMethod("changeSpline:", &ZCILineInspector::changeSpline);
        c.addMethod("changeHeadType:", &ZCILineInspector::changeHeadType);
        c.addMethod("changeTailType:", &ZCILineInspector::changeTailType);
        return c;
    }();
    return defined;
}

void ZCILineInspector::awakeFromNib()
{
    ZIViewOwner::awakeFromNib();
    addTriControl(m_splineMatrix.get());
}

// Anything but a line is turned down with null, so other graphics are not offered to
// inspectObject.
pf::Object* ZCILineInspector::inspectableObject(pf::Object& object)
{
    return dynamic_cast<ZCLineGraphic*>(&object) ? &object : nullptr;
}

void ZCILineInspector::inspectObject(pf::Object& object)
{
    auto* line = dynamic_cast<ZCLineGraphic*>(&object);
    if (!line)
        return;
    bool enabled = !line->isLocked();
    // The cast gives the list one element type: the spline matrix is held as a different type from
    // the other two, and a braced list of mixed pointer types would not compile in this loop.
    for (pf::Matrix* m :
        {static_cast<pf::Matrix*>(m_splineMatrix.get()), m_headMatrix.get(), m_tailMatrix.get()})
        if (m)
            m->setEnabled(enabled);
    // The line's value is used directly as a cell tag, here and for both ends. The tags in the
    // matrices therefore have to equal the model's values, because the actions store the selected
    // tag back unchanged.
    if (m_splineMatrix)
        m_splineMatrix->selectCellWithTag(line->lineShape());
    if (m_headMatrix)
        m_headMatrix->selectCellWithTag(line->headType());
    if (m_tailMatrix)
        m_tailMatrix->selectCellWithTag(line->tailType());
    if (auto* labeled = dynamic_cast<ZCLabeledLineGraphic*>(line); labeled && m_labelSwitch) {
        m_labelSwitch->setEnabled(enabled);
        m_labelSwitch->setState(labeled->labeled() ? 1 : 0);
    }
}

namespace {
// One multiple change over the unlocked graphics of class T that pass the filter, one object
// change on each; nothing when none does.
template <class T, class Want, class Set> void changeEach(ZCICanvasInspector& inspector, Want want, Set set)
{
    if (!inspector.canChange())
        return;
    // Holding references keeps the chosen graphics alive until the change has ended.
    std::vector<pf::Ref<ZCGraphic>> graphics;
    for (const pf::Ref<ZCGraphic>& g : inspector.inspectedGraphics(true))
        if (auto* t = dynamic_cast<T*>(g.get()); t && want(*t))
            graphics.push_back(g);
    // Returning before the change starts avoids leaving an undo step that does nothing, for
    // example when the user picks the value that all the lines already have.
    if (graphics.empty())
        return;
    ZCGraphicEdit edit = inspector.startChangeForObjects(graphics);
    // The static cast is valid because the loop above kept only graphics that passed the dynamic
    // cast to T.
    edit.recordEach(graphics, [&](ZCGraphic& g) { set(static_cast<T&>(g)); });
    edit.end();
}

// The lines whose value differs take it.
template <class Get, class Set> void changeLines(ZCICanvasInspector& inspector, int value, Get get, Set set)
{
    changeEach<ZCLineGraphic>(
        inspector, [&](ZCLineGraphic& l) { return get(l) != value; },
        [&](ZCLineGraphic& l) { set(l, value); });
}

// An empty result means that the sender is no matrix or has no selected cell. It is kept apart
// from tag 0, which is an ordinary value: callers test whether the optional holds something, not
// whether the number is nonzero.
std::optional<int> selectedTag(pf::Object* sender)
{
    auto* matrix = dynamic_cast<pf::Matrix*>(sender);
    if (!matrix || !matrix->selectedCell())
        return std::nullopt;
    return matrix->selectedTag();
}
} // namespace

void ZCILineInspector::changeSpline(pf::Object* sender)
{
    if (auto tag = selectedTag(sender))
        changeLines(
            *this, *tag, [](ZCLineGraphic& l) { return l.lineShape(); },
            [](ZCLineGraphic& l, int v) { l.setLineShape(v); });
}

void ZCILineInspector::changeHeadType(pf::Object* sender)
{
    if (auto tag = selectedTag(sender))
        changeLines(
            *this, *tag, [](ZCLineGraphic& l) { return l.headType(); },
            [](ZCLineGraphic& l, int v) { l.setHeadType(v); });
}

void ZCILineInspector::changeTailType(pf::Object* sender)
{
    if (auto tag = selectedTag(sender))
        changeLines(
            *this, *tag, [](ZCLineGraphic& l) { return l.tailType(); },
            [](ZCLineGraphic& l, int v) { l.setTailType(v); });
}

void ZCILineInspector::changeLabeled(pf::Object* sender)
{
    auto* button = dynamic_cast<pf::Button*>(sender);
    if (!button)
        return;
    // Only state 1 counts as on; any other state turns the labels off.
    bool labeled = button->state() == 1;
    changeEach<ZCLabeledLineGraphic>(
        *this, [labeled](ZCLabeledLineGraphic& l) { return l.labeled() != labeled; },
        [labeled](ZCLabeledLineGraphic& l) { l.setLabeled(labeled); });
}

namespace {
// The label sliders reach lines whose label is off too: the value is there when it is turned on.
bool everyLabeledLine(ZCLabeledLineGraphic&)
{
    return true;
}
} // namespace

void ZCILineInspector::changeLabelPosition(pf::Object* sender)
{
    auto* slider = dynamic_cast<pf::Control*>(sender);
    if (!slider)
        return;
    float position = slider->floatValue();
    // Lines that already have this position are recorded as well, since the filter accepts every
    // labeled line. The slider's value is passed on without a range check here.
    changeEach<ZCLabeledLineGraphic>(
        *this, everyLabeledLine, [position](ZCLabeledLineGraphic& l) { l.setLabelPosition(position); });
}

void ZCILineInspector::changeLabelOffset(pf::Object* sender)
{
    auto* slider = dynamic_cast<pf::Control*>(sender);
    if (!slider)
        return;
    float offset = slider->floatValue();
    changeEach<ZCLabeledLineGraphic>(
        *this, everyLabeledLine, [offset](ZCLabeledLineGraphic& l) { l.setLabelOffset(offset); });
}
