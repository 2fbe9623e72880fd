#include <ZeltDraw/ZCCMGraphicMultipleChange.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <ZeltDrawPanels/ZCIGraphicInspectors.h>
#include <ZeltDrawPanels/ZCIInspectee.h>
#include <ZeltPanels/ZIChattyControls.h>
#include <ZeltPanels/ZITriButton.h>
#include <ZeltPanels/ZITriColorWell.h>
#include <ZeltPanels/ZITriRadio.h>
#include <ZeltPanels/ZITriTextField.h>
#include <algorithm>
#include <cmath>
#include <editledger/CMObjectChange.h>
#include <pf/Class.h>
#include <pf/Assertion.h>
#include <pf/Bundle.h>
#include <pf/Color.h>
#include <pf/Matrix.h>
#include <pf/Menu.h>
#include <pf/NotificationCenter.h>
#include <pf/PopUp.h>
#include <pf/Slider.h>

namespace {
template <class T> pf::Ref<T> outlet(pf::Object* object)
{
    return pf::Ref<T>(dynamic_cast<T*>(object));
}

bool isLocked(const pf::Object& object)
{
    auto* g = dynamic_cast<const ZCGraphic*>(&object);
    return g && g->isLocked();
}

// One multiple change over the graphics, one object change on the style of each.
template <class Edit>
void changeStyles(ZCICanvasInspector& inspector, const std::vector<pf::Ref<ZCGraphic>>& graphics, Edit edit)
{
    if (!inspector.canChange())
        return;
    pf::Ref<ZCCMGraphicMultipleChange> change = inspector.startChangeForObjects(graphics);
    for (const pf::Ref<ZCGraphic>& g : graphics)
        if (ZCGraphicStyle* style = ZCIStyleOf(*g)) {
            pf::Ref<CMObjectChange> part = inspector.startChangeFor(*style);
            edit(*g, *style);
            part->endChange();
        }
    change->endChange();
}

pf::Color* wellColor(pf::Object* sender)
{
    auto* well = dynamic_cast<pf::ColorWell*>(sender);
    return well ? &well->color() : nullptr;
}
} // namespace

#define ZCI_OUTLET(Class, Name, Member, Type)                                                                    \
    void Class::Name(pf::Object* o) { Member = outlet<Type>(o); }

// ZCIFillInspector

namespace {
constexpr int Any = ZCIFillInspector::AnyCenter;
} // namespace

const std::array<std::array<ZCIFillInspector::FillMap, 9>, 5> ZCIFillInspector::fillMaps{{
    {{{1, Any}, {0, Any}, {0, Any}, {0, Any}, {0, Any}, {0, Any}, {0, Any}, {0, Any}, {0, Any}}},
    {{{12, Any}, {13, Any}, {14, Any}, {11, Any}, {18, Any}, {15, Any}, {10, Any}, {17, Any}, {16, Any}}},
    {{{19, 3}, {19, 7}, {19, 15}, {19, 1}, {19, 5}, {19, 13}, {19, 16}, {19, 4}, {19, 12}}},
    {{{4, Any}, {2, Any}, {6, Any}, {8, Any}, {5, Any}, {3, Any}, {7, Any}, {9, Any}, {0, Any}}},
    {{{1, Any}, {0, Any}, {0, Any}, {0, Any}, {0, Any}, {0, Any}, {0, Any}, {0, Any}, {0, Any}}},
}};

std::optional<std::pair<int, int>> ZCIFillInspector::typeAndVariationFor(int fillType, int fillCenter)
{
    for (int type = 0; type < 5; ++type)
        for (int variation = 0; variation < 9; ++variation) {
            const FillMap& entry = fillMaps[type][variation];
            if (entry.fillType == fillType && (entry.fillCenter == AnyCenter || entry.fillCenter == fillCenter)) {
                pf::assertion(entry.fillType != 0, "ZCIFillInspector: a graded fill matched a plain entry");
                return std::pair{type, variation};
            }
        }
    return std::nullopt;
}

