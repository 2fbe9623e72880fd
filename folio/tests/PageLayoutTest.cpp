/*
 * Checks that the page layout panel shows the shared print margins in the picked unit and stores
 * them in points. Each test starts with a scratch folder as the main bundle, holding the panel's
 * interface, and with known margins set before the panel is made. The script answers the panel
 * during runModal, so checks inside it see the open panel and those after the call see what OK
 * left behind.
 */
#include "FolioFixture.h"

#include <ZeltFolio/ZDPageLayout.h>
#include <pf/Bundle.h>
#include <pf/PrintInfo.h>

namespace {

class PageLayoutTest : public FolioTest {
protected:
    PageLayoutTest()
    {
        pf::FileManager::createDirectory(scratch / "Resources");
        pf::FileManager::createFile(scratch / "Resources/ZDPageLayout.interface", R"({
            objects = {
                accessory = { class = View; frame = "0 0 240 60"; subviews = (left, right, top, bottom); };
                left = { class = TextField; frame = "0 0 50 20"; };
                right = { class = TextField; frame = "60 0 50 20"; };
                top = { class = TextField; frame = "120 0 50 20"; };
                bottom = { class = TextField; frame = "180 0 50 20"; };
            };
            outlets = ( { source = NSOwner; outlet = accessory; destination = accessory; },
                { source = NSOwner; outlet = leftMargin; destination = left; },
                { source = NSOwner; outlet = rightMargin; destination = right; },
                { source = NSOwner; outlet = topMargin; destination = top; },
                { source = NSOwner; outlet = bottomMargin; destination = bottom; } );
        })");
        pf::Bundle::setMain(*pf::Bundle::withPath(scratch.path()));
        pf::UserDefaults::standard().setObject(pf::String::make("Inches"), "NSMeasurementUnit");
        pf::PrintInfo& shared = pf::PrintInfo::shared();
        // Read before the setters below overwrite them, since the print info is shared and the
        // destructor has to put these values back.
        saved = {shared.leftMargin(), shared.rightMargin(), shared.topMargin(), shared.bottomMargin()};
        // In points, 72 to the inch: 1 inch left, half an inch right, none at the top and 2 at the
        // bottom, so a mixed-up field shows a different number.
        shared.setLeftMargin(72);
        shared.setRightMargin(36);
        shared.setTopMargin(0);
        shared.setBottomMargin(144);
    }
    ~PageLayoutTest() override
    {
        pf::PrintInfo& shared = pf::PrintInfo::shared();
        shared.setLeftMargin(saved[0]);
        shared.setRightMargin(saved[1]);
        shared.setTopMargin(saved[2]);
        shared.setBottomMargin(saved[3]);
        pf::Bundle::setMain(*previous);
    }

    // Initialized before the constructor's body runs, so it holds the bundle that was main before
    // the scratch one replaced it.
    pf::Ref<pf::Bundle> previous{pf::Bundle::main()};
    std::array<float, 4> saved{};
};

TEST_F(PageLayoutTest, MarginsShowInThePickedUnitsAndAreStoredInPoints)
{
    pf::Ref<ZDPageLayout> panel = ZDPageLayout::make();
    ASSERT_NE(panel->accessory(), nullptr);
    EXPECT_EQ(panel->accessoryView(), panel->accessory());
    // Handed to runModal with a margin of its own, which still reads 10 afterwards: OK writes to
    // the shared print info, not to this one.
    pf::Ref<pf::PrintInfo> other = pf::PrintInfo::make();
    other->setLeftMargin(10);

    using M = ZDPageLayout::Margin;
    panel->setScript([&](pf::PageLayout&) {
        EXPECT_FLOAT_EQ(panel->shownMargin(M::Left), 1);
        EXPECT_FLOAT_EQ(panel->shownMargin(M::Bottom), 2);
        panel->pickUnits(pf::MeasurementUnit::Centimeters);
        EXPECT_NEAR(panel->shownMargin(M::Left), 2.54, 1e-4);
        panel->pickUnits(pf::MeasurementUnit::Points);
        panel->pickUnits(pf::MeasurementUnit::Inches);
        EXPECT_NEAR(panel->shownMargin(M::Left), 1, 1e-5);
        EXPECT_FLOAT_EQ(pf::PrintInfo::shared().leftMargin(), 72);
        // Leaves the panel in centimeters for OK, so the left margin has to come back from 2.54 cm
        // to 72 points, within rounding.
        panel->pickUnits(pf::MeasurementUnit::Centimeters);
        return pf::PageLayout::OKButton;
    });
    EXPECT_EQ(panel->runModal(other.get()), pf::PageLayout::OKButton);
    pf::PrintInfo& shared = pf::PrintInfo::shared();
    EXPECT_NEAR(shared.leftMargin(), 72, 1e-3);
    EXPECT_NEAR(shared.rightMargin(), 36, 1e-3);
    EXPECT_NEAR(shared.bottomMargin(), 144, 1e-3);
    EXPECT_FLOAT_EQ(other->leftMargin(), 10);
}

TEST_F(PageLayoutTest, WithoutItsInterfaceFileThePanelShowsNoMargins)
{
    // Has to go before the panel is made, so that no margin field is connected; OK must then leave
    // the stored 72 as it is.
    pf::FileManager::removeItem(scratch / "Resources/ZDPageLayout.interface");
    pf::Ref<ZDPageLayout> panel = ZDPageLayout::make();
    EXPECT_EQ(panel->accessoryView(), nullptr);
    panel->setScript([](pf::PageLayout&) { return pf::PageLayout::OKButton; });
    panel->runModal();
    EXPECT_FLOAT_EQ(pf::PrintInfo::shared().leftMargin(), 72);
}

} // namespace
