#pragma once

#include <ZeltDraw/ZCGraphicEdit.h>
#include <ZeltDrawPanels/ZCICanvasInspector.h>
#include <ZeltPanels/ZIChattyControls.h>
#include <ZeltPanels/ZITriButton.h>
#include <ZeltPanels/ZITriColorWell.h>
#include <ZeltPanels/ZITriRadio.h>
#include <ZeltPanels/ZITriTextField.h>
#include <memory>
#include <pf/Control.h>

// The outline: framed or not, colour, line type and width, with a slider that changes the width live.
class ZCIStrokeInspector : public ZCICanvasInspector, public pf::ControlDelegate {
public:
    static constexpr float MaximumShownWidth = 100;

    PF_CLASS();

    ZITriColorWell* frameWell() const { return m_frameWell.get(); }
    ZITriButton* frameSwitch() const { return m_frameSwitch.get(); }
    ZIChattySlider* thicknessSlider() const { return m_thicknessSlider.get(); }
    ZITriUnitField* thicknessCell() const { return m_thicknessCell.get(); }
    ZITriRadio* strokeMatrix() const { return m_strokeMatrix.get(); }
    bool isSliding() const { return m_sliding; }

    void awakeFromNib();
    pf::Object* inspectableObject(pf::Object&) override;
    void inspectObject(pf::Object&) override;
    void endInspection() override;
    void endEditingFor(pf::Object* sender) override;
    // Shows a width: "Hair" for 0 or less, else the width capped at 100 points.
    void showWidth(float width);
    // The width the field holds, 0 for a negative value or text that is not a number.
    float widthFromField() const;
    // Lays the slider's range around its rest at 0 so that the knob stands at the width the field
    // shows, from no width at the left end; in the middle for several widths.
    void placeKnob();

    void changeFramed(pf::Object* sender);
    void changeFrameColor(pf::Object* sender);
    void changeStrokeType(pf::Object* sender);
    void changeThickness(pf::Object* sender);
    void changeThicknessDelta(pf::Object* sender);
    void slidingWillStart(pf::Object* sender);
    void slidingDidEnd(pf::Object* sender);
    void controlTextDidBeginEditing(pf::Notification&) override;

protected:
    ZCIStrokeInspector() = default;

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    pf::Ref<ZITriColorWell> m_frameWell;
    pf::Ref<ZITriButton> m_frameSwitch;
    pf::Ref<ZIChattySlider> m_thicknessSlider;
    pf::Ref<ZITriUnitField> m_thicknessCell;
    pf::Ref<ZITriRadio> m_strokeMatrix;
    // The widths the slider spans, from its range in the interface file.
    float m_knobSpan{20};
    float m_lastDelta{0};
    bool m_multipleValues{false};
    bool m_sliding{false};
    bool m_textDirty{false};
    // The edit a drag of the slider makes, open from its start to its end.
    std::unique_ptr<ZCGraphicEdit> m_slidingEdit;
};
