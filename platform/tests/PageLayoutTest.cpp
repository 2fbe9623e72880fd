#include <testsupport/AppKitFixture.h>

#include <pf/PageLayout.h>
#include <pf/String.h>
#include <pf/UserDefaults.h>
#include <pf/View.h>

namespace {

using pf::MeasurementUnit;
using pf::PageLayout;

// A panel with a left-margin field in the units shown, as an application extends the panel.
class MarginLayout final : public PageLayout {
public:
    void readPrintInfo() override
    {
        float shown = 0;
        float picked = 0;
        convertOldFactor(shown, picked);
        leftMargin = printInfo()->leftMargin() * shown;
        PageLayout::readPrintInfo();
    }
    void writePrintInfo() override
    {
        float shown = 0;
        float picked = 0;
        convertOldFactor(shown, picked);
        printInfo()->setLeftMargin(leftMargin / shown);
        PageLayout::writePrintInfo();
    }
    void pickedUnits(pf::Object* sender) override
    {
        float shown = 0;
        float picked = 0;
        convertOldFactor(shown, picked);
        leftMargin = leftMargin * picked / shown;
        PageLayout::pickedUnits(sender);
    }
    float leftMargin{0};
};

class PageLayoutTest : public AppKitTest {
protected:
    PageLayoutTest() { pf::PrintInfo::setShared(nullptr); }
    ~PageLayoutTest() override
    {
        pf::PrintInfo::setShared(nullptr);
        pf::UserDefaults::standard().removeObjectForKey("NSMeasurementUnit");
    }
};

TEST(MeasurementUnit, NamesOtherThanTheFourMeanPicas)
{
    struct {
        const char* name;
        MeasurementUnit unit;
    } cases[] = {
        {"Inches", MeasurementUnit::Inches},
        {"Centimeters", MeasurementUnit::Centimeters},
        {"Points", MeasurementUnit::Points},
        {"Picas", MeasurementUnit::Picas},
        {"", MeasurementUnit::Picas},
        {"inches", MeasurementUnit::Picas},
        {"Furlongs", MeasurementUnit::Picas},
    };
    for (const auto& each : cases)
        EXPECT_EQ(pf::measurementUnitNamed(each.name), each.unit) << each.name;
}

TEST_F(PageLayoutTest, AMissingDefaultShowsPicas)
{
    pf::UserDefaults::standard().removeObjectForKey("NSMeasurementUnit");
    auto panel = PageLayout::make();
    std::optional<MeasurementUnit> shown;
    panel->setScript([&shown](PageLayout& layout) {
        shown = layout.units();
        return PageLayout::CancelButton;
    });
    panel->runModal();
    EXPECT_EQ(shown, MeasurementUnit::Picas);
}

TEST_F(PageLayoutTest, MarginsShowInThePickedUnitsAndAreStoredInPoints)
{
    pf::UserDefaults::standard().setObject(pf::String::make("Inches"), "NSMeasurementUnit");
    auto panel = pf::make<MarginLayout>();
    std::vector<float> seen;
    panel->setScript([&seen](PageLayout& shown) {
        auto& layout = static_cast<MarginLayout&>(shown);
        seen.push_back(layout.leftMargin);
        for (MeasurementUnit unit : {MeasurementUnit::Centimeters, MeasurementUnit::Points,
                 MeasurementUnit::Picas, MeasurementUnit::Inches}) {
            layout.pickUnits(unit);
            seen.push_back(layout.leftMargin);
        }
        return PageLayout::OKButton;
    });
    EXPECT_EQ(panel->runModal(), PageLayout::OKButton);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_FLOAT_EQ(seen[0], 1) << "72 points in inches";
    EXPECT_FLOAT_EQ(seen[1], 2.54f);
    EXPECT_FLOAT_EQ(seen[2], 72);
    EXPECT_FLOAT_EQ(seen[3], 6);
    EXPECT_FLOAT_EQ(seen[4], 1);
    EXPECT_FLOAT_EQ(pf::PrintInfo::shared().leftMargin(), 72);
}

TEST_F(PageLayoutTest, TheAnswerDecidesWhetherThePrintInformationChanges)
{
    pf::UserDefaults::standard().setObject(pf::String::make("Centimeters"), "NSMeasurementUnit");
    auto panel = PageLayout::make();
    auto accessory = pf::make<pf::View>(pf::makeRect(0, 0, 100, 40));
    panel->setAccessoryView(accessory.get());
    auto info = pf::PrintInfo::make();
    int answer = PageLayout::CancelButton;
    panel->setScript([&answer](PageLayout& shown) {
        shown.setPaperName("A4");
        shown.setOrientation(pf::PaperOrientation::Landscape);
        return answer;
    });
    EXPECT_EQ(panel->runModal(info.get()), PageLayout::CancelButton);
    EXPECT_EQ(info->paperName(), "Letter");
    answer = PageLayout::OKButton;
    EXPECT_EQ(panel->runModal(info.get()), PageLayout::OKButton);
    EXPECT_EQ(info->paperName(), "A4");
    EXPECT_EQ(info->paperSize(), (pf::Size{842, 595}));
    EXPECT_EQ(info->orientation(), pf::PaperOrientation::Landscape);
    EXPECT_EQ(pf::PrintInfo::shared().paperName(), "Letter")
        << "the panel ran with its own print information";

    ASSERT_EQ(panel->shown().size(), 2u);
    const PageLayout::Shown& first = panel->shown()[0];
    EXPECT_EQ(first.title, "Page Layout");
    EXPECT_EQ(first.paperName, "Letter");
    EXPECT_EQ(first.paperSize, (pf::Size{612, 792}));
    EXPECT_EQ(first.units, MeasurementUnit::Centimeters);
    EXPECT_TRUE(first.hasAccessoryView);
    EXPECT_EQ(accessory->window(), panel.get());
    EXPECT_EQ(panel->shown()[1].paperName, "Letter") << "cancelling stored nothing";

    panel->setScript({});
    EXPECT_EQ(panel->runModal(), PageLayout::CancelButton) << "no one to answer";
}

} // namespace
