/*
 * Declares the line inspector on top of ZCICanvasInspector. Its inspectableObject and
 * inspectObject overrides plug into the inspection run by the base class, and the change methods
 * handle the opposite direction, one for each control outlet. The outlets are held by counted
 * references.
 */
#pragma once

#include <ZeltDrawPanels/ZCICanvasInspector.h>
#include <ZeltPanels/ZITriRadio.h>
#include <pf/Button.h>
#include <pf/Matrix.h>
#include <pf/Slider.h>

// What belongs to lines only: shape, end types and label.
class ZCILineInspector : public ZCICanvasInspector {
public:
    PF_CLASS();

    ZITriRadio* splineMatrix() const { return m_splineMatrix.get(); }
    pf::Matrix* headMatrix() const { return m_headMatrix.get(); }
    pf::Matrix* tailMatrix() const { return m_tailMatrix.get(); }
    pf::Button* labelSwitch() const { return m_labelSwitch.get(); }
    pf::Slider* linePositionSlider() const { return m_linePositionSlider.get(); }
    pf::Slider* lineOffsetSlider() const { return m_lineOffsetSlider.get(); }

    void awakeFromNib();
    pf::Object* inspectableObject(pf::Object&) override;
    void inspectObject(pf::Object&) override;

    void changeSpline(pf::Object* sender);
    void changeHeadType(pf::Object* sender);
    void changeTailType(pf::Object* sender);
    void changeLabeled(pf::Object* sender);
    void changeLabelPosition(pf::Object* sender);
    void changeLabelOffset(pf::Object* sender);

protected:
    ZCILineInspector() = default;

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    pf::Ref<ZITriRadio> m_splineMatrix;
    // Plain pf matrices, unlike the ZITriRadio used for the spline choice, so code written for the
    // ZITri controls cannot take these two.
    pf::Ref<pf::Matrix> m_headMatrix, m_tailMatrix;
    pf::Ref<pf::Button> m_labelSwitch;
    pf::Ref<pf::Slider> m_linePositionSlider, m_lineOffsetSlider;
};
