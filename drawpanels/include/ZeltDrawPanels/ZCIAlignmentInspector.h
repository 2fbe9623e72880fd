#pragma once

#include <ZeltPanels/ZITriRadio.h>
#include <ZeltPanels/ZIViewOwner.h>
#include <pf/Button.h>

// Shows and sets the canvas view's alignment point and sends the four alignment commands.
class ZCIAlignmentInspector : public ZIViewOwner {
public:
    PF_CLASS();

    // Alignment point codes are the matrix tags, 0 to 8; anything else is a programming error.
    static int tagFromAlignment(int alignment);
    static int alignmentFromTag(int tag);

    ZITriRadio* pointOfAlignmentMatrix() const { return m_matrix.get(); }
    pf::Button* alignHButton() const { return m_alignH.get(); }

    void awakeFromNib();
    bool canInspect() override;
    void inspect() override;
    void takeAlignmentPointFromTagOf(pf::Object* sender);
    void alignThingsFromTagOf(pf::Object* sender);

protected:
    ZCIAlignmentInspector() = default;

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    pf::Ref<ZITriRadio> m_matrix;
    pf::Ref<pf::Button> m_alignH, m_alignV, m_makeRow, m_makeCol;
};
