/*
 * Draws small pictures, sends them through TIFF, PNG, EPS and files, and reads single pixels back
 * to check the result. Pictures are drawn between lockFocus and unlockFocus or through a scoped
 * Focus, then composited into a BitmapScene whose pixels are compared with hand-computed
 * positions. Refused input must give a null image and a log line, which LogCapture collects. The
 * test of named images changes the main bundle and the table of names, both shared by the process,
 * and puts them back before it ends.
 */
#include <gtest/gtest.h>
#include <pf/Bundle.h>
#include <pf/Data.h>
#include <pf/Exception.h>
#include <pf/FileManager.h>
#include <pf/Image.h>
#include <pf/Log.h>
#include <testsupport/DrawingFixture.h>
#include <testsupport/NamedPipe.h>
#include <testsupport/ScratchDirectory.h>

namespace {

using pf::BitmapImageRep;
using pf::CompositingOperation;
using pf::Image;
using Pixel = BitmapImageRep::Pixel;
namespace ps = pf::ps;

// A 3 by 2 bitmap with four kinds of pixel: opaque, half transparent and clear.
pf::Ref<BitmapImageRep> sampleBitmap()
{
    auto bitmap = BitmapImageRep::make(3, 2, true);
    // Set up this way, y 0 of the drawing lands in pixel row 0, so the red square is read back at
    // pixelAt(0, 0).
    auto context = pf::CairoContext::forBitmap(*bitmap, true);
    // The ps calls draw into whichever context has the focus, and this one holds it until the
    // function returns.
    pf::GraphicsContext::Focus focus(*context);
    ps::setrgbcolor(1, 0, 0);
    ps::rectfill(0, 0, 1, 1);
    ps::setrgbcolor(0, 0, 1);
    // Half of 255 is 127.5, stored as alpha 128, which the TIFF test checks.
    ps::setalpha(0.5f);
    ps::rectfill(1, 0, 1, 1);
    ps::setgray(pf::gray::LightGray);
    ps::setalpha(1);
    // Fills two of the three columns; the third is never drawn on in either row and stays clear.
    ps::rectfill(0, 1, 2, 1);
    return bitmap;
}

TEST(Image, TIFFRoundTripKeepsSizeAndPixels)
{
    auto original = sampleBitmap();
    auto tiff = original->TIFFRepresentation();
    ASSERT_TRUE(tiff);
    auto image = Image::fromData(*tiff);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (pf::Size{3, 2}));
    ASSERT_EQ(image->representations().size(), 1u);
    auto* read = dynamic_cast<BitmapImageRep*>(image->representations().front().get());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->hasAlpha());
    EXPECT_EQ(read->bitsPerPixel(), 32);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Names the pixel in a failure message: 12 means x 2, y 1.
            SCOPED_TRACE(x + 10 * y);
            EXPECT_EQ(read->pixelAt(x, y), original->pixelAt(x, y));
        }
    }
    EXPECT_EQ(read->pixelAt(1, 0).alpha, 128);
    // A clear pixel must come back with its colours at zero too, not only its alpha.
    EXPECT_EQ(read->pixelAt(2, 0), (Pixel{0, 0, 0, 0}));
}

TEST(Image, TIFFWithSeveralPicturesAndAResolution)
{
    auto small = sampleBitmap();
    auto fine = BitmapImageRep::make(6, 4, false);
    // Six pixels across three points is two per point, and at 72 points to the inch that makes the
    // 144 checked below.
    fine->setSize({3, 2});
    auto image = Image::fromData(*BitmapImageRep::TIFFRepresentation({small, fine}));
    ASSERT_TRUE(image);
    ASSERT_EQ(image->representations().size(), 2u);
    auto& second = *image->representations()[1];
    EXPECT_EQ(second.size(), (pf::Size{3, 2})) << "144 pixels to the inch";
    EXPECT_EQ(second.pixelsWide(), 6);
    EXPECT_FALSE(second.hasAlpha());
    // The second has 24 pixels against 6, though both measure 3 by 2 points.
    EXPECT_EQ(image->bestRepresentation(), &second) << "the bitmap with the most pixels";
}

