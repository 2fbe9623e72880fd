/*
 * Shows and changes the shadow of the selected graphics: whether there is one, its colour and its
 * offset. Inspection copies values from an object's style into the controls, and each action sends
 * the new value the other way through changeStyles, which gets the graphics and a small function
 * to apply to their styles. The fields and buttons are optional, so each is tested before use.
 */
#include "GraphicInspectorSupport.h"

#include <ZeltDrawPanels/ZCIShadowInspector.h>

using namespace inspectors;

pf::Class& ZCIShadowInspector::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZCIShadowInspector", &ZCICanvasInspector::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZCIShadowInspector>()); });
        c.addOutlet("shadowWell", &ZCIShadowInspector::m_shadowWell);
        c.addOutlet("shadowSwitch", &ZCIShadowInspector::m_shadowSwitch);
        c.addOutlet("shadowHTextField", &ZCIShadowInspector::m_shadowH);
        c.addOutlet("shadowVTextField", &ZCIShadowInspector::m_shadowV);
        c.addMethod("awakeFromNib", &ZCIShadowInspector::awakeFromNib);
        c.addMethod("changeShadowed:", &ZCIShadowInspector::changeShadowed);
        c.addMethod("changeShadowColor:", &ZCIShadowInspector::changeShadowColor);
        c.addMethod("setVector:", &ZCIShadowInspector::setVector);
        return c;
    }();
    return defined;
}

void ZCIShadowInspector::awakeFromNib()
{
    ZIViewOwner::awakeFromNib();
    addTriControl(m_shadowWell.get());
    addTriControl(m_shadowSwitch.get());
    addTriControl(m_shadowH.get());
    addTriControl(m_shadowV.get());
}

// Having a style is the only condition; locked objects are accepted too and merely disable the
// controls in inspectObject.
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

// The base class ends the editing first; then the colour well is released so that it does not stay
// active.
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
    // Only state 1 means on; any other state takes the shadow away.
    bool shadowed = button->state() == 1;
    std::vector<pf::Ref<ZCGraphic>> graphics;
    // Graphics that already have the wanted state are left out, so the change covers only those it
    // really alters. With three graphics of which two have shadows, switching on passes one.
    for (const pf::Ref<ZCGraphic>& g : inspectedGraphics(true))
        if (ZCGraphicStyle* style = ZCIStyleOf(*g); style && style->isShadowed() != shadowed)
            graphics.push_back(g);
    changeStyles(*this, graphics, [shadowed](ZCGraphic&, ZCGraphicStyle& s) { s.setShadowed(shadowed); });
}

void ZCIShadowInspector::changeShadowColor(pf::Object* sender)
{
    // A sender that yields no colour changes nothing.
    if (pf::Color* color = wellColor(sender))
        changeStyles(*this, inspectedGraphics(true),
            [color](ZCGraphic&, ZCGraphicStyle& s) { s.setShadowColor(*color); });
}

// The sender is ignored and both fields are read, so editing one component sets both on every
// graphic passed: 4 and -3 give each the offset (4, -3). If either field is absent, no vector can
// be formed and nothing happens.
void ZCIShadowInspector::setVector(pf::Object*)
{
    if (!m_shadowH || !m_shadowV)
        return;
    pf::Point vector{m_shadowH->floatValue(), m_shadowV->floatValue()};
    changeStyles(*this, inspectedGraphics(true),
        [vector](ZCGraphic&, ZCGraphicStyle& s) { s.setShadowVector(vector); });
}
