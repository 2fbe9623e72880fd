/*
 * Checks the print settings object, its colours and the plain functions that give access to both.
 * The tests cover default values, unit conversion, copying, and parsing and formatting of colour
 * text. The plain functions are called with null, where they answer fixed defaults, and with a
 * real control, where they must act on that same object. A last test hands a control to a function
 * with C linkage and looks at what it changed.
 */
#include "gr/files/GRFileStatus.h"
#include "gr/files/GRPSColor.h"
#include "gr/files/GRPSControl.h"
#include "gr/files/plain/GRPSControl.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(GRPSControl, StartsWithTheDocumentedDefaults)
{
    GRPSControl control;
    EXPECT_EQ(control.pShadowOffsetWorldPoint()->x(), 4);
    EXPECT_EQ(control.pShadowOffsetWorldPoint()->y(), -4);
    EXPECT_EQ(control.units(), 0);
    EXPECT_DOUBLE_EQ(control.pageWidth(), 8.5);
    EXPECT_DOUBLE_EQ(control.pageHeight(), 11.0);
    EXPECT_DOUBLE_EQ(control.pageBorder(), 0.5);
    EXPECT_EQ(control.fillPages(), 1);
    EXPECT_EQ(control.showNodeBorders(), 1);
    EXPECT_EQ(*control.pNodeColor(), GRPSColor(1, 1, 0));
    EXPECT_EQ(*control.pNodeShadowColor(), GRPSColor(0.5, 0.5, 0));
    EXPECT_EQ(*control.pEdgeColor(), GRPSColor(0, 0, 1));
    EXPECT_STREQ(control.pNodeFontText()->pString(), "Helvetica");
    EXPECT_STREQ(control.pPageLabelFontText()->pString(), "Helvetica-Bold");
    EXPECT_STREQ(control.pPageNumberFontText()->pString(), "Helvetica");
    // A label text that was not set is null, not an empty string.
    EXPECT_EQ(control.pPageLabelText1()->pString(), nullptr);
    EXPECT_EQ(control.arrowHeadLengthWorld(), 10);
    EXPECT_EQ(control.arrowHeadLengthPercent(), 80);
}

// Unit 1 multiplies the page size by 2.54: 8.5 becomes 21.59 and 11 becomes 27.94. The border
// keeps its number, 0.5, in either unit.
TEST(GRPSControl, SwitchingUnitsConvertsThePageButNotTheBorder)
{
    GRPSControl control;
    EXPECT_EQ(control.units(1), 1);
    EXPECT_DOUBLE_EQ(control.pageWidth(), 21.59);
    EXPECT_DOUBLE_EQ(control.pageHeight(), 27.94);
    EXPECT_DOUBLE_EQ(control.pageBorder(), 0.5);
    // 2 is not accepted as a unit; the setter leaves the current one and returns it.
    EXPECT_EQ(control.units(2), 1);
    // Setting the unit already in force must not convert again, or the width would grow from 21.59
    // to about 54.84.
    EXPECT_EQ(control.units(1), 1);
    EXPECT_DOUBLE_EQ(control.pageWidth(), 21.59);
    EXPECT_EQ(control.units(0), 0);
    EXPECT_DOUBLE_EQ(control.pageWidth(), 8.5);
}

TEST(GRPSControl, ACopyTakesEverySettingButNoStream)
{
    GRPSControl control;
    // Each value set here differs from its default, so a copy that merely started afresh would
    // fail.
    control.nodeGray(0.25);
    control.pNodeFontText()->pString("Times-Roman");
    control.pEdgeColor()->red(0.5);
    control.pShadowOffsetWorldPoint()->x(9);
    control.pPageLabelText2()->pString("label");
    control.pWorldTotalBoundingRect()->width(500);
    control.showNodeBorders(0);

    GRPSControl copy(control);
    EXPECT_DOUBLE_EQ(copy.nodeGray(), 0.25);
    EXPECT_STREQ(copy.pNodeFontText()->pString(), "Times-Roman");
    EXPECT_DOUBLE_EQ(copy.pEdgeColor()->red(), 0.5);
    EXPECT_EQ(copy.pShadowOffsetWorldPoint()->x(), 9);
    EXPECT_STREQ(copy.pPageLabelText2()->pString(), "label");
    EXPECT_EQ(copy.pWorldTotalBoundingRect()->width(), 500);
    EXPECT_EQ(copy.showNodeBorders(), 0);
    EXPECT_EQ(copy.pStream(), nullptr);

    GRPSControl other;
    // Copies into a control that is already constructed; the target comes first, the source
    // second.
    GRPSControlVCopyConstructor(&other, &control);
    EXPECT_DOUBLE_EQ(other.nodeGray(), 0.25);
}

