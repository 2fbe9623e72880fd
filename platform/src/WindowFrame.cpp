/*
 * Saves window frames in the user defaults and reads them back, picks a window depth for a colour
 * space, and writes a window's pixels to a PNG file. The save and restore methods share one key
 * per name, built by frameKey. With an autosave name set, frameDidChange saves the frame again
 * after each change.
 */
#include <cstdio>
#include <pf/CairoContext.h>
#include <pf/Exception.h>
#include <pf/ImageRep.h>
#include <pf/String.h>
#include <pf/UserDefaults.h>
#include <pf/Window.h>
#include <pf/WindowServer.h>

namespace pf {

namespace {
std::string frameKey(std::string_view name)
{
    return "NSWindow Frame " + std::string(name);
}
} // namespace

// The saved form is the platform's: the frame, then the screen's frame, as whole numbers.
void Window::saveFrameUsingName(std::string_view name) const
{
    if (name.empty())
        return;
    Rect screen = WindowServer::shared().screenFrame();
    char text[160];
    // A frame at 10, 20 of 300 by 200 on a 1024 by 768 screen at zero is saved as "10 20 300 200 0
    // 0 1024 768".
    std::snprintf(text, sizeof text, "%g %g %g %g %g %g %g %g", m_frame.origin.x, m_frame.origin.y,
        m_frame.size.width, m_frame.size.height, screen.origin.x, screen.origin.y, screen.size.width,
        screen.size.height);
    UserDefaults::standard().setObject(String::make(text), frameKey(name));
}

bool Window::setFrameUsingName(std::string_view name)
{
    if (name.empty())
        return false;
    Ref<String> saved = UserDefaults::standard().stringForKey(frameKey(name));
    if (!saved)
        return false;
    float x, y, width, height;
    // The screen's part is not read back. The negated tests also turn away NaN, which a plain test
    // for less than zero would let through.
    if (std::sscanf(saved->cString(), "%f %f %f %f", &x, &y, &width, &height) != 4 || !(width >= 0)
        || !(height >= 0))
        return false;
    setFrame(makeRect(x, y, width, height));
    return true;
}

void Window::setFrameAutosaveName(std::string name)
{
    m_frameAutosaveName = std::move(name);
    // Saves at once, over any frame already stored under the name; to use that frame, call
    // setFrameUsingName first. An empty name stops autosaving.
    saveFrameUsingName(m_frameAutosaveName);
}

WindowDepth bestDepth(std::string_view colorSpaceName, int bitsPerSample, int, bool, bool* exactMatch)
{
    bool gray = colorSpaceName.find("White") != std::string_view::npos
        || colorSpaceName.find("Black") != std::string_view::npos;
    WindowDepth depth;
    int bits;
    if (gray) {
        depth = bitsPerSample <= 2 ? WindowDepth::TwoBitGray : WindowDepth::EightBitGray;
        bits = bitsPerSample <= 2 ? 2 : 8;
    } else {
        depth = bitsPerSample <= 4 ? WindowDepth::TwelveBitRGB : WindowDepth::TwentyFourBitRGB;
        bits = bitsPerSample <= 4 ? 4 : 8;
    }
    // Five bits per sample in a colour space that is not gray give the 24-bit depth with 8 bits,
    // so the match is not exact.
    if (exactMatch)
        *exactMatch = bitsPerSample == bits;
    return depth;
}

void Window::writePNG(const std::string& path)
{
    // Asking for the context makes a store if there is none, so a window that has not been drawn
    // can still be written.
    auto* context = dynamic_cast<CairoContext*>(&graphicsContext());
    BitmapImageRep* pixels = context ? context->bitmap() : nullptr;
    if (!pixels)
        raise(GenericException, "The backing store of window %d holds no pixels to write", m_windowNumber);
    if (!pixels->writePNG(path))
        raise(GenericException, "Cannot write the image of window %d to %s", m_windowNumber, path);
}

} // namespace pf
