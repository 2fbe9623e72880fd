// A pf window on the desktop: a small diagram of boxes joined by lines. Drag a box to move it (its
// lines follow), drag on the empty canvas to add a box, type into the caption at the top. The logo
// key is Command: Command-S saves the window as a PNG file, Command-P prints the canvas, Command-Q
// quits. Without a display it says so and ends.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <pf/Application.h>
#include <pf/Font.h>
#include <pf/PS.h>
#include <pf/PrintOperation.h>
#include <pf/SavePanel.h>
#include <pf/Text.h>
#include <pf/View.h>
#include <pf/Window.h>
#include <pfgtk/GtkDisplay.h>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Box {
    pf::Rect frame;
    std::string label;
};

// The lines refer to boxes by index, so boxes are only appended or removed at the end of the list;
// taking one out of the middle would make later lines join the wrong boxes.
class Canvas final : public pf::View {
public:
    explicit Canvas(const pf::Rect& frame)
        : pf::View(frame)
    {
        m_boxes = {{pf::makeRect(60, 230, 130, 50), "Editor"}, {pf::makeRect(300, 300, 130, 50), "Shapes"},
            {pf::makeRect(300, 160, 130, 50), "Text"}, {pf::makeRect(540, 230, 130, 50), "Printing"}};
        // Each pair holds two indexes into the boxes: {0, 1} joins Editor to Shapes, {2, 3} joins
        // Text to Printing.
        m_lines = {{0, 1}, {0, 2}, {1, 3}, {2, 3}};
    }

    // Holds because drawRect begins by filling the whole bounds.
    bool isOpaque() const override { return true; }
    bool acceptsFirstMouse(pf::Event*) override { return true; }

    // Repaints everything, whatever rectangle is asked for. The order makes the layers: ground,
    // grid, lines, boxes. Lines run from centre to centre, and the boxes filled afterwards cover
    // their inner ends.
    void drawRect(const pf::Rect&) override
    {
        namespace ps = pf::ps;
        ps::setgray(1);
        ps::rectfill(bounds());
        ps::setgray(0.85f);
        ps::setlinewidth(0);
        // Grid lines are filled strips half a unit thick, 20 units apart: a canvas 740 wide gets
        // 37 upright ones, from x = 0 to x = 720.
        for (float x = 0; x < bounds().size.width; x += 20)
            ps::rectfill(x, 0, 0.5f, bounds().size.height);
        for (float y = 0; y < bounds().size.height; y += 20)
            ps::rectfill(0, y, bounds().size.width, 0.5f);
        ps::setgray(0.2f);
        ps::setlinewidth(1.5f);
        for (auto [from, to] : m_lines) {
            const pf::Rect& a = m_boxes[from].frame;
            const pf::Rect& b = m_boxes[to].frame;
            ps::moveto(a.midX(), a.midY());
            ps::lineto(b.midX(), b.midY());
            ps::stroke();
        }
        pf::Ref<pf::Font> font = pf::Font::named("Helvetica", 14);
        for (const auto& box : m_boxes) {
            ps::setrgbcolor(0.85f, 0.9f, 1);
            ps::rectfill(box.frame);
            ps::setrgbcolor(0.1f, 0.2f, 0.6f);
            ps::setlinewidth(2);
            ps::rectstroke(box.frame);
            ps::setgray(0);
            ps::setfont(*font);
            // Centres the label by its measured width: in a box at x = 60 that is 130 wide the
            // middle is 125, so a label 40 wide starts at 105. The point is on the baseline, hence
            // the 5 units below the middle.
            ps::moveto(box.frame.midX() - font->widthOfString(box.label) / 2, box.frame.midY() - 5);
            ps::show(box.label);
        }
    }

