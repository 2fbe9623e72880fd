#include "ModelFixtures.h"

#include <ZeltDraw/ZCImage.h>
#include <pf/Archiver.h>
#include <pf/CairoContext.h>
#include <pf/Data.h>
#include <pf/Log.h>
#include <pf/PS.h>
#include <pf/Pasteboard.h>
#include <pf/RecordingContext.h>
#include <testsupport/DrawingFixture.h>

namespace {

// A graphic whose picture is its own drawing: a black square, counted.
class Painter final : public ZCGraphic, public ZCImageSource {
public:
    PF_CLASS();
    // The counter goes up before painting, so it tells real drawings from draws answered by a
    // cache.
    void drawInRect(const pf::Rect& r) override
    {
        ++drawings;
        pf::ps::setgray(0);
        pf::ps::rectfill(r);
    }
    int drawings{0};
};

PF_DEFINE_NAMED_CLASS(Painter, "ImageTestPainter", ZCGraphic);

pf::Ref<pf::Image> solid(pf::Size size, float red, float green, float blue)
{
    // The colour is painted between lockFocus and unlockFocus, so it lands in the new image and
    // not in whatever context had the focus before.
    pf::Ref<pf::Image> image = pf::Image::make(size);
    image->lockFocus();
    pf::ps::setrgbcolor(red, green, blue);
    pf::ps::rectfill({{0, 0}, size});
    image->unlockFocus();
    return image;
}

class ImageTest : public ModelTest {
protected:
    ImageTest()
    {
        // The members declared below are already initialised when this body runs, so the view and
        // the inspector can be joined here.
        view->viewDelegate = inspector;
        canvas->setCurrentDisplayView(view.get());
    }

    // Draws the graphic's image on a screen bitmap with the zoom as the scale.
    void drawAt(ZCImage& image, ZCGraphic& g, float zoom)
    {
        // Each call draws on a fresh bitmap, so what carries over from one call to the next is
        // held by the image itself. At zoom 5 a 40 point graphic is wider than the 64 pixels; the
        // tests look at counts and sizes here, not at pixels.
        BitmapScene scene(64, 64, true);
        pf::ps::scale(zoom, zoom);
        image.drawForGraphic(g);
    }

    pf::Ref<StandInView> view = StandInView::showing(*canvas);
    pf::Ref<InspectorDelegate> inspector = pf::make<InspectorDelegate>();
};

TEST_F(ImageTest, AnImageIsMadeFromAUsablePictureOrDrawnByItsDelegate)
{
    // A null picture is not a failure: it gives an image of size 1 by 1 that is drawn by its
    // delegate. A picture without width, below, is refused instead.
    pf::Ref<ZCImage> drawn = ZCImage::imageWithImage(nullptr);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->originalSize(), (pf::Size{1, 1}));
    EXPECT_TRUE(drawn->useDelegateAsSource());

    EXPECT_FALSE(ZCImage::imageWithImage(pf::Image::make({0, 20}).get()));
    pf::LogCapture log;
    EXPECT_FALSE(ZCImage::imageWithData(*pf::Data::withString("not a picture")));

    pf::Ref<pf::Image> source = solid({100, 100}, 1, 0, 0);
    pf::Ref<ZCImage> own = ZCImage::imageWithImage(source.get());
    EXPECT_EQ(own->originalSize(), (pf::Size{100, 100}));
    EXPECT_FALSE(own->useDelegateAsSource());
    // The given picture itself becomes the large cache, without a copy, while the small cache is a
    // separate image.
    EXPECT_EQ(own->cache(), source.get());
    EXPECT_TRUE(own->smallCache() && own->smallCache() != source.get());
    EXPECT_TRUE(own->needSaved());
}

