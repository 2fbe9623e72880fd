/*
 * Declares the inspector for position and size. It is both a canvas inspector and a control
 * delegate, so besides the change actions it hears when typing in a field begins and ends. The
 * active field and the change flag hold the state of an edit between those two notifications, and
 * applyField and applySizing are the private steps meant for the actual changes.
 */
#pragma once

#include <ZeltDrawPanels/ZCICanvasInspector.h>
#include <ZeltPanels/ZITriButton.h>
#include <ZeltPanels/ZITriTextField.h>
#include <pf/Control.h>

// The bounds of the inspected graphics; a typed value is applied once, when its edit ends.
class ZCIPositionInspector : public ZCICanvasInspector, public pf::ControlDelegate {
public:
    static constexpr float MaximumSize = 100000;

    PF_CLASS();

    ZITriButton* originalButton() const { return m_originalButton.get(); }
    ZITriButton* naturalButton() const { return m_naturalButton.get(); }
    ZITriTextField* widthField() const { return m_widthField.get(); }
    ZITriTextField* heightField() const { return m_heightField.get(); }
    ZITriTextField* xField() const { return m_xField.get(); }
    ZITriTextField* yField() const { return m_yField.get(); }

    void awakeFromNib();
    pf::Object* inspectableObject(pf::Object&) override;
    void inspectObject(pf::Object&) override;

    void changeX(pf::Object* sender);
    void changeY(pf::Object* sender);
    void changeWidth(pf::Object* sender);
    void changeHeight(pf::Object* sender);
    void changeSizeToNatural(pf::Object* sender);
    void changeSizeToOriginal(pf::Object* sender);
    void controlTextDidBeginEditing(pf::Notification&) override;
    void controlTextDidEndEditing(pf::Notification&) override;

protected:
    ZCIPositionInspector() = default;

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    // Sets one coordinate (0 x, 1 y, 2 width, 3 height) of the unlocked graphics' bounds.
    void applyField(ZITriTextField*, int coordinate);
    void applySizing(bool natural);

    pf::Ref<ZITriButton> m_originalButton, m_naturalButton;
    // Declared as width, height, x, y, which is not the numbering applyField takes: the width
    // field belongs to coordinate 2, not 0.
    pf::Ref<ZITriTextField> m_widthField, m_heightField, m_xField, m_yField;
    // Weak and typed as a plain object: it does not keep the field alive, and it needs a cast
    // before any text field call.
    pf::Weak<pf::Object> m_activeTextField;
    bool m_fieldDidChange{false};
};
