/*
 * Shows and changes the outline of the selected graphics: framing, colour, line type and
 * thickness. Thickness has two ways in: a typed width is applied to all at once, while the slider
 * adds a change to each graphic's own width. A slider drag must run from slidingWillStart through
 * changeThicknessDelta to slidingDidEnd, which share one edit and the sliding flag. After each
 * change the slider is set back to zero and its limits are fitted to the width in the field.
 */
#include "GraphicInspectorSupport.h"

#include <ZeltDrawPanels/ZCIStrokeInspector.h>

using namespace inspectors;

pf::Class& ZCIStrokeInspector::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZCIStrokeInspector", &ZCICanvasInspector::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZCIStrokeInspector>()); });
        c.addOutlet("frameWell", &ZCIStrokeInspector::m_frameWell);
        c.addOutlet("frameSwitch", &ZCIStrokeInspector::m_frameSwitch);
        c.addOutlet("thicknessSlider", &ZCIStrokeInspector::m_thicknessSlider);
        c.addOutlet("thicknessCell", &ZCIStrokeInspector::m_thicknessCell);
        c.addOutlet("strokeMatrix", &ZCIStrokeInspector::m_strokeMatrix);
        c.addMethod("awakeFromNib", &ZCIStrokeInspector::awakeFromNib);
        c.addMethod("changeFramed:", &ZCIStrokeInspector::changeFramed);
        c.addMethod("changeFrameColor:", &ZCIStrokeInspector::changeFrameColor);
        c.addMethod("changeStrokeType:", &ZCIStrokeInspector::changeStrokeType);
        c.addMethod("changeThickness:", &ZCIStrokeInspector::changeThickness);
        c.addMethod("changeThicknessDelta:", &ZCIStrokeInspector::changeThicknessDelta);
        c.addMethod("slidingWillStart:", &ZCIStrokeInspector::slidingWillStart);
        c.addMethod("slidingDidEnd:", &ZCIStrokeInspector::slidingDidEnd);
        return c;
    }();
    return defined;
}

void ZCIStrokeInspector::awakeFromNib()
{
    ZIViewOwner::awakeFromNib();
    addTriControl(m_frameWell.get());
    addTriControl(m_frameSwitch.get());
    addTriControl(m_thicknessCell.get());
    addTriControl(m_strokeMatrix.get());
    // As the field's delegate, this object hears when typing begins and marks the text as dirty.
    if (m_thicknessCell)
        m_thicknessCell->setDelegate(this);
    // The range is remembered now, because placeKnob later moves both limits. A slider without a
    // positive range leaves m_knobSpan at its earlier value.
    if (m_thicknessSlider && m_thicknessSlider->maxValue() > m_thicknessSlider->minValue())
        m_knobSpan = static_cast<float>(m_thicknessSlider->maxValue() - m_thicknessSlider->minValue());
}

pf::Object* ZCIStrokeInspector::inspectableObject(pf::Object& object)
{
    return ZCIStyleOf(object) ? &object : nullptr;
}

// A width of zero or less appears as a word instead of a number. The upper limit affects only what
// is shown, not the style.
void ZCIStrokeInspector::showWidth(float width)
{
    if (!m_thicknessCell)
        return;
    if (width <= 0)
        m_thicknessCell->setStringValue(pf::Bundle::main().localizedStringForKey("Hair"));
    else
        m_thicknessCell->setFloatValue(std::min(width, MaximumShownWidth));
}

// Sets the slider so that its value 0 stands for the present width. With a span of 20 and a width
// of 5 the limits become -5 and 15; a width of 30 is clamped and gives -20 and 0. An empty field
// puts the knob in the middle, from -10 to 10.
void ZCIStrokeInspector::placeKnob()
{
    // Moving the limits during a drag would change the meaning of the value being dragged.
    if (!m_thicknessSlider || m_sliding)
        return;
    float below = m_knobSpan / 2;
    if (m_thicknessCell && !m_thicknessCell->stringValue().empty())
        below = std::clamp(widthFromField(), 0.0f, m_knobSpan);
    // The value stays the change a drag makes: a drag to the left end leaves no width.
    m_thicknessSlider->setMinValue(-below);
    m_thicknessSlider->setMaxValue(m_knobSpan - below);
    m_thicknessSlider->setFloatValue(0);
}