pf::Class& ZCIFillInspector::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZCIFillInspector", &ZCICanvasInspector::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZCIFillInspector>()); });
        c.addMethod("setFillWell:", &ZCIFillInspector::setFillWell);
        c.addMethod("setFillTypePopup:", &ZCIFillInspector::setFillTypePopup);
        c.addMethod("awakeFromNib", &ZCIFillInspector::awakeFromNib);
        c.addMethod("setFillFromColor:", &ZCIFillInspector::setFillFromColor);
        c.addMethod("setFillType:", &ZCIFillInspector::setFillType);
        return c;
    }();
    return defined;
}

const pf::Class& ZCIFillInspector::objectClass() const
{
    return classObject();
}

ZCI_OUTLET(ZCIFillInspector, setFillWell, m_fillWell, ZITriColorWell)

void ZCIFillInspector::setFillTypePopup(pf::Object* o)
{
    if (auto* list = dynamic_cast<ZITriPopUpList*>(o))
        m_fillTypePopup = pf::Ref<ZITriPopUpList>(list);
    else if (auto* button = dynamic_cast<pf::PopUpButton*>(o))
        m_fillTypePopup = ZITriPopUpList::replacing(*button);
}

void ZCIFillInspector::awakeFromNib()
{
    ZIViewOwner::awakeFromNib();
    if (m_fillTypePopup) {
        m_fillTypePopup->setTarget(this);
        m_fillTypePopup->setAction(pf::Selector("setFillType:"));
    }
    addTriControl(m_fillWell.get());
    addTriControl(m_fillTypePopup.get());
}

pf::Object* ZCIFillInspector::inspectableObject(pf::Object& object)
{
    return ZCIStyleOf(object) ? &object : nullptr;
}

void ZCIFillInspector::inspectObject(pf::Object& object)
{
    ZCGraphicStyle* style = ZCIStyleOf(object);
    if (!style)
        return;
    bool enabled = !isLocked(object);
    if (!style->isFilled()) {
        if (m_fillWell)
            m_fillWell->setEnabled(enabled);
        if (m_fillTypePopup)
            m_fillTypePopup->setEnabled(enabled, 4);
        return;
    }
    if (m_fillWell) {
        m_fillWell->setEnabled(enabled);
        m_fillWell->setColor(style->fillColor());
    }
    if (m_fillTypePopup)
        m_fillTypePopup->setEnabled(enabled, 0);
}

void ZCIFillInspector::inspect()
{
    if (inspectedObjects().empty()) {
        if (m_fillTypePopup)
            m_fillTypePopup->setEnabled(false, 0);
        return;
    }
    ZCICanvasInspector::inspect();
}

void ZCIFillInspector::endInspection()
{
    ZCICanvasInspector::endInspection();
    if (!m_fillTypePopup || inspectedObjects().empty())
        return;
    // Lines take no graded fill.
    bool graded = std::any_of(inspectedObjects().begin(), inspectedObjects().end(),
        [](const pf::Ref<pf::Object>& o) { return !dynamic_cast<ZCLineGraphic*>(o.get()); });
    for (const pf::Ref<pf::MenuItem>& item : m_fillTypePopup->itemArray())
        if (item->tag() >= 1 && item->tag() <= 3)
            item->setEnabled(graded);
}

void ZCIFillInspector::endEditingFor(pf::Object* sender)
{
    ZCICanvasInspector::endEditingFor(sender);
    if (m_fillWell)
        m_fillWell->deactivate();
}

void ZCIFillInspector::setFillFromColor(pf::Object* sender)
{
    pf::Color* color = wellColor(sender);
    if (!color || inspectedObjects().empty())
        return;
    changeStyles(*this, inspectedGraphics(true), [color](ZCGraphic&, ZCGraphicStyle& style) { style.setFillColor(*color); });
}

void ZCIFillInspector::setFillType(pf::Object* sender)
{
    auto* popup = dynamic_cast<pf::PopUpButton*>(sender);
    pf::MenuItem* item = popup ? popup->selectedItem() : nullptr;
    if (!item || item->tag() < 0)
        return;
    postChangeForFill(item->tag(), 0);
}