// The colour is the one expected after the call, which for a refused text is the starting colour.
struct ColorCase {
    const char* text;
    int status;
    GRPSColor color;
};

void PrintTo(const ColorCase& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}

class ColorFromString : public testing::TestWithParam<ColorCase> { };

TEST_P(ColorFromString, SetsThreeNumbersOrNothing)
{
    GRPSColor color(0.1, 0.2, 0.3);
    EXPECT_EQ(color.setRGBFromString(GetParam().text), GetParam().status);
    EXPECT_EQ(color, GetParam().color);
}

// Must equal the colour that SetsThreeNumbersOrNothing starts from, or the refused cases would
// fail.
const GRPSColor unchanged(0.1, 0.2, 0.3);

// Blanks may lead or repeat, and text after the third number is ignored, but a tab does not
// separate. Components may exceed 1, as "1e-1 2 3" shows. A token must be a number as a whole, so
// "1x" fails, and 1e300 is refused although it fits a double. In "1 inf 0" the first number is
// good, yet nothing is stored: all three are set or none.
INSTANTIATE_TEST_SUITE_P(GRPSColor, ColorFromString,
    testing::Values(ColorCase{"1 0.5 0", GR_FILE_OK, {1, 0.5, 0}},
        ColorCase{"  1   0.5 0 trailing", GR_FILE_OK, {1, 0.5, 0}},
        ColorCase{"1e-1 2 3", GR_FILE_OK, {0.1, 2, 3}}, ColorCase{"1 0.5", GR_FILE_CANNOT_OPEN, unchanged},
        ColorCase{"1\t0.5\t0", GR_FILE_CANNOT_OPEN, unchanged},
        ColorCase{"red 0 0", GR_FILE_CANNOT_OPEN, unchanged},
        ColorCase{"1x 0 0", GR_FILE_CANNOT_OPEN, unchanged},
        ColorCase{"nan 0 0", GR_FILE_CANNOT_OPEN, unchanged},
        ColorCase{"1e300 0 0", GR_FILE_CANNOT_OPEN, unchanged},
        ColorCase{"1 inf 0", GR_FILE_CANNOT_OPEN, unchanged}, ColorCase{"", GR_FILE_CANNOT_OPEN, unchanged}));

TEST(GRPSColor, AnOverlongTokenIsRefusedWithoutOverflow)
{
    GRPSColor color(0.1, 0.2, 0.3);
    // The value, about 0.111, would be acceptable; it is the length of 5002 characters that gets
    // it refused.
    const std::string longToken = "0." + std::string(5000, '1');
    EXPECT_EQ(color.setRGBFromString((longToken + " 0 0").c_str()), GR_FILE_CANNOT_OPEN);
    EXPECT_EQ(color.setRGBFromString(nullptr), GR_FILE_CANNOT_OPEN);
    EXPECT_EQ(color, unchanged);
}

TEST(GRPSColor, WritesSixDecimalsSeparatedByBlanks)
{
    std::string text;
    // The temporary control lives until the end of this statement, so its colour pointer stays
    // valid for the call.
    GRPSControl().pNodeColor()->setStringFromRGB(text);
    EXPECT_EQ(text, "1.000000 1.000000 0.000000");
}

// Results of different types are brought to double so that one table can hold them; a pointer
// becomes 1 if set and 0 if null.
struct NullCase {
    const char* name;
    std::function<double()> call;
    double expected;
};

