#pragma once

#include <gtest/gtest.h>
#include <pf/CairoContext.h>
#include <pf/ImageRep.h>
#include <pf/PS.h>
#include <string>

// A white bitmap that is the current context for one test. Pixels are read in the context's own
// coordinates (y upward from the bottom row), so a test names the points it drew at.
class BitmapScene {
public:
    BitmapScene(int width, int height, bool flipped = false)
        : bitmap(pf::BitmapImageRep::make(width, height, true))
        , context(pf::CairoContext::forBitmap(*bitmap, flipped))
        , m_flipped(flipped)
    {
        pf::GraphicsContext::pushCurrent(*context);
        pf::ps::setgray(pf::gray::White);
        pf::ps::rectfill(0, 0, static_cast<float>(width), static_cast<float>(height));
        pf::ps::setgray(pf::gray::Black);
    }
    ~BitmapScene() { pf::GraphicsContext::popCurrent(); }
    BitmapScene(const BitmapScene&) = delete;
    BitmapScene& operator=(const BitmapScene&) = delete;

    // The pixel whose lower left corner is (x, y).
    pf::BitmapImageRep::Pixel at(int x, int y) const
    {
        return bitmap->pixelAt(x, m_flipped ? y : bitmap->pixelsHigh() - 1 - y);
    }
    int grayAt(int x, int y) const { return at(x, y).red; }

    // Keeps the picture where a person can look at it after a failure.
    void save(const std::string& name) const
    {
        auto* info = testing::UnitTest::GetInstance()->current_test_info();
        bitmap->writePNG(std::string(testing::TempDir()) + info->name() + "-" + name + ".png");
    }

    pf::Ref<pf::BitmapImageRep> bitmap;
    pf::Ref<pf::CairoContext> context;

private:
    bool m_flipped;
};
