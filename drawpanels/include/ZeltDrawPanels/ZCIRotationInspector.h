#pragma once

#include <ZeltDraw/ZCGraphicEdit.h>
#include <ZeltDraw/ZCGrid.h>
#include <ZeltDrawPanels/ZCICanvasInspector.h>
#include <ZeltPanels/ZIChattyControls.h>
#include <ZeltPanels/ZITriButton.h>
#include <ZeltPanels/ZITriColorWell.h>
#include <ZeltPanels/ZITriRadio.h>
#include <ZeltPanels/ZITriStateProtocol.h>
#include <ZeltPanels/ZITriTextField.h>
#include <editledger/CMObjectChange.h>
#include <memory>
#include <pf/Button.h>
#include <pf/Image.h>
#include <pf/Matrix.h>
#include <pf/PopUp.h>
#include <pf/Slider.h>
#include <pf/View.h>

class CMObjectChange;
class ZITriButton;
class ZITriTextField;
namespace pf {
class Button;
class Event;
class Image;
} // namespace pf

// A round dial with a knob. Angles are whole degrees, counter-clockwise from the right. A drag tells
// the target startRotation, changeRotationAngleByDelta: at every change of angle and finishRotation;
// the dial's own angle is the start angle plus the accumulated turn and may leave 0 to 359.
class ZCIRotationView : public pf::View, public ZITriStateProtocol {
public:
    PF_CLASS();

    // The angle under a point given in the window's coordinates: 0 to 359, -90 at the centre.
    int rotationAngleForPoint(pf::Point windowPoint) const;
    bool hitTheDisk(pf::Point windowPoint) const;
    pf::Point centerPoint() const;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool);
    int rotationAngle() const { return m_rotationAngle; }
    int intValue() const { return m_rotationAngle; }
    void setRotationAngle(int);
    bool isRotating() const { return m_rotating; }
    int delta() const { return m_delta; }
    pf::Object* target() const { return m_target.get(); }
    void setTarget(pf::Object* target) { m_target = target; }

    void beginReset() override;
    void endReset() override;
    bool isResetting() const override { return m_resetMode; }

    bool acceptsFirstMouse(pf::Event*) override { return true; }
    void mouseDown(pf::Event&) override;
    void drawRect(const pf::Rect&) override;
    pf::Image* currentDialImage() const { return m_currentDialImage.get(); }

protected:
    ZCIRotationView();

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    void tell(const char* message);

    int m_delta{0};
    int m_rotationAngle{0};
    pf::Weak<pf::Object> m_target;
    bool m_rotating{false};
    int m_multiple{0};
    int m_desiredAngle{0};
    bool m_resetMode{false};
    pf::Ref<pf::Image> m_dialImage, m_knobImage, m_altDialImage, m_currentDialImage;
    bool m_enabled{true};
    bool m_shouldBeEnabled{false};
};

// Turns the inspected objects: graphics rotate, line ends move around their graphic's outline.
class ZCIRotationInspector : public ZCICanvasInspector {
public:
    PF_CLASS();

    // An angle brought into 0 to 359.
    static int normalizedAngle(long long degrees);

    void setAngleButton(pf::Object*);
    ZITriTextField* rotationField() const { return m_rotationField.get(); }
    ZCIRotationView* rotationControl() const { return m_rotationControl.get(); }
    ZITriButton* autoButton() const { return m_autoButton.get(); }
    ZITriButton* flipHButton() const { return m_flipHButton.get(); }
    const std::vector<pf::Ref<pf::Button>>& angleButtons() const { return m_angleButtons; }

    void awakeFromNib();
    bool inspectsIntoGroups() const override { return false; }
    pf::Object* inspectableObject(pf::Object&) override;
    void inspectObject(pf::Object&) override;
    void endInspection() override;

    void changeRotationAngle(pf::Object* sender);
    void changeFlipHorizontal(pf::Object* sender);
    void changeFlipVertical(pf::Object* sender);
    void changeAutoRotate(pf::Object* sender);
    void startRotation();
    void changeRotationAngleByDelta(pf::Object* sender);
    void finishRotation();

protected:
    ZCIRotationInspector() = default;

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    template <class Turn> void turnAll(Turn turn);

    pf::Ref<ZITriTextField> m_rotationField;
    pf::Ref<ZCIRotationView> m_rotationControl;
    std::vector<pf::Ref<pf::Button>> m_angleButtons;
    pf::Ref<ZITriButton> m_flipHButton, m_flipVButton, m_autoButton;
    // The edit a drag of the dial makes, open from its start to its end.
    std::unique_ptr<ZCGraphicEdit> m_rotation;
};