void PrintTo(const NullCase& c, std::ostream* out)
{
    *out << c.name;
}

class PlainPSNullControl : public testing::TestWithParam<NullCase> { };

TEST_P(PlainPSNullControl, AnswersItsDefault)
{
    EXPECT_DOUBLE_EQ(GetParam().call(), GetParam().expected);
}

// Setters ignore their value when there is no control: setNodeGray with 0.1 still answers 0.75,
// and setSizeNodesToLabels with 0 answers 1. The page width, arrow head length and node border
// answers equal the defaults of a new control.
INSTANTIATE_TEST_SUITE_P(GRPSControl, PlainPSNullControl,
    testing::Values(NullCase{"getNodeGray", [] { return getNodeGray(nullptr); }, 0.75},
        NullCase{"setNodeGray", [] { return setNodeGray(nullptr, 0.1); }, 0.75},
        NullCase{"getShowPageNumbers", [] { return double(getShowPageNumbers(nullptr)); }, 0},
        NullCase{"getShowCropMarks", [] { return double(getShowCropMarks(nullptr)); }, 0},
        NullCase{"setShowPageLabels", [] { return double(setShowPageLabels(nullptr, 1)); }, 0},
        NullCase{"getSizeNodesToLabels", [] { return double(getSizeNodesToLabels(nullptr)); }, 1},
        NullCase{"setSizeNodesToLabels", [] { return double(setSizeNodesToLabels(nullptr, 0)); }, 1},
        NullCase{"getDevicePageBorder", [] { return double(getDevicePageBorder(nullptr)); }, 36},
        NullCase{"getScalePS", [] { return getScalePS(nullptr); }, 1.0},
        NullCase{"getNumberOfPages", [] { return double(getNumberOfPages(nullptr)); }, 1},
        NullCase{"getPageWidth", [] { return getPageWidth(nullptr); }, 8.5},
        NullCase{"getArrowHeadLengthWorld", [] { return double(getArrowHeadLengthWorld(nullptr)); }, 10},
        NullCase{"getShowNodeBorders", [] { return double(getShowNodeBorders(nullptr)); }, 1},
        NullCase{"pNodeColor", [] { return pNodeColor(nullptr) ? 1.0 : 0.0; }, 0},
        NullCase{"pPSTransform", [] { return pPSTransform(nullptr) ? 1.0 : 0.0; }, 0},
        NullCase{"pPageLabelText1", [] { return pPageLabelText1(nullptr) ? 1.0 : 0.0; }, 0},
        NullCase{"getRed", [] { return getRed(nullptr); }, 0.0},
        NullCase{"setBlue", [] { return setBlue(nullptr, 1.0); }, 0.0}));

TEST(GRPSControl, PlainFunctionsForwardToTheControl)
{
    GRPSControl control;
    EXPECT_EQ(setUnits(&control, 1), 1);
    EXPECT_DOUBLE_EQ(getPageWidth(&control), 21.59);
    EXPECT_EQ(setShowPageNumbers(&control, 0), 0);
    EXPECT_EQ(getShowPageNumbers(&control), 0);
    // pNodeColor hands out the control's own colour, not a copy, so the change shows in the
    // control on the next line.
    EXPECT_DOUBLE_EQ(setGreen(pNodeColor(&control), 0.25), 0.25);
    EXPECT_DOUBLE_EQ(control.pNodeColor()->green(), 0.25);
    EXPECT_EQ(pPSTransform(&control), control.pTransform());
    EXPECT_EQ(GRPSControlCastDown(&control), &control);
}

} // namespace

// C linkage lets the name match a function compiled as C.
extern "C" int grPlainFilesFromC(GRPSControl* control);

TEST(GRPSControl, PlainFunctionsServeC)
{
    GRPSControl control;
    EXPECT_EQ(grPlainFilesFromC(&control), 0);
    // A new control has unit 0, so 1 shows that the call reached this object.
    EXPECT_EQ(control.units(), 1);
}
