// Seeded random sequences of the edits a person makes with the mouse, the keys and the menus (some
// of them failing part way), then every step undone and every step redone: the canvas's archive
// passes back through the states the edits left, byte for byte, though a text that an undo or redo
// opens again is sometimes left with a click elsewhere.
// ZELT_FUZZ_ITERATIONS sets the number of sequences (seeds 1 to N, each a test of its own).
#include "EditorFixture.h"

#include <ZeltArrange/ZCLCleanUp.h>
#include <ZeltDraw/ZCGroup.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCText.h>
#include <ZeltDraw/ZCTextGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/Font.h>
#include <pf/Log.h>
#include <pf/PropertyList.h>
#include <pf/Text.h>
#include <pf/Window.h>
#include <random>
#include <sstream>
#include <testsupport/CanvasFieldEditor.h>

namespace {

// A symbol that fails while it is moved or resized, when the test asks.
class BrittleSymbol : public ZCFlexTextGraphic {
public:
    PF_CLASS();
    void setBounds(const pf::Rect& r) override
    {
        if (failing && (isMoving() || isResizing()) && --failIn < 0)
            pf::raise("Brittle", "moving failed");
        ZCFlexTextGraphic::setBounds(r);
    }
    static inline bool failing{false};
    // Calls that still go ahead before the failure.
    static inline int failIn{0};
};

PF_DEFINE_NAMED_CLASS(BrittleSymbol, "RandomEditsBrittleSymbol", ZCFlexTextGraphic);

// An undo manager that hears of each step recorded.
class HearingLedger : public CMEditLedger {
public:
    void changeWasDone() override
    {
        CMEditLedger::changeWasDone();
        if (heard)
            heard();
    }
    std::function<void()> heard;
};

class RandomEdits : public EditorTest, public testing::WithParamInterface<unsigned> {
protected:
    RandomEdits()
    {
        ledger = hearing;
        locator.anyView = locator.key = locator.main = hearing.get();
        window->setDelegate(hearing.get());
        registerZeltArrangeClasses();
        BrittleSymbol::classObject();
        canvas->setDefaultFont(pf::Font::named("Helvetica", 12).get());
    }

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    float between(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }
    pf::Point anywhere() { return {between(10, 580), between(10, 380)}; }

    std::vector<ZCGraphic*> topLevel(std::function<bool(ZCGraphic&)> which) const
    {
        std::vector<ZCGraphic*> found;
        for (const pf::Ref<ZCGraphic>& g : canvas->graphicsList())
            if (which(*g))
                found.push_back(g.get());
        return found;
    }
    static bool isShape(ZCGraphic& g)
    {
        return !dynamic_cast<ZCLineGraphic*>(&g) && !dynamic_cast<ZCVertex*>(&g);
    }
    ZCGraphic* any(const std::vector<ZCGraphic*>& list)
    {
        return list.empty() ? nullptr : list[std::size_t(below(int(list.size())))];
    }

    // A point on a graphic: a member's for a group, the middle of a line's first segment.
    pf::Point pointOn(ZCGraphic& g)
    {
        if (auto* group = dynamic_cast<ZCGroup*>(&g); group && !group->list().empty())
            return pointOn(*group->list()[std::size_t(below(int(group->list().size())))]);
        if (auto* line = dynamic_cast<ZCLineGraphic*>(&g); line && line->cornerCount() >= 2) {
            pf::Point a = line->cornerAtIndex(0).point(), b = line->cornerAtIndex(1).point();
            return {(a.x + b.x) / 2, (a.y + b.y) / 2};
        }
        const pf::Rect& b = g.bounds();
        return {b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2};
    }
    pf::Point clampToPage(pf::Point p)
    {
        return {std::clamp(p.x, 5.0f, 590.0f), std::clamp(p.y, 5.0f, 390.0f)};
    }

    void selectSome(int most)
    {
        view->clearSelection();
        std::vector<ZCGraphic*> all = topLevel([](ZCGraphic&) { return true; });
        for (int n = 1 + below(most); n > 0 && !all.empty(); --n)
            view->addGraphicToSelection(*any(all));
    }

    // A click through the window on a visible point of the canvas outside the field editor, as a
    // person ends typing: anywhere, or on nothing. Its place comes from a generator of its own, so
    // that the edits of a seed stay what they were.
    bool clickAwayFromTheText(bool onNothing = false)
    {
        auto* editing = dynamic_cast<pf::Text*>(window->firstResponder());
        pf::Rect seen = view->visibleRect();
        auto within = [&](float from, float length) {
            return std::uniform_real_distribution<float>(from + 2, from + length - 2)(clicks);
        };
        auto near
            = [](pf::Point p, const pf::Rect& r) { return pf::pointInRect(p, pf::insetRect(r, -6, -6)); };
        for (int tries = 0; tries < 50; ++tries) {
            pf::Point p{within(seen.origin.x, seen.size.width), within(seen.origin.y, seen.size.height)};
            bool free = !editing || !near(p, editing->frame());
            if (onNothing)
                for (const pf::Ref<ZCGraphic>& g : canvas->graphicsList())
                    free = free && !near(p, g->extendedBounds());
            if (free) {
                Hand(*view).click(p);
                return true;
            }
        }
        return false;
    }