// Text that gives a negative, infinite or undefined number counts as zero, so callers get a finite
// width of at least 0.
float ZCIStrokeInspector::widthFromField() const
{
    if (!m_thicknessCell)
        return 0;
    float width = m_thicknessCell->floatValue();
    return std::isfinite(width) && width > 0 ? width : 0;
}

void ZCIStrokeInspector::inspectObject(pf::Object& object)
{
    ZCGraphicStyle* style = ZCIStyleOf(object);
    if (!style)
        return;
    bool enabled = !isLocked(object);
    if (m_frameSwitch) {
        if (auto* symbol = dynamic_cast<ZCSymbolGraphic*>(&object))
            m_frameSwitch->setEnabled(enabled, symbol->graphicStyle().isFramed() ? 1 : 0);
        m_frameSwitch->setEnabled(false, 1);
    }
    if (m_frameWell) {
        m_frameWell->setEnabled(enabled);
        m_frameWell->setColor(style->frameColor());
    }
    if (m_strokeMatrix) {
        m_strokeMatrix->setEnabled(enabled);
        // The tags of the cells are the line types, which changeStrokeType relies on in the other
        // direction.
        m_strokeMatrix->selectCellWithTag(style->lineType());
    }
    if (m_thicknessCell) {
        m_thicknessCell->setEnabled(enabled);
        showWidth(style->lineWidth());
    }
}

// The slider is not registered with the other controls, so it copies the field's enabled state
// here. The knob is placed last, since it depends on the text the field has by then.
void ZCIStrokeInspector::endInspection()
{
    ZCICanvasInspector::endInspection();
    if (m_thicknessSlider && m_thicknessCell)
        m_thicknessSlider->setEnabled(m_thicknessCell->isEnabled());
    placeKnob();
}

void ZCIStrokeInspector::endEditingFor(pf::Object* sender)
{
    ZCICanvasInspector::endEditingFor(sender);
    if (m_frameWell)
        m_frameWell->deactivate();
}

void ZCIStrokeInspector::changeFramed(pf::Object* sender)
{
    auto* button = dynamic_cast<pf::Button*>(sender);
    if (!button)
        return;
    bool framed = button->state() == 1;
    // Lines have no framing: their styles are left alone.
    changeStyles(*this, inspectedGraphics(true), [framed](ZCGraphic&, ZCGraphicStyle& style) {
        if (auto* symbolStyle = dynamic_cast<ZCSymbolStyle*>(&style))
            symbolStyle->setFramed(framed);
    });
}

void ZCIStrokeInspector::changeFrameColor(pf::Object* sender)
{
    if (pf::Color* color = wellColor(sender))
        changeStyles(*this, inspectedGraphics(true),
            [color](ZCGraphic&, ZCGraphicStyle& s) { s.setFrameColor(*color); });
}

void ZCIStrokeInspector::changeStrokeType(pf::Object* sender)
{
    auto* matrix = dynamic_cast<pf::Matrix*>(sender);
    if (!matrix || !matrix->selectedCell())
        return;
    int type = matrix->selectedTag();
    changeStyles(
        *this, inspectedGraphics(true), [type](ZCGraphic&, ZCGraphicStyle& s) { s.setLineType(type); });
}

// The knob is placed again afterwards, so that the next drag starts from the typed width.
void ZCIStrokeInspector::changeThickness(pf::Object*)
{
    float width = widthFromField();
    changeStyles(
        *this, inspectedGraphics(true), [width](ZCGraphic&, ZCGraphicStyle& s) { s.setLineWidth(width); });
    placeKnob();
}

void ZCIStrokeInspector::controlTextDidBeginEditing(pf::Notification&)
{
    m_textDirty = true;
}