TEST_F(ImageTest, PicturesArePastedAndReplacedFromThePasteboard)
{
    pf::Ref<pf::Pasteboard> empty = pf::Pasteboard::withUniqueName();
    EXPECT_FALSE(ZCImage::imageWithPasteboard(*empty));

    pf::Ref<pf::Pasteboard> pasteboard = pf::Pasteboard::withUniqueName();
    // The type is declared first and the data is then stored under that same type.
    pasteboard->declareTypes({std::string(pf::TIFFPboardType)}, nullptr);
    ASSERT_TRUE(pasteboard->setData(*solid({20, 10}, 0, 0, 1)->TIFFRepresentation(), pf::TIFFPboardType));
    pf::Ref<ZCImage> image = ZCImage::imageWithPasteboard(*pasteboard);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->originalSize(), (pf::Size{20, 10}));
    // The refused call comes first, so the successful one after it also shows that a refusal
    // leaves the image usable.
    EXPECT_FALSE(image->reinitFromPasteboard(*empty, *view));
    EXPECT_TRUE(image->reinitFromPasteboard(*pasteboard, *view));
}

TEST_F(ImageTest, TheDelegatesDrawingIsCachedPerDisplaySize)
{
    pf::Ref<Painter> g = graphic<Painter>(pf::makeRect(0, 0, 40, 40));
    pf::Ref<ZCImage> image = ZCImage::imageWithImage(nullptr);
    image->setDelegate(g.get());
    // The drawing counts are running totals over all steps, and the size is that of the large
    // cache after the step. At zoom 0.2 the 40 point graphic needs 8 pixels and at zoom 5 it needs
    // 200.
    struct Step {
        float zoom;
        int drawings;
        pf::Size large;
    } steps[] = {
        {1, 1, {40, 40}}, {0.2f, 2, {40, 40}}, // the small image, 8 pixels wide
        {1, 2, {40, 40}}, // the large one again, as it was
        {0.2f, 2, {40, 40}}, {5, 3, {200, 200}}, // far in: the images trade places
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.zoom);
        drawAt(*image, *g, s.zoom);
        EXPECT_EQ(g->drawings, s.drawings);
        EXPECT_EQ(image->size(), s.large);
    }
    // The 40 by 40 image that was the large one until zoom 5 now serves as the small one.
    EXPECT_EQ(image->smallCache()->size(), (pf::Size{40, 40}));
    // The zoom stays at 5, so without this call the cached image would be used again and the count
    // would stay at 3.
    image->dirtyCache();
    drawAt(*image, *g, 5);
    EXPECT_EQ(g->drawings, 4);
}

TEST_F(ImageTest, ANewPictureKeepsTheScaleTheOldOneWasShownAt)
{
    pf::Ref<ZCGraphic> g = graphic(pf::makeRect(0, 0, 200, 200));
    pf::Ref<ZCImage> image = ZCImage::imageWithImage(solid({100, 100}, 1, 0, 0).get());
    {
        // The picture has to be drawn once before it is replaced, as this sets the scale to keep:
        // 100 points shown at 200 make 2, so the new 50 by 80 picture is shown at 100 by 160.
        BitmapScene scene(220, 220, true);
        image->drawForGraphic(*g);
    }
    ASSERT_EQ(image->size(), (pf::Size{200, 200}));
    EXPECT_TRUE(image->reinitFromImage(solid({50, 80}, 0, 0, 1).get(), *view));
    EXPECT_EQ(image->size(), (pf::Size{100, 160}));
    EXPECT_EQ(image->originalSize(), (pf::Size{50, 80}));
    EXPECT_EQ(inspector->updates.size(), 1u);

    // Each refused replacement must leave this same cache object and the shown size in place.
    pf::Image* kept = image->cache();
    struct Case {
        const char* why;
        pf::Ref<pf::Image> picture;
        float zoom;
    } refused[] = {
        {"no picture", nullptr, 1},
        {"no width", pf::Image::make({0, 20}), 1},
        {"zoom 0", solid({10, 10}, 0, 0, 0), 0},
    };
    for (const Case& c : refused) {
        // The first two cases keep zoom 1, so the picture alone is at fault; the last has a good
        // picture and fails on the zoom.
        view->zoomFactor = c.zoom;
        EXPECT_FALSE(image->reinitFromImage(c.picture.get(), *view)) << c.why;
        EXPECT_EQ(image->cache(), kept) << c.why;
        EXPECT_EQ(image->size(), (pf::Size{100, 160})) << c.why;
    }
    // With the zoom usable again, the refusal below comes from the image, whose original size is
    // zero and gives no scale to keep.
    view->zoomFactor = 1;

    pf::Ref<ZCImage> read = ZGObject::fromDictionary<ZCImage>(nilDictionary());
    EXPECT_FALSE(read->reinitFromImage(solid({10, 10}, 0, 0, 0).get(), *view));
    EXPECT_EQ(read->originalSize(), pf::ZeroSize);
    // The count is still the one from the successful replacement, so refused ones tell the
    // inspector nothing.
    EXPECT_EQ(inspector->updates.size(), 1u);
}