TEST(Image, PNGReadsWithItsOwnDepth)
{
    auto png = sampleBitmap()->PNGRepresentation();
    auto image = Image::fromData(*png);
    ASSERT_TRUE(image);
    auto* read = dynamic_cast<BitmapImageRep*>(image->bestRepresentation());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->pixelAt(0, 0), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(read->samplesPerPixel(), 4);
}

TEST(Image, UnreadableDataAnswersNoImageAndLogs)
{
    auto tiff = sampleBitmap()->TIFFRepresentation();
    std::string truncated(tiff->view().substr(0, 40));
    std::string corrupt(tiff->view());
    corrupt.replace(4, 4, "\xff\xff\xff\x7f"); // the first directory lies past the end
    // In order: nothing at all, plain text, a PNG signature with no picture after it, a TIFF cut
    // to 40 bytes, the damaged TIFF, and an EPS header with no bounding box.
    const std::string inputs[]
        = {"", "hello", "\x89PNG\r\n\x1a\n", truncated, corrupt, "%!PS-Adobe-3.0 EPSF-3.0\n"};
    for (auto& input : inputs) {
        SCOPED_TRACE(input.size());
        // A fresh capture for each input, so a line logged for an earlier one cannot satisfy the
        // check.
        pf::LogCapture log;
        EXPECT_EQ(Image::fromData(*pf::Data::withString(input)), nullptr);
        EXPECT_FALSE(log.lines().empty());
    }
    pf::LogCapture log;
    EXPECT_EQ(Image::fromFile("/no/such/picture.tiff"), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
}

// Only a regular file, or a link to one, is read as a picture: a named pipe or a folder under a
// picture's name is no image, said in the log, and the pipe is never waited on.
TEST(Image, WhatIsNoRegularFileIsNoImageAndIsNeverWaitedOn)
{
    ScratchDirectory scratch;
    NamedPipe pipe(scratch / "pipe.png");
    ASSERT_TRUE(pipe.made());
    // The link leads to the pipe, so the kind of file must be judged after following the link.
    ASSERT_TRUE(pf::FileManager::createSymbolicLink(scratch / "link.png", scratch / "pipe.png"));
    ASSERT_TRUE(pf::FileManager::createDirectory(scratch / "folder.png"));
    ASSERT_TRUE(
        pf::FileManager::createFile(scratch / "picture.png", sampleBitmap()->PNGRepresentation()->view()));
    ASSERT_TRUE(pf::FileManager::createSymbolicLink(scratch / "picture link.png", scratch / "picture.png"));
    for (const char* name : {"pipe.png", "link.png", "folder.png"}) {
        SCOPED_TRACE(name);
        pf::LogCapture log;
        EXPECT_EQ(Image::fromFile(scratch / name), nullptr);
        // The slash binds tighter than the plus, so the path is joined first and then placed in
        // the message. Comparing the whole list also proves that just one line was logged.
        EXPECT_EQ(log.lines(), std::vector<std::string>{"Cannot read an image from " + scratch / name + "."});
    }
    // Asked only after the loop, so it covers the attempt through the link as well as the direct
    // one.
    EXPECT_FALSE(pipe.waitedOn());
    auto linked = Image::fromFile(scratch / "picture link.png");
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->size(), (pf::Size{3, 2}));
}