void ZCIFillInspector::postChangeForFill(int type, int variation)
{
    // Only the table's types and variations are applied: the "Multiple" item (-2) and a mixed
    // variation matrix never index it.
    if (type < 0 || type > 4 || variation < 0 || variation > 8)
        return;
    std::vector<pf::Ref<ZCGraphic>> graphics;
    for (const pf::Ref<ZCGraphic>& g : inspectedGraphics(true))
        if (!dynamic_cast<ZCLineGraphic*>(g.get()) || type == 0 || type == 4)
            graphics.push_back(g);
    changeStyles(*this, graphics, [type](ZCGraphic&, ZCGraphicStyle& style) {
        // A style without graded fill operations takes a graded type as a plain fill.
        style.setFilled(type != 4);
    });
}

// ZCIStrokeInspector

pf::Class& ZCIStrokeInspector::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZCIStrokeInspector", &ZCICanvasInspector::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZCIStrokeInspector>()); });
        c.addMethod("setFrameWell:", &ZCIStrokeInspector::setFrameWell);
        c.addMethod("setFrameSwitch:", &ZCIStrokeInspector::setFrameSwitch);
        c.addMethod("setThicknessSlider:", &ZCIStrokeInspector::setThicknessSlider);
        c.addMethod("setThicknessCell:", &ZCIStrokeInspector::setThicknessCell);
        c.addMethod("setStrokeMatrix:", &ZCIStrokeInspector::setStrokeMatrix);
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

const pf::Class& ZCIStrokeInspector::objectClass() const
{
    return classObject();
}

ZCI_OUTLET(ZCIStrokeInspector, setFrameWell, m_frameWell, ZITriColorWell)
ZCI_OUTLET(ZCIStrokeInspector, setFrameSwitch, m_frameSwitch, ZITriButton)
ZCI_OUTLET(ZCIStrokeInspector, setThicknessSlider, m_thicknessSlider, ZIChattySlider)
ZCI_OUTLET(ZCIStrokeInspector, setThicknessCell, m_thicknessCell, ZITriUnitField)
ZCI_OUTLET(ZCIStrokeInspector, setStrokeMatrix, m_strokeMatrix, ZITriRadio)

void ZCIStrokeInspector::awakeFromNib()
{
    ZIViewOwner::awakeFromNib();
    addTriControl(m_frameWell.get());
    addTriControl(m_frameSwitch.get());
    addTriControl(m_thicknessCell.get());
    addTriControl(m_strokeMatrix.get());
    if (m_thicknessCell)
        m_thicknessCell->setDelegate(this);
}

pf::Object* ZCIStrokeInspector::inspectableObject(pf::Object& object)
{
    return ZCIStyleOf(object) ? &object : nullptr;
}

void ZCIStrokeInspector::showWidth(float width)
{
    if (!m_thicknessCell)
        return;
    if (width <= 0)
        m_thicknessCell->setStringValue(pf::Bundle::main().localizedStringForKey("Hair"));
    else
        m_thicknessCell->setFloatValue(std::min(width, MaximumShownWidth));
}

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
        m_strokeMatrix->selectCellWithTag(style->lineType());
    }
    if (m_thicknessCell) {
        m_thicknessCell->setEnabled(enabled);
        showWidth(style->lineWidth());
    }
}

void ZCIStrokeInspector::endInspection()
{
    ZCICanvasInspector::endInspection();
    if (m_thicknessSlider && m_thicknessCell)
        m_thicknessSlider->setEnabled(m_thicknessCell->isEnabled());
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
        changeStyles(*this, inspectedGraphics(true), [color](ZCGraphic&, ZCGraphicStyle& s) { s.setFrameColor(*color); });
}

void ZCIStrokeInspector::changeStrokeType(pf::Object* sender)
{
    auto* matrix = dynamic_cast<pf::Matrix*>(sender);
    if (!matrix || !matrix->selectedCell())
        return;
    int type = matrix->selectedTag();
    changeStyles(*this, inspectedGraphics(true), [type](ZCGraphic&, ZCGraphicStyle& s) { s.setLineType(type); });
}