TEST_F(ImageTest, OwnPicturesCompositeOnTheScreenAndPrintUpright)
{
    // The graphic covers y from 10 to 20, so the pixel at y 15 is red and the one at y 25 keeps
    // the white ground.
    pf::Ref<ZCGraphic> g = graphic(pf::makeRect(10, 10, 20, 10));
    pf::Ref<ZCImage> image = ZCImage::imageWithImage(solid({20, 10}, 1, 0, 0).get());
    {
        BitmapScene scene(40, 40, true);
        image->drawForGraphic(*g);
        EXPECT_EQ(scene.at(15, 15), (pf::BitmapImageRep::Pixel{255, 0, 0, 255}));
        EXPECT_EQ(scene.at(15, 25), (pf::BitmapImageRep::Pixel{255, 255, 255, 255}));
    }
    pf::Ref<pf::RecordingContext> printer = pf::RecordingContext::make(pf::Destination::Printer);
    {
        pf::GraphicsContext::Focus focus(*printer);
        image->drawForGraphic(*g);
    }
    std::vector<std::string> names = printer->operatorNames();
    EXPECT_EQ(names, (std::vector<std::string>{"gsave", "scale", "drawimage", "grestore"}));
    // Operation 2 is the drawimage, after gsave and scale. Its y is the negated far edge of the
    // graphic, -(10 + 10) = -20, so under a scale that flips y the picture covers 10 to 20 again.
    EXPECT_EQ(printer->operations()[2].operands, (std::vector<double>{10, -20, 20, 10}));
}

TEST_F(ImageTest, TurnedGraphicsDrawThroughAnOffscreenRenderingOfTheirFrame)
{
    pf::Ref<Painter> g = graphic<Painter>(pf::makeRect(0, 0, 40, 20));
    pf::Ref<ZCImage> image = ZCImage::imageWithImage(nullptr);
    image->setDelegate(g.get());
    g->setRotationAngle(90);
    drawAt(*image, *g, 1);
    ASSERT_NE(image->transformCache(), nullptr);
    EXPECT_EQ(image->transformCache()->bitmap()->size(), g->frameBounds().size);
    EXPECT_EQ(g->drawings, 1);
    // Nothing has changed since the last draw, so the offscreen rendering is reused and the count
    // stays at 1.
    drawAt(*image, *g, 1);
    EXPECT_EQ(g->drawings, 1);
    // The offscreen rendering is dropped by the next draw at angle 0.
    g->setRotationAngle(0);
    drawAt(*image, *g, 1);
    EXPECT_EQ(image->transformCache(), nullptr);
}

TEST_F(ImageTest, TheArchiveKeepsTheOriginalSizeInWholePoints)
{
    pf::Ref<ZCImage> image = ZCImage::imageWithImage(nullptr);
    // The half point is cut off when archived: 480.5 is written as 480 and reads back as 480.
    image->setOriginalSize({640, 480.5f});
    pf::Ref<pf::MutableDictionary> archive = image->archiveDictionary();
    EXPECT_EQ(archive->description(), "{\n    height = 480;\n    width = 640;\n}");
    EXPECT_EQ(ZGObject::fromDictionary<ZCImage>(*archive)->originalSize(), (pf::Size{640, 480}));

    pf::Ref<ZCImage> own = ZCImage::imageWithImage(solid({20, 10}, 0, 1, 0).get());
    // This goes through a full object archive, so the picture comes back along with its size.
    auto back = pf::dynamicCast<ZCImage>(pf::unarchiveObjectWithData(*pf::archivedDataWithRootObject(*own)));
    ASSERT_TRUE(back && back->cache());
    EXPECT_EQ(back->originalSize(), (pf::Size{20, 10}));
    EXPECT_EQ(back->cache()->size(), (pf::Size{20, 10}));
}

} // namespace
