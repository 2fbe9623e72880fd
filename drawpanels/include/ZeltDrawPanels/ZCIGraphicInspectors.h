#pragma once

#include <ZeltDraw/ZCGraphicEdit.h>
#include <ZeltDraw/ZCGrid.h>
#include <ZeltDrawPanels/ZCICanvasInspector.h>
#include <ZeltPanels/ZIChattyControls.h>
#include <ZeltPanels/ZITriButton.h>
#include <ZeltPanels/ZITriColorWell.h>
#include <ZeltPanels/ZITriRadio.h>
#include <ZeltPanels/ZITriTextField.h>
#include <editledger/CMObjectChange.h>
#include <pf/Button.h>
#include <pf/Image.h>
#include <pf/Matrix.h>
#include <pf/PopUp.h>
#include <pf/Slider.h>
#include <array>
#include <memory>
#include <optional>
#include <pf/Control.h>
#include <utility>

class ZCGraphicStyle;
class ZIChattySlider;
class ZITriButton;
class ZITriColorWell;
class ZITriPopUpList;
class ZITriRadio;
class ZITriTextField;
class ZITriUnitField;
namespace pf {
class Button;
class Color;
class Matrix;
class PopUpButton;
class Slider;
} // namespace pf

// How the inspected graphics are filled: not at all (type 4), with one colour (0), or with a graded
// fill between two colours, radial (1), concentric (2) or linear (3), each in variations.
class ZCIFillInspector : public ZCICanvasInspector {
public:
    // The fill type pop-up's tags, which are the rows of the table below.
    static constexpr int ColorFill = 0;
    static constexpr int RadialFill = 1;
    static constexpr int ConcentricFill = 2;
    static constexpr int LinearFill = 3;
    static constexpr int NoFill = 4;
    static constexpr int AnyCenter = 0xFFFF;
    struct FillMap {
        int fillType;
        int fillCenter;
    };
    // Pop-up type (row) by variation (column): the model's fill type code and centre code.
    static const std::array<std::array<FillMap, 9>, 5> fillMaps;
    // The pop-up type and variation showing a model fill, when an entry matches.
    static std::optional<std::pair<int, int>> typeAndVariationFor(int fillType, int fillCenter);

    PF_CLASS();

    void setFillWell(pf::Object*);
    void setFillFromColorWell(pf::Object*);
    void setFillToColorWell(pf::Object*);
    void setFillSwapButton(pf::Object*);
    void setFillTypePopup(pf::Object*);
    void setConcentricMatrix(pf::Object*);
    void setLinearMatrix(pf::Object*);
    void setRadialMatrix(pf::Object*);
    void setCurrentFillSwapView(pf::Object*);
    void setOneFillSwapView(pf::Object*);
    void setTwoFillSwapView(pf::Object*);
    void setCurrentGradiantSwapView(pf::Object*);
    void setGradiantSwapView1(pf::Object*);
    void setGradiantSwapView2(pf::Object*);
    void setGradiantSwapView3(pf::Object*);
    ZITriColorWell* fillWell() const { return m_fillWell.get(); }
    ZITriColorWell* fillFromColorWell() const { return m_fillFromColorWell.get(); }
    ZITriColorWell* fillToColorWell() const { return m_fillToColorWell.get(); }
    ZITriPopUpList* fillTypePopup() const { return m_fillTypePopup.get(); }
    // The variation matrix of a graded type (1 radial, 2 concentric, 3 linear), else null.
    ZITriRadio* matrixForType(int type) const;
    pf::View* currentFillSwapView() const { return m_currentFillSwapView.get(); }
    pf::View* oneFillSwapView() const { return m_oneFillSwapView.get(); }
    pf::View* twoFillSwapView() const { return m_twoFillSwapView.get(); }
    pf::View* currentGradiantSwapView() const { return m_currentGradiantSwapView.get(); }

    void awakeFromNib();
    pf::Object* inspectableObject(pf::Object&) override;
    void inspectObject(pf::Object&) override;
    void inspect() override;
    void endInspection() override;
    void endEditingFor(pf::Object* sender) override;