void ZCIStrokeInspector::changeThickness(pf::Object*)
{
    float width = widthFromField();
    changeStyles(*this, inspectedGraphics(true), [width](ZCGraphic&, ZCGraphicStyle& s) { s.setLineWidth(width); });
}

void ZCIStrokeInspector::controlTextDidBeginEditing(pf::Notification&)
{
    m_textDirty = true;
}

void ZCIStrokeInspector::slidingWillStart(pf::Object*)
{
    m_multipleValues = m_thicknessCell && m_thicknessCell->stringValue().empty() && canvasView();
    if (!canChange())
        return;
    m_sliding = true;
    m_lastDelta = 0;
    if (m_multipleValues)
        m_thicknessCell->setDisplayLeadingSign(true);
    std::vector<pf::Ref<ZCGraphic>> graphics = inspectedGraphics(true);
    m_buttonMultipleChange = startChangeForObjects(graphics);
    for (const pf::Ref<ZCGraphic>& g : graphics)
        if (ZCGraphicStyle* style = ZCIStyleOf(*g))
            startChangeFor(*style)->endChange();
}

void ZCIStrokeInspector::changeThicknessDelta(pf::Object* sender)
{
    auto* slider = dynamic_cast<pf::Control*>(sender);
    std::vector<pf::Ref<ZCGraphic>> graphics = inspectedGraphics(true);
    // Without a drag in progress or anything to change, the slider changes nothing.
    if (!slider || !m_sliding || graphics.empty() || !canChange())
        return;
    float value = slider->floatValue();
    float step = value - m_lastDelta;
    m_lastDelta = value;
    for (const pf::Ref<ZCGraphic>& g : graphics) {
        ZCGraphicStyle* style = ZCIStyleOf(*g);
        if (!style)
            continue;
        style->setLineWidth(std::max(0.0f, style->lineWidth() + step));
        g->setCalcExtendedBound(true);
        if (g->respondsTo("setTextBounds"))
            g->perform("setTextBounds");
        g->invalidateExtendedBounds();
    }
    if (ZCCanvas* canvas = graphics.front()->canvas())
        canvas->drawInvalid();
    if (!m_thicknessCell)
        return;
    if (m_multipleValues)
        m_thicknessCell->setFloatValue(m_lastDelta);
    else
        m_thicknessCell->setFloatValue(m_thicknessCell->floatValue() + step);
}

void ZCIStrokeInspector::slidingDidEnd(pf::Object*)
{
    m_sliding = false;
    if (m_thicknessSlider)
        m_thicknessSlider->setFloatValue(0);
    if (m_thicknessCell) {
        m_thicknessCell->setDisplayLeadingSign(false);
        if (!m_multipleValues)
            showWidth(m_thicknessCell->floatValue());
    }
    if (!m_buttonMultipleChange)
        return;
    for (const pf::Ref<ZCGraphic>& g : inspectedGraphics(true))
        if (ZCGraphicStyle* style = ZCIStyleOf(*g))
            startChangeFor(*style)->endChange();
    m_buttonMultipleChange->endChange();
    m_buttonMultipleChange = nullptr;
}

// ZCIShadowInspector

pf::Class& ZCIShadowInspector::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZCIShadowInspector", &ZCICanvasInspector::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZCIShadowInspector>()); });
        c.addMethod("setShadowWell:", &ZCIShadowInspector::setShadowWell);
        c.addMethod("setShadowSwitch:", &ZCIShadowInspector::setShadowSwitch);
        c.addMethod("setShadowHTextField:", &ZCIShadowInspector::setShadowHTextField);
        c.addMethod("setShadowVTextField:", &ZCIShadowInspector::setShadowVTextField);
        c.addMethod("awakeFromNib", &ZCIShadowInspector::awakeFromNib);
        c.addMethod("changeShadowed:", &ZCIShadowInspector::changeShadowed);
        c.addMethod("changeShadowColor:", &ZCIShadowInspector::changeShadowColor);
        c.addMethod("setVector:", &ZCIShadowInspector::setVector);
        return c;
    }();
    return defined;
}