    // Now and then, a text that an undo or redo left open is left with a click on nothing: that
    // records nothing, changes nothing of the canvas and keeps every step to redo.
    void maybeClickAway(const std::string& after)
    {
        if (!dynamic_cast<pf::Text*>(window->firstResponder()) || clicks() % 2)
            return;
        std::string before = archive();
        bool couldRedo = ledger->canRedo();
        if (!clickAwayFromTheText(true))
            return;
        ASSERT_FALSE(dynamic_cast<pf::Text*>(window->firstResponder())) << after;
        ASSERT_TRUE(archive() == before) << "a click elsewhere, " << after << ":\n"
                                         << difference(before, archive());
        ASSERT_EQ(ledger->canRedo(), couldRedo) << "a click elsewhere, " << after;
    }

    // One edit, described for the trace.
    std::string step()
    {
        view->setGraphicsMode(ZCMode::Arrow);
        switch (below(20)) {
        case 0:
        case 1: {
            view->setGraphicsMode(ZCMode::Create);
            pf::Point from = anywhere();
            drag({from, clampToPage({from.x + between(-80, 80), from.y + between(-80, 80)})});
            return "add";
        }
        case 2:
        case 3: {
            // A press on anything (a selection rectangle from empty page), dragged through a few points.
            ZCGraphic* g = any(topLevel([](ZCGraphic&) { return true; }));
            pf::Point from = g && below(5) ? pointOn(*g) : anywhere();
            std::vector<pf::Point> path{from};
            for (int n = 1 + below(3); n > 0; --n)
                path.push_back(
                    clampToPage({path.back().x + between(-50, 50), path.back().y + between(-50, 50)}));
            if (below(3) == 0 && g)
                view->addGraphicToSelection(*g);
            drag(path, {.flags = below(4) == 0 ? pf::modifier::Shift : 0});
            return "move";
        }
        case 4: {
            // A knob of the one selected shape.
            ZCGraphic* g = any(topLevel(isShape));
            if (!g)
                return "resize nothing";
            view->clearSelection();
            view->addGraphicToSelection(*g);
            pf::Rect b = g->bounds();
            pf::Point corner{b.origin.x + b.size.width, b.origin.y + b.size.height};
            drag({corner, clampToPage({corner.x + between(-30, 60), corner.y + between(-30, 60)})});
            return "resize";
        }
        case 5:
            selectSome(3);
            view->group(nullptr);
            return "group";
        case 6:
            selectSome(2);
            view->ungroup(nullptr);
            return "ungroup";
        case 7:
            selectSome(2);
            view->deleteSelection(nullptr);
            return "delete";
        case 8:
        case 9: {
            // From a shape to a shape, to a line's free end, or to nowhere; sometimes with bends.
            ZCGraphic* from = any(topLevel(isShape));
            ZCGraphic* to
                = any(topLevel([](ZCGraphic& g) { return isShape(g) || dynamic_cast<ZCVertex*>(&g); }));
            pf::Point start = from ? pointOn(*from) : anywhere();
            pf::Point end = to && below(4)
                ? (dynamic_cast<ZCVertex*>(to) ? static_cast<ZCVertex*>(to)->point() : pointOn(*to))
                : anywhere();
            view->setGraphicsMode(ZCMode::Connect);
            Gesture gesture = Gesture::pressAt(start);
            bool bent = below(3) == 0;
            if (bent) {
                gesture.release(start);
                pf::Point bend = anywhere();
                gesture.drag(bend).press(bend).release(bend);
            }
            gesture.drag(end);
            if (bent && below(4) == 0) {
                // Taken back, or abandoned.
                gesture.type(below(2) ? "\x7f" : "\x1b").type("\x7f");
            } else {
                // Ends a line that a release where it began left open.
                gesture.release(end).press(end).release(end).press(end, 2);
            }
            Hand(*view, Hand::ToView).play(gesture);
            return bent ? "connect with a bend" : "connect";
        }
        case 10: {
            // A text command over the selected texts.
            selectSome(3);
            const char* const commands[] = {"alignRight:", "alignCenter:", "underline:", "superscript:"};
            view->changeText(pf::Selector(commands[below(4)]), nullptr);
            return "text";
        }
        case 11: {
            selectSome(8);
            const char* const styles[]
                = {"cleanUpHierarchical:", "cleanUpCircular:", "cleanUpOrthogonal:", "cleanUpSymmetrical:"};
            view->perform(pf::Selector(styles[below(4)]), nullptr);
            return "clean up";
        }
        case 12:
            selectSome(3);
            view->perform(pf::Selector(below(2) ? "bringToFront:" : "sendToBack:"), nullptr);
            return "order";
        case 13:
            selectSome(3);
            view->copy(nullptr);
            for (int n = 1 + below(2); n > 0; --n)
                view->paste(nullptr);
            return "paste";
        case 14: {
            // Typing into a new text made in the text mode (into the text, or a line's label, that a
            // press there lands on), or into a free text or a symbol's text opened by a double click:
            // letters, spaces and backspaces, sometimes none.
            ZCGraphic* g
                = any(topLevel([](ZCGraphic& g) { return dynamic_cast<ZCTextGraphic*>(&g) != nullptr; }));
            std::string what = "type";
            if (!g || below(3) == 0) {
                view->setGraphicsMode(ZCMode::Text);
                pf::Point p = anywhere();
                drag({p, clampToPage({p.x + between(-4, 4), p.y + between(-4, 4)})});
                what = "type into a new text";
            } else {
                view->clearSelection();
                view->addGraphicToSelection(*g);
                click(pointOn(*g), {.clicks = 2});
            }
            return typeAndEnd(what);
        }
        case 15:
        case 16: {
            // A move or resize of a brittle symbol, alone or with others, failing after a few calls.
            ZCGraphic* g
                = any(topLevel([](ZCGraphic& g) { return dynamic_cast<BrittleSymbol*>(&g) != nullptr; }));
            if (!g)
                return "fail nothing";
            selectSome(3);
            view->addGraphicToSelection(*g);
            BrittleSymbol::failing = true;
            BrittleSymbol::failIn = below(4);
            pf::Point from = pointOn(*g);
            drag({from, {from.x + between(-40, 40), from.y + between(-40, 40)},
                clampToPage({from.x + 30, from.y + 30})});
            BrittleSymbol::failing = false;
            return "failed move";
        }
        case 17:
            selectSome(3);
            if (below(2)) {
                view->lock(nullptr);
                return "lock";
            }
            view->unlock(nullptr);
            return "unlock";
        case 18: {
            // Arrow keys, each press its own step or several summed into one.
            selectSome(3);
            window->makeFirstResponder(view.get());
            const char* const arrows[] = {"\uF700", "\uF701", "\uF702", "\uF703"};
            std::string keys;
            for (int n = 1 + below(3); n > 0; --n)
                keys += arrows[below(4)];
            typeKeys(keys);
            return "nudge";
        }
        default: {
            // Typing into the text of a shape in a group, opened by a click on it (which selects the
            // group and finds the member) and a double click.
            std::vector<ZCGraphic*> texts;
            std::function<void(ZCGraphic&)> collect = [&](ZCGraphic& g) {
                if (auto* group = dynamic_cast<ZCGroup*>(&g))
                    for (const pf::Ref<ZCGraphic>& c : group->list())
                        collect(*c);
                else if (g.ownerGroup() && dynamic_cast<ZCTextGraphic*>(&g))
                    texts.push_back(&g);
            };
            for (ZCGraphic* g : topLevel([](ZCGraphic& g) { return dynamic_cast<ZCGroup*>(&g) != nullptr; }))
                collect(*g);
            ZCGraphic* g = any(texts);
            if (!g)
                return "type into a group, none";
            view->clearSelection();
            pf::Point p = pointOn(*g);
            click(p);
            click(p, {.clicks = 2});
            return typeAndEnd("type into a group");
        }
        }
    }