void ZCIStrokeInspector::slidingWillStart(pf::Object*)
{
    // An empty field stands for graphics of differing widths. During such a drag the field shows
    // the change, with its sign, instead of a width.
    m_multipleValues = m_thicknessCell && m_thicknessCell->stringValue().empty() && canvasView();
    // Leaving here keeps m_sliding unset on a fresh drag, and changeThicknessDelta then ignores
    // the slider.
    if (!canChange())
        return;
    m_sliding = true;
    m_lastDelta = 0;
    if (m_multipleValues)
        m_thicknessCell->setDisplayLeadingSign(true);
    std::vector<pf::Ref<ZCGraphic>> graphics = inspectedGraphics(true);
    // A drag that never ended is recorded before the next one starts, not made a part of it.
    m_slidingEdit = nullptr;
    m_slidingEdit = std::make_unique<ZCGraphicEdit>(canvasView(), graphics);
    // The actions are empty because the widths change later, outside the edit; recording here
    // comes before the first change, and slidingDidEnd records the same styles after the last one.
    for (const pf::Ref<ZCGraphic>& g : graphics)
        if (ZCGraphicStyle* style = ZCIStyleOf(*g))
            m_slidingEdit->record(*style, [] {});
}

void ZCIStrokeInspector::changeThicknessDelta(pf::Object* sender)
{
    auto* slider = dynamic_cast<pf::Control*>(sender);
    std::vector<pf::Ref<ZCGraphic>> graphics = inspectedGraphics(true);
    // Without a drag in progress or anything to change, the slider changes nothing.
    if (!slider || !m_sliding || graphics.empty() || !canChange())
        return;
    float value = slider->floatValue();
    // The slider reports the total change since the drag began, so only the difference from the
    // last report is added. After 1, a value of 3 gives a step of 2 and takes a width of 4 to 6.
    float step = value - m_lastDelta;
    m_lastDelta = value;
    float widthSet = 0;
    for (const pf::Ref<ZCGraphic>& g : graphics) {
        ZCGraphicStyle* style = ZCIStyleOf(*g);
        if (!style)
            continue;
        // Each graphic keeps its own width and moves by the same step, stopping at zero: with a
        // step of -2, widths 1 and 5 become 0 and 3.
        style->setLineWidth(std::max(0.0f, style->lineWidth() + step));
        widthSet = style->lineWidth();
        // The outline's width affects the area a graphic covers, so the bounds are marked for
        // calculation before that area is invalidated. Text bounds are renewed only for graphics
        // that support it.
        g->setCalcExtendedBound(true);
        if (g->respondsTo("setTextBounds"))
            g->perform("setTextBounds");
        g->invalidateExtendedBounds();
    }
    // The list was found not to be empty above, so front() is valid.
    if (ZCCanvas* canvas = graphics.front()->canvas())
        canvas->drawInvalid();
    if (!m_thicknessCell)
        return;
    // One width shows the graphics' own, not a sum of the field's rounded steps.
    if (m_multipleValues)
        m_thicknessCell->setFloatValue(m_lastDelta);
    else
        showWidth(widthSet);
}

void ZCIStrokeInspector::slidingDidEnd(pf::Object*)
{
    // The flag has to be cleared before placeKnob is called, which otherwise returns without doing
    // anything.
    m_sliding = false;
    if (m_thicknessCell) {
        m_thicknessCell->setDisplayLeadingSign(false);
        showWidth(m_thicknessCell->floatValue());
    }
    placeKnob();
    // The display is restored even when no edit was opened; only the recording below needs one.
    if (!m_slidingEdit)
        return;
    // This second recording has to come before end, as it follows the last change of width.
    for (const pf::Ref<ZCGraphic>& g : inspectedGraphics(true))
        if (ZCGraphicStyle* style = ZCIStyleOf(*g))
            m_slidingEdit->record(*style, [] {});
    m_slidingEdit->end();
    m_slidingEdit = nullptr;
}