const pf::Class& ZCIShadowInspector::objectClass() const
{
    return classObject();
}

ZCI_OUTLET(ZCIShadowInspector, setShadowWell, m_shadowWell, ZITriColorWell)
ZCI_OUTLET(ZCIShadowInspector, setShadowSwitch, m_shadowSwitch, ZITriButton)
ZCI_OUTLET(ZCIShadowInspector, setShadowHTextField, m_shadowH, ZITriTextField)
ZCI_OUTLET(ZCIShadowInspector, setShadowVTextField, m_shadowV, ZITriTextField)

void ZCIShadowInspector::awakeFromNib()
{
    ZIViewOwner::awakeFromNib();
    addTriControl(m_shadowWell.get());
    addTriControl(m_shadowSwitch.get());
    addTriControl(m_shadowH.get());
    addTriControl(m_shadowV.get());
}

pf::Object* ZCIShadowInspector::inspectableObject(pf::Object& object)
{
    return ZCIStyleOf(object) ? &object : nullptr;
}

void ZCIShadowInspector::inspectObject(pf::Object& object)
{
    ZCGraphicStyle* style = ZCIStyleOf(object);
    if (!style)
        return;
    bool enabled = !isLocked(object);
    if (m_shadowWell) {
        m_shadowWell->setEnabled(enabled);
        m_shadowWell->setColor(style->shadowColor());
    }
    if (m_shadowSwitch)
        m_shadowSwitch->setEnabled(enabled, style->isShadowed() ? 1 : 0);
    if (m_shadowH)
        m_shadowH->setEnabledFloatValue(enabled, style->shadowVector().x);
    if (m_shadowV)
        m_shadowV->setEnabledFloatValue(enabled, style->shadowVector().y);
}

void ZCIShadowInspector::endEditingFor(pf::Object* sender)
{
    ZCICanvasInspector::endEditingFor(sender);
    if (m_shadowWell)
        m_shadowWell->deactivate();
}

void ZCIShadowInspector::changeShadowed(pf::Object* sender)
{
    auto* button = dynamic_cast<pf::Button*>(sender);
    if (!button)
        return;
    bool shadowed = button->state() == 1;
    std::vector<pf::Ref<ZCGraphic>> graphics;
    for (const pf::Ref<ZCGraphic>& g : inspectedGraphics(true))
        if (ZCGraphicStyle* style = ZCIStyleOf(*g); style && style->isShadowed() != shadowed)
            graphics.push_back(g);
    changeStyles(*this, graphics, [shadowed](ZCGraphic&, ZCGraphicStyle& s) { s.setShadowed(shadowed); });
}

void ZCIShadowInspector::changeShadowColor(pf::Object* sender)
{
    if (pf::Color* color = wellColor(sender))
        changeStyles(*this, inspectedGraphics(true), [color](ZCGraphic&, ZCGraphicStyle& s) { s.setShadowColor(*color); });
}

void ZCIShadowInspector::setVector(pf::Object*)
{
    if (!m_shadowH || !m_shadowV)
        return;
    pf::Point vector{m_shadowH->floatValue(), m_shadowV->floatValue()};
    changeStyles(*this, inspectedGraphics(true), [vector](ZCGraphic&, ZCGraphicStyle& s) { s.setShadowVector(vector); });
}

// ZCILineInspector

pf::Class& ZCILineInspector::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZCILineInspector", &ZCICanvasInspector::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZCILineInspector>()); });
        c.addMethod("setSplineMatrix:", &ZCILineInspector::setSplineMatrix);
        c.addMethod("setHeadMatrix:", &ZCILineInspector::setHeadMatrix);
        c.addMethod("setTailMatrix:", &ZCILineInspector::setTailMatrix);
        c.addMethod("awakeFromNib", &ZCILineInspector::awakeFromNib);
        c.addMethod("changeSpline:", &ZCILineInspector::changeSpline);
        c.addMethod("changeHeadType:", &ZCILineInspector::changeHeadType);
        c.addMethod("changeTailType:", &ZCILineInspector::changeTailType);
        return c;
    }();
    return defined;
}

