/*
 * Sends styles and graphics through the archiver and back and checks that class and values
 * survive. A table of cases builds one object each; the loop at the end archives it, reads it back
 * and turns both objects into text with the same lambda, so a difference shows as two unlike
 * strings. A value is covered only if that text contains it: whoever adds an archived property has
 * to set it in a case and also print it.
 */
#include "LineFixtures.h"

#include <ZeltDraw/SHShape.h>
#include <ZeltDraw/ZCGradedFill.h>
#include <ZeltDraw/ZCGradedSymbolGraphic.h>
#include <ZeltDraw/ZCLabeledLineGraphic.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <ZeltDraw/ZCTextGraphic.h>
#include <ZeltDraw/ZCTextThing.h>
#include <functional>
#include <pf/Archiver.h>
#include <pf/Color.h>
#include <pf/Data.h>
#include <sstream>

namespace {

class CoderTest : public LineTest {
protected:
    // Creates the shapes before a graphic is built or read back; the comparison identifies a shape
    // by its name.
    CoderTest() { SHShapeManager::instance().instantiateAllKnownShapes(); }
};

// Has to stand before styleValues: pf::Color lives in another namespace, so argument-dependent
// lookup would not find this operator. The brackets keep neighbouring descriptions apart.
std::ostream& operator<<(std::ostream& out, const pf::Color& c)
{
    return out << '[' << c.description() << ']';
}

// Takes the base style and adds the parts of the symbol and graded styles by dynamic_cast, so one
// function serves styles archived directly and styles owned by a graphic.
void styleValues(std::ostream& out, const ZCGraphicStyle& s)
{
    out << "width " << s.lineWidth() << " type " << s.lineType() << " filled " << s.isFilled() << " shadowed "
        << s.isShadowed() << " vector " << s.shadowVector().x << ',' << s.shadowVector().y << " frame "
        << s.frameColor() << " fill " << s.fillColor() << " shadow " << s.shadowColor();
    if (auto* symbol = dynamic_cast<const ZCSymbolStyle*>(&s))
        out << " framed " << symbol->isFramed();
    if (auto* graded = dynamic_cast<const ZCGradedSymbolStyle*>(&s)) {
        ZCGradedFill* fill = graded->fill();
        out << " gradient " << (fill ? fill->fillName() : "none") << " centre " << graded->fillCenter()
            << " end " << graded->endFillColor();
    }
}

// The three colours differ in colour space as well as in value, and the shadow vector has unequal
// parts of opposite sign, so a swapped or converted value changes the text.
void styleWithEveryValueSet(ZCGraphicStyle& s)
{
    s.setLineWidth(2.5f);
    s.setLineType(3);
    s.setFilled(true);
    s.setShadowed(true);
    s.setShadowVector({-2, 6});
    s.setFrameColor(*pf::Color::calibratedRGB(0.25f, 0.5f, 0.75f, 1));
    s.setFillColor(*pf::Color::deviceCMYK(0.1f, 0.2f, 0.3f, 0.4f, 0.5f));
    s.setShadowColor(*pf::Color::calibratedWhite(0.5f, 0.75f));
}

TEST_F(CoderTest, StylesAndGraphicsComeBackFromTheCoderWithTheirValues)
{
    struct Case {
        const char* name;
        std::function<pf::Ref<pf::Object>()> make;
    };
    // The pointer argument only carries the type: callers pass a null pointer cast to T*, and it
    // is not read.
    auto symbolOf = [&]<class T>(T*) {
        pf::Ref<T> g = ZCGraphic::graphicWithCanvas<T>(canvas.get());
        g->setBounds(pf::makeRect(10, 20, 80, 40));
        g->setShape(SHCircle::instance());
        styleWithEveryValueSet(g->graphicStyle());
        g->graphicStyle().setFramed(false);
        return g;
    };
    const std::vector<Case> cases = {
        {"graphic style",
            [] {
                pf::Ref<ZCGraphicStyle> s = pf::make<ZCGraphicStyle>();
                styleWithEveryValueSet(*s);
                return pf::Ref<pf::Object>(s);
            }},
        {"symbol graphic",
            [&] { return pf::Ref<pf::Object>(symbolOf(static_cast<ZCSymbolGraphic*>(nullptr))); }},
        {"text graphic",
            [&] {
                pf::Ref<ZCTextGraphic> g = symbolOf(static_cast<ZCTextGraphic*>(nullptr));
                g->setString("words");
                return pf::Ref<pf::Object>(g);
            }},
        {"graded symbol",
            [&] {
                pf::Ref<ZCGradedSymbolGraphic> g = symbolOf(static_cast<ZCGradedSymbolGraphic*>(nullptr));
                g->gradedStyle().setNewFillType(10);
                g->gradedStyle().setEndFillColor(*pf::Color::deviceRGB(1, 0, 0.5f, 1));
                return pf::Ref<pf::Object>(g);
            }},
        {"graded symbol without a gradient",
            [&] {
                return pf::Ref<pf::Object>(ZCGraphic::graphicWithCanvas<ZCGradedSymbolGraphic>(canvas.get()));
            }},
        {"line without a label",
            [&] {
                pf::Ref<ZCLabeledLineGraphic> line
                    = ZCGraphic::graphicWithCanvas<ZCLabeledLineGraphic>(canvas.get());
                line->addCorner(*vertexAt({0, 0}));
                line->addCorner(*vertexAt({10, 10}));
                return pf::Ref<pf::Object>(line);
            }},
        {"labelled line",
            [&] {
                pf::Ref<ZCLabeledLineGraphic> line
                    = ZCGraphic::graphicWithCanvas<ZCLabeledLineGraphic>(canvas.get());
                for (pf::Point p : {pf::Point{0, 0}, pf::Point{100, 0}, pf::Point{100, 50}})
                    line->addCorner(*vertexAt(p));
                canvas->addGraphic(*line);
                styleWithEveryValueSet(line->graphicStyle());
                line->setHeadType(ZCLineEndType::Arrow);
                line->setTailType(ZCLineEndType::TwoArrows);
                line->setLabel("label");
                line->setLabelPosition(1.5f);
                line->setLabelOffset(-4);
                line->update();
                return pf::Ref<pf::Object>(line);
            }},
    };
    // The casts are tried independently, not as else-branches, so an object adds a section for
    // each of these classes it belongs to; a labelled line gives its bounds and then its line
    // values.
    auto values = [](const pf::Object& object) {
        std::ostringstream out;
        if (auto* style = dynamic_cast<const ZCGraphicStyle*>(&object))
            styleValues(out, *style);
        if (auto* g = dynamic_cast<const ZCGraphic*>(&object)) {
            pf::Rect b = g->bounds();
            out << "bounds " << b.origin.x << ',' << b.origin.y << ',' << b.size.width << ','
                << b.size.height;
        }
        if (auto* symbol = dynamic_cast<const ZCSymbolGraphic*>(&object)) {
            out << " shape " << symbol->shape().shapeName() << ' ';
            styleValues(out, symbol->graphicStyle());
        }
        // An address would differ between the two objects, so the back pointer is printed as
        // whether it leads to the object itself. A restored text still pointing at the original
        // graphic would print 0 where the original prints 1.
        if (auto* g = dynamic_cast<const ZCTextGraphic*>(&object))
            out << " text " << g->text().stringValue() << " placement " << g->text().textPlacement()
                << " own " << (g->text().delegate() == g);
        if (auto* line = dynamic_cast<const ZCLabeledLineGraphic*>(&object)) {
            out << " corners";
            for (const pf::Ref<ZCVertex>& corner : line->corners())
                out << ' ' << corner->point().x << ',' << corner->point().y
                    << (corner->line() == line ? "" : " stray");
            out << " ends " << line->headType() << ',' << line->tailType() << ' ';
            styleValues(out, line->graphicStyle());
            out << " labeled " << line->labeled() << " position " << line->labelPosition() << " offset "
                << line->labelOffset() << " label "
                << (line->labelText() ? line->labelText()->stringValue() : "none") << " own "
                << (line->labelText() && line->labelText()->delegate() == line);
        }
        return out.str();
    };
    for (const Case& each : cases) {
        pf::Ref<pf::Object> original = each.make();
        pf::Ref<pf::Object> back = pf::unarchiveObjectWithData(*pf::archivedDataWithRootObject(*original));
        // Guards the dereferences below, and ends the test at the first case that does not come
        // back.
        ASSERT_TRUE(back) << each.name;
        EXPECT_EQ(&back->objectClass(), &original->objectClass()) << each.name;
        // Numbers go through a stream with default precision, which keeps six significant digits;
        // a smaller loss would not be noticed here.
        EXPECT_EQ(values(*back), values(*original)) << each.name;
    }
}

} // namespace