    // Follows the whole drag in its own event loop and returns only after the button goes up. A
    // press on a box moves that box; a press elsewhere starts a new one of no size.
    void mouseDown(pf::Event& down) override
    {
        pf::Point start = convertPoint(down.locationInWindow(), nullptr);
        std::optional<std::size_t> moving;
        // Goes from the last box to the first because later boxes are drawn on top, so the press
        // takes the one the user sees. Decrementing inside the test lets the unsigned index reach
        // 0 without wrapping.
        for (std::size_t i = m_boxes.size(); i-- > 0;) {
            if (pf::pointInRect(start, m_boxes[i].frame)) {
                moving = i;
                break;
            }
        }
        if (!moving) {
            m_boxes.push_back(
                {pf::makeRect(start.x, start.y, 0, 0), "Box " + std::to_string(m_boxes.size() + 1)});
            // A new box is joined to the first one; the test keeps a sole box from being joined to
            // itself.
            if (m_boxes.size() > 1)
                m_lines.emplace_back(0, m_boxes.size() - 1);
        }
        std::size_t index = moving.value_or(m_boxes.size() - 1);
        // Moves are measured from the press, not added up. A box at (60, 230) pressed at (70, 240)
        // and dragged to (100, 250) gets the origin (90, 240).
        pf::Rect original = m_boxes[index].frame;
        for (;;) {
            pf::Ref<pf::Event> event = window()->nextEvent(pf::LeftMouseUpMask | pf::LeftMouseDraggedMask);
            pf::Point at = convertPoint(event->locationInWindow(), nullptr);
            pf::Rect& frame = m_boxes[index].frame;
            // For a new box the minimum and the absolute difference allow a drag in any direction:
            // from (200, 200) to (150, 260) gives the origin (150, 200) and a size of 50 by 60.
            if (moving)
                frame.origin = {original.origin.x + at.x - start.x, original.origin.y + at.y - start.y};
            else
                frame = pf::makeRect(std::min(start.x, at.x), std::min(start.y, at.y),
                    std::abs(at.x - start.x), std::abs(at.y - start.y));
            // Draws at once, since control does not return to the application's loop until the
            // drag ends. The release is also applied and drawn before the loop is left.
            display();
            if (event->type() == pf::EventType::LeftMouseUp)
                break;
        }
        // A new box under 8 units in either direction counts as a mere click and is taken back.
        if (!moving && (m_boxes.back().frame.size.width < 8 || m_boxes.back().frame.size.height < 8)) {
            m_boxes.pop_back();
            // After the removal the count equals the index the box had, which identifies its line:
            // a fifth box had index 4, and the count is 4 again.
            if (!m_lines.empty() && m_lines.back().second == m_boxes.size())
                m_lines.pop_back();
            setNeedsDisplay(true);
        }
    }

    bool performKeyEquivalent(pf::Event& event) override
    {
        // Answering false passes the key on, so plain typing can reach the caption.
        if (!(event.modifierFlags() & pf::modifier::Command))
            return false;
        switch (event.firstCharacter()) {
        case U's':
            savePicture();
            return true;
        case U'p':
            pf::PrintOperation::printOperation(*this)->runOperation();
            return true;
        case U'q':
            pf::Application::shared().terminate(nullptr);
            return true;
        default:
            return false;
        }
    }

private:
    void savePicture()
    {
        pf::SavePanel& panel = pf::SavePanel::shared();
        panel.setRequiredFileType("png");
        if (panel.runModalForDirectory(panel.directory(), "Sketch.png") == pf::SavePanel::OKButton)
            window()->writePNG(panel.filename());
    }

    std::vector<Box> m_boxes;
    // Indexes into the boxes, from and to.
    std::vector<std::pair<std::size_t, std::size_t>> m_lines;
};

// Quitting when the window closes.
class Host final : public pf::Object, public pf::WindowDelegate {
public:
    void windowWillClose(pf::Notification&) override { pf::Application::shared().terminate(nullptr); }
};

} // namespace

int main()
{
    // Has to succeed before the first window is made.
    if (!pf::gtk::installDisplay()) {
        std::fprintf(stderr,
            "sketch-window: no display to show a window on (set DISPLAY or WAYLAND_DISPLAY, or run it under "
            "xvfb-run); the example host's headless run is `make demo`.\n");
        return 1;
    }
    pf::Ref<pf::Window> window = pf::Window::make(pf::makeRect(100, 100, 740, 480),
        pf::windowstyle::Titled | pf::windowstyle::Closable | pf::windowstyle::Resizable);
    window->setTitle("Sketch");
    auto canvas = pf::make<Canvas>(pf::makeRect(0, 0, 740, 480));
    window->setContentView(canvas.get());
    pf::Ref<pf::Text> caption = pf::Text::make(pf::makeRect(20, 420, 700, 40));
    caption->setString("A diagram on a pf canvas: drag the boxes, or drag on the grid to add one.");
    canvas->addSubview(*caption);
    // This local reference keeps the delegate alive for as long as run() lasts.
    auto host = pf::make<Host>();
    window->setDelegate(host.get());
    window->center();
    window->makeKeyAndOrderFront(nullptr);
    pf::Application::shared().run();
    return 0;
}