const pf::Class& ZCILineInspector::objectClass() const
{
    return classObject();
}

ZCI_OUTLET(ZCILineInspector, setSplineMatrix, m_splineMatrix, ZITriRadio)
ZCI_OUTLET(ZCILineInspector, setHeadMatrix, m_headMatrix, pf::Matrix)
ZCI_OUTLET(ZCILineInspector, setTailMatrix, m_tailMatrix, pf::Matrix)

void ZCILineInspector::awakeFromNib()
{
    ZIViewOwner::awakeFromNib();
    addTriControl(m_splineMatrix.get());
}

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
    for (pf::Matrix* m : {static_cast<pf::Matrix*>(m_splineMatrix.get()), m_headMatrix.get(), m_tailMatrix.get()})
        if (m)
            m->setEnabled(enabled);
    if (m_splineMatrix)
        m_splineMatrix->selectCellWithTag(line->lineShape());
    if (m_headMatrix)
        m_headMatrix->selectCellWithTag(line->headType());
    if (m_tailMatrix)
        m_tailMatrix->selectCellWithTag(line->tailType());
}

namespace {
// One multiple change over the unlocked lines whose value differs; nothing when none does.
template <class Get, class Set> void changeLines(ZCICanvasInspector& inspector, int value, Get get, Set set)
{
    if (!inspector.canChange())
        return;
    std::vector<pf::Ref<ZCGraphic>> lines;
    for (const pf::Ref<ZCGraphic>& g : inspector.inspectedGraphics(true))
        if (auto* line = dynamic_cast<ZCLineGraphic*>(g.get()); line && get(*line) != value)
            lines.push_back(g);
    if (lines.empty())
        return;
    pf::Ref<ZCCMGraphicMultipleChange> change = inspector.startChangeForObjects(lines);
    for (const pf::Ref<ZCGraphic>& g : lines) {
        pf::Ref<CMObjectChange> part = inspector.startChangeFor(*g);
        set(static_cast<ZCLineGraphic&>(*g), value);
        part->endChange();
    }
    change->endChange();
}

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
        changeLines(*this, *tag, [](ZCLineGraphic& l) { return l.lineShape(); },
            [](ZCLineGraphic& l, int v) { l.setLineShape(v); });
}

void ZCILineInspector::changeHeadType(pf::Object* sender)
{
    if (auto tag = selectedTag(sender))
        changeLines(*this, *tag, [](ZCLineGraphic& l) { return l.headType(); },
            [](ZCLineGraphic& l, int v) { l.setHeadType(v); });
}

void ZCILineInspector::changeTailType(pf::Object* sender)
{
    if (auto tag = selectedTag(sender))
        changeLines(*this, *tag, [](ZCLineGraphic& l) { return l.tailType(); },
            [](ZCLineGraphic& l, int v) { l.setTailType(v); });
}

// ZCIPositionInspector

pf::Class& ZCIPositionInspector::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZCIPositionInspector", &ZCICanvasInspector::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZCIPositionInspector>()); });
        c.addMethod("setOriginalButton:", &ZCIPositionInspector::setOriginalButton);
        c.addMethod("setNaturalButton:", &ZCIPositionInspector::setNaturalButton);
        c.addMethod("setWidthField:", &ZCIPositionInspector::setWidthField);
        c.addMethod("setHeightField:", &ZCIPositionInspector::setHeightField);
        c.addMethod("setXField:", &ZCIPositionInspector::setXField);
        c.addMethod("setYField:", &ZCIPositionInspector::setYField);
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

const pf::Class& ZCIPositionInspector::objectClass() const
{
    return classObject();
}

