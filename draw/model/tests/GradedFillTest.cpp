/*
 * Checks the graded fills at three levels. Recorded operations show which strips, wedges and rings
 * a fill issues for a centre code; archives show that kind and code survive; rendered pixels, from
 * a bitmap and from PostScript run through Ghostscript, show the colours in five colour models. A
 * fill takes its two colours from a delegate, so fillWithCode() attaches one before painting. The
 * sample points in expectBothFills() depend on the rectangles and band count in drawBothFills(),
 * so the two have to change together.
 */
#include <ZeltBase/Registration.h>
#include <ZeltDraw/Registration.h>
#include <ZeltDraw/ZCGradedFill.h>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <pf/Assertion.h>
#include <pf/CairoContext.h>
#include <pf/Data.h>
#include <pf/Dictionary.h>
#include <pf/ImageRep.h>
#include <pf/PS.h>
#include <pf/PropertyList.h>
#include <pf/RecordingContext.h>
#include <string>
#include <testsupport/DrawingFixture.h>
#include <testsupport/ScratchDirectory.h>

namespace {

class TwoColors final : public ZCGradedFillColors {
public:
    TwoColors(pf::Ref<pf::Color> start, pf::Ref<pf::Color> end)
        : m_start(std::move(start))
        , m_end(std::move(end))
    {
    }
    pf::Color& startColor() const override { return *m_start; }
    pf::Color& endColor() const override { return *m_end; }

private:
    pf::Ref<pf::Color> m_start;
    pf::Ref<pf::Color> m_end;
};

// Pure colours make the blend easy to read: a fraction t of the way to the start colour gives (t,
// 0, 1 - t).
const TwoColors redToBlue{pf::Color::calibratedRGB(1, 0, 0, 1), pf::Color::calibratedRGB(0, 0, 1, 1)};

template <class Fill>
pf::Ref<ZCGradedFill> fillWithCode(int code, const ZCGradedFillColors& colors = redToBlue)
{
    pf::Ref<ZCGradedFill> fill = pf::make<Fill>();
    fill->setFillCenter(code);
    // The fill is given a plain pointer, so the colours must outlive it; those used here are
    // objects at namespace scope. The cast is needed because they are const, and TwoColors answers
    // through const methods.
    fill->setDelegate(const_cast<ZCGradedFillColors*>(&colors));
    return fill;
}

std::vector<pf::RecordedOperation> record(
    ZCGradedFill& fill, const pf::Rect& r, int steps, const std::function<void()>& prepare = [] {})
{
    pf::Ref<pf::RecordingContext> context = pf::RecordingContext::make();
    pf::GraphicsContext::Focus focus(*context);
    // Lets a test set up the matrix inside the focus. The operations it causes are cleared, so the
    // result holds just those of the fill, while the matrix stays in force, as the zoomed case
    // below relies on.
    prepare();
    context->clear();
    fill.fill(r, steps);
    return context->operations();
}

// The pointers lead into ops, so callers keep that vector in a variable that outlives the result.
std::vector<const pf::RecordedOperation*> named(
    const std::vector<pf::RecordedOperation>& ops, std::string_view name)
{
    std::vector<const pf::RecordedOperation*> found;
    for (const auto& op : ops)
        if (op.name == name)
            found.push_back(&op);
    return found;
}

class GradedFillTest : public testing::Test {
protected:
    GradedFillTest() { registerZeltDrawModelClasses(); }
};

TEST_F(GradedFillTest, TheRectangleFillPaintsStripsFromTheEndColourTowardsTheStart)
{
    std::vector<pf::RecordedOperation> ops = record(*fillWithCode<ZCGFRectangle>(7), {{0, 0}, {100, 50}}, 4);
    auto colors = named(ops, "setrgbcolor");
    auto strips = named(ops, "rectfill");
    ASSERT_EQ(colors.size(), 4u);
    ASSERT_EQ(strips.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // Each strip is 100 / 4 = 25 wide. Strip 0 has the end colour and strip 3 is at 3/4,
        // (0.75, 0, 0.25); the pure start colour is not reached.
        double t = i / 4.0;
        EXPECT_EQ(colors[i]->operands, (std::vector<double>{t, 0, 1 - t}));
        EXPECT_EQ(strips[i]->operands, (std::vector<double>{25.0 * i, 0, 25, 50}));
    }
}

TEST_F(GradedFillTest, MirroredAndDiagonalCodesSplitOrTurnTheStrips)
{
    // Codes 1 and 4 split the rectangle into halves that each get the two steps, so four strips
    // are painted: the first half opens with the end colour and the second with the start colour.
    // Codes 13 and 99 paint two strips over the whole rectangle, and 99 runs left to right as code
    // 7 does.
    struct Case {
        int code;
        std::vector<double> firstStrip;
        std::vector<double> firstColor;
        std::vector<double> secondHalfStrip;
        std::vector<double> secondHalfColor;
    } cases[] = {
        {1, {0, 0, 25, 50}, {0, 0, 1}, {50, 0, 25, 50}, {1, 0, 0}},
        {4, {0, 0, 100, 12.5}, {0, 0, 1}, {0, 25, 100, 12.5}, {1, 0, 0}},
        {13, {0, 0, 100, 25}, {0, 0, 1}, {0, 25, 100, 25}, {0.5, 0, 0.5}},
        {99, {0, 0, 50, 50}, {0, 0, 1}, {50, 0, 50, 50}, {0.5, 0, 0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::vector<pf::RecordedOperation> ops
            = record(*fillWithCode<ZCGFRectangle>(c.code), {{0, 0}, {100, 50}}, 2);
        auto colors = named(ops, "setrgbcolor");
        auto strips = named(ops, "rectfill");
        ASSERT_GE(strips.size(), 2u);
        std::size_t second = strips.size() / 2;
        EXPECT_EQ(strips[0]->operands, c.firstStrip);
        EXPECT_EQ(colors[0]->operands, c.firstColor);
        EXPECT_EQ(strips[second]->operands, c.secondHalfStrip);
        EXPECT_EQ(colors[second]->operands, c.secondHalfColor);
    }

    // Turned by the diagonal's angle about the middle, over a cover as wide as the diagonal.
    std::vector<pf::RecordedOperation> ops = record(*fillWithCode<ZCGFRectangle>(12), {{0, 0}, {100, 50}}, 1);
    ASSERT_EQ(ops.front().name, "gsave");
    ASSERT_EQ(ops.back().name, "grestore");
    auto turns = named(ops, "rotate");
    ASSERT_EQ(turns.size(), 1u);
    // atan(50 / 100) is 26.565 degrees. The single strip is the whole cover: as wide as the
    // diagonal, 111.80, and 100 sin + 50 cos = 44.72 + 44.72 = 89.44 high, which at this angle
    // equals 100 cos.
    EXPECT_NEAR(turns[0]->operands[0], -26.565051, 1e-4);
    auto strip = named(ops, "rectfill");
    ASSERT_EQ(strip.size(), 1u);
    EXPECT_NEAR(strip[0]->operands[2], std::sqrt(12500.0), 1e-3);
    EXPECT_NEAR(strip[0]->operands[3], 100 * std::cos(std::atan(0.5)), 1e-3);
}

TEST_F(GradedFillTest, TheArcFillTurnsEachFanFromTheStartColourToTheEnd)
{
    const int n = 6;
    std::vector<pf::RecordedOperation> ops = record(*fillWithCode<ZCGFArc>(5), {{0, 0}, {100, 50}}, n);
    auto colors = named(ops, "setrgbcolor");
    ASSERT_EQ(named(ops, "fill").size(), 4u * n);
    for (int fan = 0; fan < 4; ++fan) {
        // Four fans of six wedges give 24 fills. Both pure colours appear within a fan, which
        // takes n - 1 = 5 intervals for 6 wedges, unlike the strips above, which stop one step
        // short.
        EXPECT_EQ(colors[fan * n]->operands, (std::vector<double>{1, 0, 0}));
        EXPECT_EQ(colors[fan * n + n - 1]->operands, (std::vector<double>{0, 0, 1}));
    }
    // A single wedge has the start colour instead of dividing by zero.
    std::vector<pf::RecordedOperation> one = record(*fillWithCode<ZCGFArc>(16), {{0, 0}, {100, 50}}, 1);
    ASSERT_EQ(named(one, "setrgbcolor").size(), 1u);
    EXPECT_EQ(named(one, "setrgbcolor")[0]->operands, (std::vector<double>{1, 0, 0}));
}

TEST_F(GradedFillTest, TheConcentricFillPaintsRingsThatOverlapByOneAndAHalfPixels)
{
    // The rectangle's diagonal is 50, so the outer radius is 25 and each band 25 / 5 = 5 wide. The
    // overlap is measured in pixels: at scale 2, 1.5 pixels are 0.75 units and the line width is
    // 5.75 instead of 6.5. Moving the origin does not change it.
    const int n = 5;
    struct Case {
        const char* matrix;
        std::function<void()> prepare;
        double overlap;
    } cases[] = {
        {"identity", [] {}, 1.5},
        {"moved", [] { pf::ps::translate(100, 40); }, 1.5},
        {"zoomed", [] { pf::ps::scale(2, 2); }, 0.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.matrix);
        std::vector<pf::RecordedOperation> ops
            = record(*fillWithCode<ZCGFConcentric>(5), {{0, 0}, {30, 40}}, n, c.prepare);
        auto width = named(ops, "setlinewidth");
        ASSERT_EQ(width.size(), 1u);
        EXPECT_NEAR(width[0]->operands[0], 25.0 / n + c.overlap, 1e-5);
        auto arcs = named(ops, "arc");
        // One arc more than bands: the last, of radius 5, is the centre disc, painted with a fill.
        // The sweep to 361 degrees goes past a full turn, so the ends of a ring overlap.
        ASSERT_EQ(arcs.size(), n + 1u);
        EXPECT_EQ(arcs.front()->operands, (std::vector<double>{15, 20, 25, 0, 361}));
        EXPECT_NEAR(arcs.back()->operands[2], 25.0 / n, 1e-5);
        EXPECT_EQ(ops.back().name, "fill");
        EXPECT_EQ(named(ops, "setrgbcolor").front()->operands, (std::vector<double>{0, 0, 1}));
    }
}

TEST_F(GradedFillTest, ACentreCodeThatPlacesNoCentrePaintsNothing)
{
    for (pf::Ref<ZCGradedFill> fill : {fillWithCode<ZCGFArc>(2), fillWithCode<ZCGFConcentric>(99)}) {
        std::vector<pf::AssertionFailure> failures;
        pf::AssertionHandler previous
            = pf::setAssertionHandler([&](const pf::AssertionFailure& f, bool) { failures.push_back(f); });
        std::vector<pf::RecordedOperation> ops;
        EXPECT_NO_THROW(ops = record(*fill, {{0, 0}, {30, 40}}, 9));
        // Restored before the checks, since the ASSERT below may leave the function and would
        // otherwise leave behind a handler that refers to a dead vector. EXPECT_NO_THROW catches
        // an exception, so this line is reached after one too.
        pf::setAssertionHandler(previous);
        EXPECT_TRUE(ops.empty());
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].file, fill->className());
    }
    // With the default handler drawing goes on.
    EXPECT_NO_THROW(record(*fillWithCode<ZCGFArc>(2), {{0, 0}, {30, 40}}, 9));
}

TEST_F(GradedFillTest, FillsArchiveTheirKindAndCodeAndAreFoundByName)
{
    // A style name that is unknown or absent gives a plain ZCGradedFill that keeps its code and
    // has fill type 0. Fill type depends on class and code together: ZCGFArc with code 8 keeps the
    // 8 but answers 1, as a rectangle fill with code 0 does.
    struct Case {
        const char* archive;
        const char* className;
        int code;
        int fillType;
    } cases[] = {
        {"{gradedStyle = \"rectangle graded style\";}", "ZCGFRectangle", 0, 1},
        {"{gradedStyle = \"rectangle graded style\"; fillCenter = 3;}", "ZCGFRectangle", 3, 9},
        {"{gradedStyle = \"arc graded style\"; fillCenter = 5;}", "ZCGFArc", 5, 18},
        {"{gradedStyle = \"arc graded style\"; fillCenter = 8;}", "ZCGFArc", 8, 1},
        {"{gradedStyle = \"concentric graded style\"; fillCenter = 5;}", "ZCGFConcentric", 5, 19},
        {"{gradedStyle = \"graded style\";}", "ZCGradedFill", 0, 0},
        {"{gradedStyle = \"marbled style\"; fillCenter = 4;}", "ZCGradedFill", 4, 0},
        {"{fillCenter = 4;}", "ZCGradedFill", 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        auto archive = pf::dynamicCast<pf::Dictionary>(pf::propertyListFromText(c.archive));
        pf::Ref<ZCGradedFill> fill = ZCGradedFill::gradedFillWithDictionary(*archive);
        EXPECT_EQ(fill->className(), c.className);
        EXPECT_EQ(fill->fillCenter(), c.code);
        EXPECT_EQ(fill->fillType(), c.fillType);
        pf::Ref<pf::MutableDictionary> written = fill->archiveDictionary();
        // A code of 0 is left out of the archive, and reading without the key gives 0 again.
        EXPECT_EQ(written->objectForKey("fillCenter") != nullptr, c.code != 0);
        EXPECT_NE(written->objectForKey("gradedStyle"), nullptr);
        // Compares the second archive with the first rather than with the text, because a style
        // name is written even where the text had none.
        EXPECT_TRUE(ZCGradedFill::gradedFillWithDictionary(*written)->archiveDictionary()->isEqual(*written));
    }
    pf::Ref<ZCGradedFill> arc = fillWithCode<ZCGFArc>(13);
    pf::Ref<ZCGradedFill> copy = arc->copy();
    EXPECT_EQ(copy->className(), "ZCGFArc");
    EXPECT_EQ(copy->fillCenter(), 13);
    // A copy starts without a delegate and needs one of its own to get colours.
    EXPECT_EQ(copy->delegate(), nullptr);
}

// The colour the fill paints at a fraction of the way from the end colour to the start colour.
pf::BitmapImageRep::Pixel expected(const ZCGradedFillColors& colors, float towardsStart)
{
    // Both colours are converted to calibrated RGB before blending, so CMYK and white fills are
    // expected to blend in RGB too.
    auto rgb = [](pf::Color& c) { return c.usingColorSpace(pf::ColorSpace::CalibratedRGB)->rgba(); };
    pf::Color::RGBA s = rgb(colors.startColor()), e = rgb(colors.endColor());
    auto channel = [&](float from, float to) {
        return static_cast<std::uint8_t>(std::lround(255 * ((1 - towardsStart) * from + towardsStart * to)));
    };
    return {channel(e.red, s.red), channel(e.green, s.green), channel(e.blue, s.blue), 255};
}

void expectNear(pf::BitmapImageRep::Pixel actual, pf::BitmapImageRep::Pixel wanted, const std::string& where)
{
    EXPECT_NEAR(actual.red, wanted.red, 3) << where;
    EXPECT_NEAR(actual.green, wanted.green, 3) << where;
    EXPECT_NEAR(actual.blue, wanted.blue, 3) << where;
}

struct ColourModel {
    const char* name;
    TwoColors colors;
};

const ColourModel colourModels[] = {
    {"calibrated white", {pf::Color::calibratedWhite(1, 1), pf::Color::calibratedWhite(0, 1)}},
    {"device white", {pf::Color::deviceWhite(0.8f, 1), pf::Color::deviceWhite(0.2f, 1)}},
    {"calibrated RGB", {pf::Color::calibratedRGB(1, 0.5f, 0, 1), pf::Color::calibratedRGB(0, 0.2f, 1, 1)}},
    {"device RGB", {pf::Color::deviceRGB(0, 1, 0, 1), pf::Color::deviceRGB(1, 0, 1, 1)}},
    {"device CMYK", {pf::Color::deviceCMYK(1, 0, 0, 0, 1), pf::Color::deviceCMYK(0, 0, 1, 0.2f, 1)}},
};

// Draws a linear fill into (0, 0, 100, 50) and a concentric one into (100, 0, 100, 50), 10 bands
// each, in the current context.
void drawBothFills(const ZCGradedFillColors& colors)
{
    fillWithCode<ZCGFRectangle>(7, colors)->fill({{0, 0}, {100, 50}}, 10);
    pf::ps::gsave();
    // The outer circle is centred at (150, 25) with radius 55.9, half the diagonal, so unclipped
    // it would reach x 94.1 and paint over the column sampled at x 95.
    pf::ps::rectclip(100, 0, 100, 50);
    fillWithCode<ZCGFConcentric>(5, colors)->fill({{100, 0}, {100, 50}}, 10);
    pf::ps::grestore();
}

// Columns: the first tenth has the end colour, the last has nine tenths of the start colour. Rings:
// the centre disc has nine tenths of the start colour, the far corner the end colour.
void expectBothFills(const std::function<pf::BitmapImageRep::Pixel(int, int)>& at,
    const ZCGradedFillColors& colors, const std::string& model)
{
    expectNear(at(5, 25), expected(colors, 0), model + " first column");
    // Strips are 10 wide, so x 55 falls in strip 5, at 5/10.
    expectNear(at(55, 25), expected(colors, 0.5f), model + " middle column");
    expectNear(at(95, 25), expected(colors, 0.9f), model + " last column");
    expectNear(at(150, 25), expected(colors, 0.9f), model + " centre");
    expectNear(at(100, 0), expected(colors, 0), model + " corner");
}

TEST_F(GradedFillTest, FillsPaintTheirBandsIntoABitmapInEveryColourModel)
{
    for (const ColourModel& model : colourModels) {
        BitmapScene scene(200, 50);
        drawBothFills(model.colors);
        expectBothFills([&](int x, int y) { return scene.at(x, y); }, model.colors, model.name);
        // HasFailure() covers the whole test so far, so after one model fails the later ones are
        // saved as well.
        if (HasFailure())
            scene.save(model.name);
    }
}

TEST_F(GradedFillTest, FillsPrintAsPostScriptThatGhostscriptRenders)
{
    ScratchDirectory scratch;
    for (const ColourModel& model : colourModels) {
        SCOPED_TRACE(model.name);
        pf::Ref<pf::CairoContext> document
            = pf::CairoContext::forDocument(pf::DocumentFormat::PostScript, {200, 50});
        {
            // The inner block ends the focus before the document is finished.
            pf::GraphicsContext::Focus focus(*document);
            drawBothFills(model.colors);
        }
        pf::Ref<pf::Data> postscript = document->finishDocument();
        std::string ps = scratch / "fills.ps";
        std::string png = scratch / "fills.png";
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // when Ghostscript opens it.
        std::ofstream(ps, std::ios::binary)
            .write(reinterpret_cast<const char*>(postscript->bytes().data()),
                static_cast<std::streamsize>(postscript->bytes().size()));
        // At 72 dots per inch a point is a pixel, so the page of 200 by 50 points gives an image
        // of 200 by 50 and the sample points hold unchanged.
        std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r72 -dDEVICEWIDTHPOINTS=200 "
                              "-dDEVICEHEIGHTPOINTS=50 -dFIXEDMEDIA -sOutputFile="
            + png + " " + ps;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(png, std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        std::vector<std::uint8_t> bytes(
            (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<pf::Ref<pf::BitmapImageRep>> pages = pf::BitmapImageRep::fromData(*pf::Data::make(bytes));
        ASSERT_EQ(pages.size(), 1u);
        pf::BitmapImageRep& page = *pages[0];
        ASSERT_EQ(page.pixelsWide(), 200);
        // Image rows count from the top and the drawing's y from the bottom: in a page 50 high, y
        // 0 is row 49.
        expectBothFills([&](int x, int y) { return page.pixelAt(x, page.pixelsHigh() - 1 - y); },
            model.colors, model.name);
        if (HasFailure())
            page.writePNG(std::string(testing::TempDir()) + "fills-" + model.name + ".png");
    }
}

} // namespace