TEST(Image, DrawingIntoAFlippedImage)
{
    auto image = Image::make({20, 10});
    image->setFlipped(true);
    image->lockFocus();
    ps::rectfill(0, 0, 20, 3); // the top three rows, y growing downward
    image->unlockFocus();
    // unlockFocus must restore what was current before, here no context at all.
    EXPECT_EQ(pf::GraphicsContext::current(), nullptr);

    BitmapScene scene(30, 30);
    image->compositeToPoint({5, 5}, CompositingOperation::SourceOver);
    // The image covers y 5 to 15 of the scene, so its top three rows are y 12 to 15: y 14 is black
    // and y 6 is still white.
    EXPECT_EQ(scene.grayAt(6, 14), 0) << "top row, upright on the screen";
    EXPECT_EQ(scene.grayAt(6, 6), 255);
    EXPECT_EQ(image->representations().size(), 1u) << "the drawing is the picture";
    // An image made without a size has nothing to draw on, so focusing it raises.
    EXPECT_THROW(Image::make()->lockFocus(), pf::Exception);
}

TEST(Image, ResizingScalesTheDrawingWhenAsked)
{
    for (bool scales : {true, false}) {
        SCOPED_TRACE(scales);
        auto image = Image::make({10, 10});
        image->setScalesWhenResized(scales);
        image->lockFocus();
        ps::rectfill(0, 0, 5, 10); // the left half
        image->unlockFocus();
        // The black area was 5 by 10. Scaled, it becomes 10 by 20; unscaled, it keeps its size in
        // the lower left corner. So (8, 2) and (2, 15) are covered only when scaling, (2, 2) in
        // both cases and (15, 2) in neither.
        image->setSize({20, 20});

        BitmapScene scene(20, 20);
        // Copy replaces the scene's pixels, clear ones included, so the alpha read below is the
        // image's own and not the scene's background.
        image->compositeToPoint({0, 0}, CompositingOperation::Copy);
        EXPECT_EQ(scene.at(2, 2), (Pixel{0, 0, 0, 255}));
        EXPECT_EQ(scene.at(8, 2).alpha, scales ? 255 : 0);
        EXPECT_EQ(scene.at(2, 15).alpha, scales ? 255 : 0) << "the old picture keeps its lower left corner";
        EXPECT_EQ(scene.at(15, 2).alpha, 0);
    }
}

TEST(Image, CopiesDrawOnTheirOwn)
{
    auto image = Image::make({4, 4});
    image->lockFocus();
    ps::rectfill(0, 0, 4, 4);
    image->unlockFocus();
    auto copy = image->copy();
    copy->lockFocus();
    // The fill replaces pixels instead of blending with them, so filling at alpha 0 wipes the copy
    // clear. Had the two images shared a bitmap, the original would be wiped as well.
    ps::setalpha(0);
    ps::rectfill(0, 0, 4, 4);
    copy->unlockFocus();

    auto* original = dynamic_cast<BitmapImageRep*>(image->bestRepresentation());
    EXPECT_EQ(original->pixelAt(1, 1).alpha, 255);
    EXPECT_EQ(dynamic_cast<BitmapImageRep*>(copy->bestRepresentation())->pixelAt(1, 1).alpha, 0);
}

TEST(Image, DissolvesAndCompositesPartsOfItself)
{
    auto image = Image::make({10, 10});
    image->lockFocus();
    ps::rectfill(0, 0, 10, 10);
    image->unlockFocus();

    BitmapScene scene(30, 10);
    image->dissolveToPoint({0, 0}, 0.5f);
    // Only the lower left 5 by 5 part is drawn, covering x 20 to 25 and y 0 to 5. The points at x
    // 26 and y 6 lie just outside and stay white.
    image->compositeToPoint({20, 0}, pf::makeRect(0, 0, 5, 5), CompositingOperation::SourceOver);
    // Black at half strength over white falls between 127 and 128, so either rounding passes.
    EXPECT_NEAR(scene.grayAt(5, 5), 128, 1);
    EXPECT_EQ(scene.grayAt(22, 2), 0);
    EXPECT_EQ(scene.grayAt(26, 2), 255);
    EXPECT_EQ(scene.grayAt(22, 6), 255);
}