ZCI_OUTLET(ZCIPositionInspector, setOriginalButton, m_originalButton, ZITriButton)
ZCI_OUTLET(ZCIPositionInspector, setNaturalButton, m_naturalButton, ZITriButton)
ZCI_OUTLET(ZCIPositionInspector, setWidthField, m_widthField, ZITriTextField)
ZCI_OUTLET(ZCIPositionInspector, setHeightField, m_heightField, ZITriTextField)
ZCI_OUTLET(ZCIPositionInspector, setXField, m_xField, ZITriTextField)
ZCI_OUTLET(ZCIPositionInspector, setYField, m_yField, ZITriTextField)

void ZCIPositionInspector::awakeFromNib()
{
    ZIViewOwner::awakeFromNib();
    for (pf::Control* c : std::initializer_list<pf::Control*>{m_originalButton.get(), m_naturalButton.get(),
             m_widthField.get(), m_heightField.get(), m_xField.get(), m_yField.get()})
        addTriControl(c);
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
    if (m_originalButton)
        m_originalButton->setEnabled(enabled && g->respondsTo("zcImage") && g->perform("zcImage"), 0);
    pf::Rect b = g->bounds();
    if (m_xField)
        m_xField->setEnabledFloatValue(enabled, b.origin.x);
    if (m_yField)
        m_yField->setEnabledFloatValue(enabled, b.origin.y);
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

void ZCIPositionInspector::applyField(ZITriTextField* field, int coordinate)
{
    if (!m_fieldDidChange || !field || !canChange())
        return;
    if (coordinate >= 2 && field->floatValue() > MaximumSize)
        field->setFloatValue(MaximumSize);
    float value = std::fabs(field->floatValue());
    std::vector<pf::Ref<ZCGraphic>> graphics = inspectedGraphics(true);
    pf::Ref<ZCCMGraphicMultipleChange> change = startChangeForObjects(graphics);
    for (const pf::Ref<ZCGraphic>& g : graphics) {
        pf::Ref<CMObjectChange> part = startChangeFor(*g);
        pf::Rect b = g->bounds();
        float* slots[] = {&b.origin.x, &b.origin.y, &b.size.width, &b.size.height};
        *slots[coordinate] = value;
        g->invalidateExtendedBounds();
        g->setBounds(b);
        part->endChange();
    }
    change->endChange();
    m_fieldDidChange = false;
}

void ZCIPositionInspector::changeX(pf::Object*) { applyField(m_xField.get(), 0); }
void ZCIPositionInspector::changeY(pf::Object*) { applyField(m_yField.get(), 1); }
void ZCIPositionInspector::changeWidth(pf::Object*) { applyField(m_widthField.get(), 2); }
void ZCIPositionInspector::changeHeight(pf::Object*) { applyField(m_heightField.get(), 3); }

void ZCIPositionInspector::applySizing(bool natural)
{
    if (!canChange())
        return;
    std::vector<pf::Ref<ZCGraphic>> graphics = inspectedGraphics(true);
    pf::Ref<ZCCMGraphicMultipleChange> change = startChangeForObjects(graphics);
    for (const pf::Ref<ZCGraphic>& g : graphics) {
        pf::Ref<CMObjectChange> part = startChangeFor(*g);
        g->invalidateExtendedBounds();
        if (natural)
            g->sizeToNaturalAspectRatio();
        else
            g->sizeToOriginalSize();
        part->endChange();
    }
    change->endChange();
}

void ZCIPositionInspector::changeSizeToNatural(pf::Object*) { applySizing(true); }
void ZCIPositionInspector::changeSizeToOriginal(pf::Object*) { applySizing(false); }

void ZCIPositionInspector::controlTextDidBeginEditing(pf::Notification&)
{
    m_fieldDidChange = true;
}

void ZCIPositionInspector::controlTextDidEndEditing(pf::Notification& notification)
{
    m_activeTextField = nullptr;
    auto* field = dynamic_cast<pf::Control*>(notification.object());
    if (m_fieldDidChange && field && field->action())
        field->sendAction(field->action(), this);
}
