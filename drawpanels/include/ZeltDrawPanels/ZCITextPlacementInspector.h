#pragma once

#include <ZeltDrawPanels/ZCICanvasInspector.h>
#include <ZeltPanels/ZITriRadio.h>

// Where the text of the inspected text graphics is placed, or free text (tag 3).
class ZCITextPlacementInspector : public ZCICanvasInspector {
public:
    static constexpr int FreeText = 3;

    PF_CLASS();

    ZITriRadio* textPlacementMatrix() const { return m_matrix.get(); }

    void awakeFromNib();
    pf::Object* inspectableObject(pf::Object&) override;
    void inspectObject(pf::Object&) override;
    void changeTextPlacement(pf::Object* sender);

protected:
    ZCITextPlacementInspector() = default;

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    pf::Ref<ZITriRadio> m_matrix;
};
