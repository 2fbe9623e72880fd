/*
 * Declares the shadow inspector, built on ZCICanvasInspector. Inspection comes in through
 * inspectableObject and inspectObject, user changes through the three actions, and endEditingFor
 * overrides the base class's hook for the end of an edit.
 */
#pragma once

#include <ZeltDrawPanels/ZCICanvasInspector.h>
#include <ZeltPanels/ZITriButton.h>
#include <ZeltPanels/ZITriColorWell.h>
#include <ZeltPanels/ZITriTextField.h>

// The shadow: on or off, colour and offset.
class ZCIShadowInspector : public ZCICanvasInspector {
public:
    PF_CLASS();

    ZITriColorWell* shadowWell() const { return m_shadowWell.get(); }
    ZITriButton* shadowSwitch() const { return m_shadowSwitch.get(); }
    ZITriTextField* shadowHTextField() const { return m_shadowH.get(); }
    ZITriTextField* shadowVTextField() const { return m_shadowV.get(); }

    void awakeFromNib();
    pf::Object* inspectableObject(pf::Object&) override;
    void inspectObject(pf::Object&) override;
    void endEditingFor(pf::Object* sender) override;

    void changeShadowed(pf::Object* sender);
    void changeShadowColor(pf::Object* sender);
    void setVector(pf::Object* sender);

protected:
    ZCIShadowInspector() = default;

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    pf::Ref<ZITriColorWell> m_shadowWell;
    pf::Ref<ZITriButton> m_shadowSwitch;
    // Both offset fields share the single action setVector, where the switch and the colour well
    // have one each.
    pf::Ref<ZITriTextField> m_shadowH, m_shadowV;
};
