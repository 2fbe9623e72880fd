#pragma once

#include <pf/PageLayout.h>
#include <pf/Weak.h>

// The page layout panel with an accessory for the four page margins. The margins are shown in the
// units the user picked and kept, in points, in the shared print information, whatever print
// information the panel is run with. The accessory comes from the interface file "ZDPageLayout",
// which the host supplies; its margin fields are any cells or controls with float values.
class ZDPageLayout : public pf::PageLayout {
public:
    PF_CLASS();

    // A panel with its accessory loaded; without the interface file it shows no margins.
    static pf::Ref<ZDPageLayout> make();
    ZDPageLayout() = default;

    // Loads the interface file and installs the accessory outlet as the accessory view.
    ZDPageLayout& loadAccessory();

    void readPrintInfo() override;
    void writePrintInfo() override;
    void pickedUnits(pf::Object* sender) override;

    // Outlets.
    pf::View* accessory() const { return m_accessory.get(); }
    void setAccessory(pf::Object*);

    // The value a margin field shows; 0 without the field.
    enum class Margin { Left, Right, Top, Bottom };
    float shownMargin(Margin) const;

private:
    pf::Object* field(Margin) const;

    pf::Ref<pf::View> m_accessory;
    pf::Ref<pf::Object> m_leftRightForm;
    pf::Ref<pf::Object> m_topBottomForm;
    pf::Ref<pf::Object> m_leftMargin;
    pf::Ref<pf::Object> m_rightMargin;
    pf::Ref<pf::Object> m_topMargin;
    pf::Ref<pf::Object> m_bottomMargin;
};