    void setFillFromColor(pf::Object* sender);
    void setFillToColor(pf::Object* sender);
    void swapFillColors(pf::Object* sender);
    void setFillType(pf::Object* sender);
    void setFillVariation(pf::Object* sender);
    // Shows the colour group and variation view of a pop-up type.
    void updateGradiantMatrix(int type);
    // Applies a pop-up type and variation to the unlocked inspected graphics (lines only for 0 and 4).
    void postChangeForFill(int type, int variation);

protected:
    ZCIFillInspector() = default;

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    pf::Ref<ZITriColorWell> m_fillWell, m_fillFromColorWell, m_fillToColorWell;
    pf::Ref<pf::Button> m_fillSwapButton;
    pf::Ref<ZITriPopUpList> m_fillTypePopup;
    pf::Ref<ZITriRadio> m_concentricMatrix, m_linearMatrix, m_radialMatrix;
    pf::Ref<pf::View> m_currentFillSwapView, m_oneFillSwapView, m_twoFillSwapView;
    pf::Ref<pf::View> m_currentGradiantSwapView;
    std::array<pf::Ref<pf::View>, 3> m_gradiantSwapViews;
};

// The outline: framed or not, colour, line type and width, with a slider that changes the width live.
class ZCIStrokeInspector : public ZCICanvasInspector, public pf::ControlDelegate {
public:
    static constexpr float MaximumShownWidth = 100;

    PF_CLASS();

    void setFrameWell(pf::Object*);
    void setFrameSwitch(pf::Object*);
    void setThicknessSlider(pf::Object*);
    void setThicknessCell(pf::Object*);
    void setStrokeMatrix(pf::Object*);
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
    float m_lastDelta{0};
    bool m_multipleValues{false};
    bool m_sliding{false};
    bool m_textDirty{false};
    // The edit a drag of the slider makes, open from its start to its end.
    std::unique_ptr<ZCGraphicEdit> m_slidingEdit;
};

// The shadow: on or off, colour and offset.
class ZCIShadowInspector : public ZCICanvasInspector {
public:
    PF_CLASS();

    void setShadowWell(pf::Object*);
    void setShadowSwitch(pf::Object*);
    void setShadowHTextField(pf::Object*);
    void setShadowVTextField(pf::Object*);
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
    pf::Ref<ZITriTextField> m_shadowH, m_shadowV;
};

// What belongs to lines only: shape, end types and label.
class ZCILineInspector : public ZCICanvasInspector {
public:
    PF_CLASS();

    void setSplineMatrix(pf::Object*);
    void setHeadMatrix(pf::Object*);
    void setTailMatrix(pf::Object*);
    ZITriRadio* splineMatrix() const { return m_splineMatrix.get(); }
    pf::Matrix* headMatrix() const { return m_headMatrix.get(); }
    pf::Matrix* tailMatrix() const { return m_tailMatrix.get(); }
    void setLabelSwitch(pf::Object*);
    void setLinePositionSlider(pf::Object*);
    void setLineOffsetSlider(pf::Object*);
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
    pf::Ref<pf::Matrix> m_headMatrix, m_tailMatrix;
    pf::Ref<pf::Button> m_labelSwitch;
    pf::Ref<pf::Slider> m_linePositionSlider, m_lineOffsetSlider;
};

// The bounds of the inspected graphics; a typed value is applied once, when its edit ends.
class ZCIPositionInspector : public ZCICanvasInspector, public pf::ControlDelegate {
public:
    static constexpr float MaximumSize = 100000;

    PF_CLASS();

    void setOriginalButton(pf::Object*);
    void setNaturalButton(pf::Object*);
    void setWidthField(pf::Object*);
    void setHeightField(pf::Object*);
    void setXField(pf::Object*);
    void setYField(pf::Object*);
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
    pf::Ref<ZITriTextField> m_widthField, m_heightField, m_xField, m_yField;
    pf::Weak<pf::Object> m_activeTextField;
    bool m_fieldDidChange{false};
};

// Chooses the outline shape of the inspected symbols from the shape library. Each of the twelve cells
// shows an image named after its shape (an underscore for a blank). With the default symbol of a
// creation mode inspected, the change also tells the canvas view that the default shape changed.
class ZCIShapeInspector : public ZCICanvasInspector {
public:
    static constexpr int CellCount = 12;

    PF_CLASS();

    // The shape a cell names: its image's name up to a second underscore, underscores read as blanks.
    static std::string shapeNameForCell(const pf::Cell*);

    void setShapeMatrix(pf::Object*);
    ZITriRadio* shapeMatrix() const { return m_shapeMatrix.get(); }

    void awakeFromNib();
    pf::Object* inspectableObject(pf::Object&) override;
    void inspectObject(pf::Object&) override;
    void changeShape(pf::Object* sender);

protected:
    ZCIShapeInspector() = default;

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    pf::Ref<ZITriRadio> m_shapeMatrix;
};
