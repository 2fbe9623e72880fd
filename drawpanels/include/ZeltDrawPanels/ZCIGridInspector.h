/*
 * Declares a view owner that ties four controls to a canvas grid: check boxes for its two
 * switches, and a field and a slider for the one spacing value. The canInspect and inspect
 * overrides serve the inspection side, while show, off and changeSpacing take the sending control.
 */
#pragma once

#include <ZeltPanels/ZITriButton.h>
#include <ZeltPanels/ZITriTextField.h>
#include <ZeltPanels/ZIViewOwner.h>
#include <pf/Slider.h>
#include <pf/Weak.h>

class ZCCanvasView;

// Shows and changes whether the grid is on, whether it is shown, and its spacing (4 to 100 points).
class ZCIGridInspector : public ZIViewOwner {
public:
    static constexpr float MinimumSpacing = 4;
    static constexpr float MaximumSpacing = 100;

    PF_CLASS();

    ZITriTextField* spacingField() const { return m_spacingField.get(); }
    pf::Slider* spacingSlider() const { return m_spacingSlider.get(); }
    ZITriButton* onCheckBox() const { return m_onCheckBox.get(); }
    ZITriButton* showCheckBox() const { return m_showCheckBox.get(); }

    void awakeFromNib();
    bool canInspect() override;
    void inspect() override;
    void show(pf::Object* sender);
    void off(pf::Object* sender);
    void changeSpacing(pf::Object* sender);

protected:
    ZCIGridInspector() = default;

private:
    // The constructor is protected, so pf::make needs this friendship to create an instance.
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    pf::Ref<ZITriTextField> m_spacingField;
    pf::Ref<pf::Slider> m_spacingSlider;
    pf::Ref<ZITriButton> m_onCheckBox;
    pf::Ref<ZITriButton> m_showCheckBox;
    // Weak, so the inspector does not keep the canvas view alive; test it before use, since the
    // view can go first.
    pf::Weak<ZCCanvasView> m_graphicView;
};