    // Letters, spaces and backspaces into the text just opened, sometimes none, ended by Enter, by
    // a click elsewhere in the window, or by Tab on to the next text, then Enter.
    std::string typeAndEnd(const std::string& what)
    {
        if (!dynamic_cast<pf::Text*>(window->firstResponder()))
            return what + ", not opened";
        for (int n = below(4) ? below(14) : 0; n > 0; --n) {
            int k = below(10);
            typeKeys(k < 6 ? std::string(1, char('a' + below(26))) : k < 8 ? " " : "\x7f");
        }
        int end = below(3);
        if (end == 2)
            typeKeys("\t");
        bool clickedAway = end == 1 && clickAwayFromTheText();
        if (!clickedAway && dynamic_cast<pf::Text*>(window->firstResponder()))
            typeKeys("\x03");
        return what;
    }

    // A sequence of `steps` edits from `seed`, then all undone and all redone.
    void run(unsigned seed, int steps)
    {
        random.seed(seed);
        clicks.seed(seed);
        canvas->graphicsList().removeAllObjects();
        for (int i = 0; i < 3; ++i) {
            pf::Ref<BrittleSymbol> g = pf::make<BrittleSymbol>();
            g->initWithCanvas(canvas.get());
            g->setBounds({{60.0f + 150 * float(i), 60}, {54, 36}});
            canvas->addGraphic(*g);
        }
        ledger->reset(nullptr);
        pf::LogCapture quiet;

        // The states after each step, and what each step was.
        std::vector<std::string> states{archive()};
        std::vector<std::string> done{"start"};
        // A step may record several changes (a new symbol, then its typing): each leaves a state.
        auto keep = [&] {
            if (std::string now = archive(); now != states.back()) {
                states.push_back(now);
                done.emplace_back();
            }
        };
        hearing->heard = keep;
        for (int i = 0; i < steps; ++i) {
            std::size_t mark = done.size();
            std::string what;
            try {
                what = step();
            } catch (const pf::Exception& e) {
                FAIL() << "step " << i << ": " << e.name() << " " << e.reason();
            }
            ASSERT_FALSE(ledger->isChangeOpen()) << "step " << i << " " << what;
            keep();
            for (std::size_t j = mark; j < done.size(); ++j)
                done[j] = std::to_string(i) + " " + what;
        }
        hearing->heard = nullptr;
        view->clearSelection();

        // Each undo goes back to an earlier state, in order, and the last to the start.
        std::vector<std::string> undone{states.back()};
        std::size_t reached = states.size() - 1;
        // The step each undo took back.
        std::vector<std::string> takenBack;
        while (ledger->canUndo()) {
            try {
                ledger->undo(nullptr);
            } catch (const pf::Exception& e) {
                FAIL() << "undo " << undone.size() << " after " << done[reached] << ": " << e.name() << " "
                       << e.reason();
            }
            undone.push_back(archive());
            takenBack.push_back(done[reached]);
            ASSERT_NO_FATAL_FAILURE(
                maybeClickAway("undo " + std::to_string(undone.size() - 1) + " after " + done[reached]));
            std::size_t back = reached;
            while (back > 0 && states[back] != undone.back())
                --back;
            ASSERT_TRUE(states[back] == undone.back())
                << "undo " << undone.size() - 1 << " after " << done[reached]
                << " reached no earlier state:\n"
                << difference(states[reached - (reached > 0)], undone.back());
            reached = back;
        }
        ASSERT_EQ(reached, 0u) << "undo stopped at " << done[reached];

        // Redoing passes through the same states the other way.
        for (std::size_t i = undone.size() - 1; i-- > 0;) {
            ASSERT_TRUE(ledger->canRedo());
            try {
                ledger->redo(nullptr);
            } catch (const pf::Exception& e) {
                FAIL() << "redo of " << takenBack[i] << ": " << e.name() << " " << e.reason();
            }
            ASSERT_TRUE(archive() == undone[i]) << "redo of " << takenBack[i] << ":\n"
                                                << difference(undone[i], archive());
            ASSERT_NO_FATAL_FAILURE(maybeClickAway("redo of " + takenBack[i]));
        }
        EXPECT_FALSE(ledger->canRedo());
        EXPECT_TRUE(archive() == states.back());
    }