TEST(Image, EPSIsDrawnThroughGhostscriptAtTheSizeNeeded)
{
    // The left half of a 50 by 30 box that does not start at the origin.
    std::string eps = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 100 100 150 130\n%%EndComments\n"
                      "0 setgray 100 100 25 30 rectfill\nshowpage\n%%EOF\n";
    auto image = Image::fromData(*pf::Data::withString(eps));
    ASSERT_TRUE(image);
    // The size is the bounding box's extent, 150 - 100 by 130 - 100, wherever its origin lies.
    EXPECT_EQ(image->size(), (pf::Size{50, 30}));
    auto* rep = dynamic_cast<pf::EPSImageRep*>(image->bestRepresentation());
    ASSERT_TRUE(rep);
    EXPECT_EQ(rep->EPSRepresentation().view(), eps);

    BitmapScene scene(120, 80);
    image->compositeToPoint({10, 10}, CompositingOperation::Copy);
    // The box's corner (100, 100) must land on (10, 10), which puts the black half at x 10 to 35
    // and y 10 to 40.
    EXPECT_EQ(scene.grayAt(12, 12), 0);
    EXPECT_EQ(scene.grayAt(33, 37), 0);
    EXPECT_EQ(scene.grayAt(37, 12), 255);
    // Drawn into twice its size, it is drawn again at that size, not stretched.
    ps::setgray(pf::gray::White);
    // Clears the first drawing, so the checks below see only the second one.
    ps::rectfill(0, 0, 120, 80);
    EXPECT_TRUE(image->drawRepresentation(*rep, pf::makeRect(10, 10, 100, 60)));
    scene.save("eps");
    // At twice the size the black half spans x 10 to 60 and y 10 to 70. The points at x 58 and x
    // 62 lie close to its edge on either side, where a stretched picture would be likeliest to
    // blur.
    EXPECT_EQ(scene.grayAt(58, 68), 0);
    EXPECT_EQ(scene.grayAt(62, 12), 255);
}

TEST(Image, NamedImagesAreRegisteredOrFoundInTheMainBundle)
{
    ScratchDirectory scratch;
    pf::FileManager::createDirectory(scratch / "Host.app");
    pf::FileManager::createDirectory(scratch / "Host.app/Resources");
    pf::FileManager::createFile(
        scratch / "Host.app/Resources/Banner.png", sampleBitmap()->PNGRepresentation()->view());
    // The main bundle is shared by the whole process, so the old one is remembered here and set
    // again at the end.
    auto& previous = pf::Bundle::main();
    pf::Bundle::setMain(*pf::Bundle::withPath(scratch / "Host.app"));

    auto banner = Image::named("Banner");
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->name(), "Banner");
    // A second lookup answers the same object, not another one read from the file.
    EXPECT_EQ(Image::named("Banner"), banner);
    EXPECT_EQ(Image::named("Missing"), nullptr);

    auto other = Image::make({1, 1});
    EXPECT_FALSE(other->setName("Banner")) << "the name is taken";
    // An empty name gives the old one up, which frees it for another image.
    EXPECT_TRUE(banner->setName(""));
    EXPECT_TRUE(other->setName("Banner"));
    EXPECT_EQ(Image::named("Banner"), other);
    // Releases the name, so a later lookup in this process does not find this image.
    other->setName("");
    pf::Bundle::setMain(previous);
}

TEST(Image, BitmapsCopiedFromAContext)
{
    BitmapScene scene(20, 20);
    ps::rectfill(0, 0, 10, 20);
    // The copy starts at x 5 of the scene, where black ends at x 10: its column 0 is black, and
    // its column 9, scene x 14, is white.
    auto copy = BitmapImageRep::fromContext(*scene.context, pf::makeRect(5, 5, 10, 10));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->pixelsWide(), 10);
    EXPECT_EQ(copy->pixelAt(0, 0).red, 0);
    EXPECT_EQ(copy->pixelAt(9, 9).red, 255);

    auto image = Image::make({10, 10});
    image->addRepresentation(*copy);
    auto tiff = image->TIFFRepresentation();
    ASSERT_TRUE(tiff);
    EXPECT_EQ(Image::fromData(*tiff)->size(), (pf::Size{10, 10}));
}

} // namespace
