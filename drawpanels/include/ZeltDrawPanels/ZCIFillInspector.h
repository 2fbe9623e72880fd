#pragma once

#include <ZeltDrawPanels/ZCICanvasInspector.h>
#include <ZeltPanels/ZITriColorWell.h>
#include <ZeltPanels/ZITriRadio.h>
#include <array>
#include <optional>
#include <pf/Button.h>
#include <pf/View.h>
#include <utility>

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

    void setFillTypePopup(pf::Object*);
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