    // The first lines where two archives part.
    static std::string difference(const std::string& expected, const std::string& got)
    {
        auto lines = [](const std::string& text) {
            std::vector<std::string> list;
            std::istringstream in(text);
            for (std::string line; std::getline(in, line);)
                list.push_back(line);
            return list;
        };
        std::vector<std::string> a = lines(expected), b = lines(got);
        std::string out;
        for (std::size_t i = 0, shown = 0; i < std::max(a.size(), b.size()) && shown < 6; ++i) {
            const std::string& la = i < a.size() ? a[i] : "(end)";
            const std::string& lb = i < b.size() ? b[i] : "(end)";
            if (la != lb) {
                out += "line " + std::to_string(i + 1) + ": expected " + la + "\n          got " + lb + "\n";
                ++shown;
            }
        }
        return out;
    }

    pf::Ref<HearingLedger> hearing = pf::make<HearingLedger>();
    CanvasFieldEditor fieldEditor;
    std::mt19937 random;
    // Where clicks that end typing land.
    std::mt19937 clicks;
};

TEST_P(RandomEdits, EveryStepUndoesAndRedoesToTheSameArchive)
{
    run(GetParam(), 150);
}

unsigned sequences()
{
    const char* setting = std::getenv("ZELT_FUZZ_ITERATIONS");
    return setting ? unsigned(std::max(1, std::atoi(setting))) : 2;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomEdits, testing::Range(1u, sequences() + 1),
    [](const testing::TestParamInfo<unsigned>& info) { return "seed" + std::to_string(info.param); });

} // namespace
