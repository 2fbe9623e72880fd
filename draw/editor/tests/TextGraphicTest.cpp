/*
 * Exercises text graphics on a canvas through the view, the keyboard, the pasteboard and the undo
 * ledger, and checks the stored text, the field editor, the first responder and the history
 * afterwards. The fixture supplies the canvas, view, window and ledger, and textGraphic() puts a
 * text with a given frame and string on that canvas. The editing tests open a text with
 * selectText() or a mouse click, send keys or actions, and then look either at the open field
 * editor or, once editing has ended, at the string the text keeps. Several tests reset the ledger
 * once their starting canvas is in place, so that undo reaches back to that state and no further.
 */
#include "EditorFixture.h"

#include <ZeltDraw/ZCDrawCell.h>
#include <ZeltDraw/ZCText.h>
#include <ZeltDraw/ZCTextGraphic.h>
#include <functional>
#include <pf/Class.h>
#include <pf/Color.h>
#include <pf/Dictionary.h>
#include <pf/Font.h>
#include <pf/Pasteboard.h>
#include <pf/PropertyList.h>
#include <pf/String.h>
#include <pf/Text.h>
#include <pf/Window.h>
#include <testsupport/CanvasFieldEditor.h>

namespace {

// What the font manager answers for the colour it hands on.
class ColourSender : public pf::Object {
public:
    // Brings the declaration of classObject(), which is defined out of line below.
    PF_CLASS();
    pf::Color* color() { return colour.get(); }
    // Held by a Ref, so the bare pointer color() hands out stays good for as long as the sender
    // lives.
    pf::Ref<pf::Color> colour = pf::Color::calibratedRGB(1, 0, 0, 1);
};

pf::Class& ColourSender::classObject()
{
    // The lambda runs on the first call only, so the class is defined once and later calls return
    // the same object.
    static pf::Class& c = []() -> pf::Class& {
        pf::Class& c
            = pf::Class::define<ColourSender>("TextGraphicTestColourSender", pf::Object::classObject());
        // Makes color() reachable by name, for a caller that holds the sender as a plain object
        // and does not know its C++ type.
        c.addMethod("color", &ColourSender::color);
        return c;
    }();
    return c;
}

class TextGraphicTest : public EditorTest {
protected:
    // The local Ref ends with the call, so the reference returned relies on the canvas keeping the
    // graphic. Do not use it after the graphics list has been emptied.
    ZCTextGraphic& textGraphic(pf::Rect frame, std::string_view text)
    {
        pf::Ref<ZCTextGraphic> g = ZCGraphic::graphicWithCanvas<ZCTextGraphic>(canvas.get());
        g->setBounds(frame);
        g->setString(text);
        canvas->addGraphic(*g);
        return *g;
    }
};

TEST_F(TextGraphicTest, PastedTextBecomesAFreeTextSymbolWithThatText)
{
    // Puts ZCFlexTextGraphic in the text symbol role of the view's defaults table. The graphic the
    // paste makes is expected to be of that class, which the cast below checks.
    view->canvasViewData().defaultsTable().setDefaultValue(
        ZCFlexTextGraphic::classObject(), std::string(ZCRole::TextSymbol));
    struct Case {
        std::string_view type;
        const char* data;
    };
    // Both rounds must give the plain word, so the RTF has to be parsed and its markup must not
    // end up in the text. The first pasted graphic stays on the canvas for the second round, where
    // a selection of one shows that a paste replaces the selection and does not add to it.
    for (Case c : {Case{pf::StringPboardType, "Hello"}, Case{pf::RTFPboardType, "{\\rtf1 Hello}"}}) {
        // One type is declared in each round, so the paste has to work from that type alone.
        pf::Pasteboard::general().declareTypes({std::string(c.type)}, nullptr);
        pf::Pasteboard::general().setString(c.data, c.type);
        view->paste(nullptr);
        ASSERT_EQ(selection().size(), 1u) << c.type;
        auto* g = dynamic_cast<ZCFlexTextGraphic*>(selection()[0]);
        ASSERT_TRUE(g) << c.type;
        EXPECT_TRUE(g->isFlexText()) << c.type;
        EXPECT_EQ(g->text().stringValue(), "Hello") << c.type;
    }
}

TEST_F(TextGraphicTest, TextCommandsChangeTheSelectedTextsInOneStep)
{
    struct Case {
        const char* action;
        // Asked after the command, when it must be true, and again after the undo, when it must be
        // false. A new case therefore needs an attribute that a fresh text does not already have.
        std::function<bool(ZCTextThing&)> changed;
    };
    // The colour is compared by value: the predicate builds a ColourSender of its own, so its red
    // is a different object from the one the command took from the sender.
    const Case cases[] = {
        {"alignRight:", [](ZCTextThing& t) { return t.firstAlignment() == pf::TextAlignment::Right; }},
        {"underline:", [](ZCTextThing& t) { return t.firstUnderline(); }},
        {"changeFontColor:", [](ZCTextThing& t) { return t.firstColor().isEqual(*ColourSender().colour); }},
    };
    pf::Ref<ColourSender> sender = pf::make<ColourSender>();
    for (const Case& c : cases) {
        // Clears the last round's graphics, so that selectAll: takes just the three made below.
        canvas->graphicsList().removeAllObjects();
        ZCTextGraphic& a = textGraphic({{0, 0}, {100, 40}}, "first");
        // Added between the other two, so a command that stopped at a text with no characters
        // would leave the second one unchanged and fail.
        ZCTextGraphic& empty = textGraphic({{0, 100}, {100, 40}}, "");
        ZCTextGraphic& b = textGraphic({{200, 0}, {100, 40}}, "second");
        view->selectAll(nullptr);
        view->changeText(pf::Selector(c.action), sender.get());
        EXPECT_TRUE(c.changed(a.text())) << c.action;
        EXPECT_TRUE(c.changed(b.text())) << c.action;
        EXPECT_TRUE(empty.text().isEmpty()) << c.action;
        EXPECT_EQ(ledger->undoMenuTitle(), "Undo Text Change") << c.action;
        // A single undo has to restore both texts, which proves that the command recorded one step
        // for the whole selection and not one for each text.
        ledger->undo(nullptr);
        EXPECT_FALSE(c.changed(a.text())) << c.action;
        EXPECT_FALSE(c.changed(b.text())) << c.action;
        EXPECT_EQ(a.text().stringValue(), "first") << c.action;
    }
}

TEST_F(TextGraphicTest, TabEndsEditingAndEditsTheNextTextInReadingOrder)
{
    ZCTextGraphic& a = textGraphic({{0, 0}, {100, 40}}, "first");
    ZCTextGraphic& b = textGraphic({{200, 0}, {100, 40}}, "second");
    // The end lies far past the five characters, so the range takes in the whole text.
    a.selectText(0, 0x7FFFFFFF);
    ASSERT_TRUE(a.text().isEditing());
    // The second text is level with the first and to its right, so it comes next in reading order.
    // Tab must move the selection along with the editing.
    view->keyDown(*key("\t", window->windowNumber(), now()));
    EXPECT_FALSE(a.text().isEditing());
    EXPECT_TRUE(b.text().isEditing());
    EXPECT_EQ(selection(), std::vector<ZCGraphic*>{&b});
    // The back-tab character, which Shift-Tab sends, goes the other way and opens the first text
    // again.
    view->keyDown(*key(std::string(1, '\x19'), window->windowNumber(), now()));
    EXPECT_TRUE(a.text().isEditing());
    EXPECT_FALSE(b.text().isEditing());
}

TEST_F(TextGraphicTest, TheDelegatesRulerHearsWhenACanvasTextTakesAndGivesUpTheKeyboard)
{
    // Notes each call in order with the text object it was given. The pointers are kept for
    // comparing identity and are not followed, so the list need not own them.
    struct RulerDelegate : pf::Object, ZCRulerHooks {
        void cvRulerTextDidBecomeFirstResponder(ZCCanvasView&, pf::Object& text) override
        {
            heard.push_back({"took", &text});
        }
        void cvRulerTextDidResignFirstResponder(ZCCanvasView&, pf::Object& text) override
        {
            heard.push_back({"gave", &text});
        }
        std::vector<std::pair<std::string, pf::Object*>> heard;
    };
    pf::Ref ruler = pf::make<RulerDelegate>();
    view->setDelegate(ruler.get());
    ZCTextGraphic& a = textGraphic({{0, 0}, {100, 40}}, "first");
    a.selectText(0, 0);
    // Fetched while the text is open, because the comparison after the editing has ended needs the
    // same editor.
    pf::Text* editor = a.text().fieldEditor();
    ASSERT_TRUE(editor);
    a.text().resignFieldEditor();
    using Heard = std::vector<std::pair<std::string, pf::Object*>>;
    // Comparing the whole list checks the order and also that neither hook is called twice.
    EXPECT_EQ(ruler->heard, (Heard{{"took", editor}, {"gave", editor}}));
}

TEST_F(TextGraphicTest, AHostsCellStaysInItsTextThroughEditingInPlace)
{
    ZCTextGraphic& a = textGraphic({{0, 0}, {100, 40}}, "");
    pf::Ref cell = pf::make<ZCDrawCell>();
    // U+FFFC is the object replacement character, which holds the cell's place in the string: the
    // letter is at offset 0 and the cell at offset 1.
    pf::RichText runs(U"a\uFFFC", {&pf::Text::defaultFont(), &pf::Color::black()});
    // Only the one character at offset 1 carries the cell.
    runs.updateAttributes(1, 1, [&](pf::TextAttributes& t) { t.cell = cell; });
    a.text().setRunData(runs);
    a.selectText(0, 0);
    pf::Text* editor = a.text().fieldEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->offsetOfCell(*cell), 1u);
    // The caret is at offset 0, so the typed letter goes in front and pushes the cell from offset
    // 1 to 2. The checks below look for it there, first in the stored runs and then in the cell
    // itself.
    editor->keyDown(*key("z", window->windowNumber(), now()));
    a.text().resignFieldEditor();
    EXPECT_EQ(a.text().stringValue(), pf::encodeUTF8(U"za\uFFFC"));
    // Compares pointers: the text must come back from the editor with the host's own cell and not
    // with a copy.
    EXPECT_EQ(a.text().runData()->attributes().at(2).cell.get(), cell.get());
    window->display();
    EXPECT_EQ(cell->offset(), 2);
}

TEST_F(TextGraphicTest, ANewTextIsFreeTextOpenAtOnceAndUndoesToTheCanvasBeforeIt)
{
    CanvasFieldEditor editor;
    canvas->setDefaultFont(pf::Font::named("Helvetica", 12).get());
    // The second round types nothing and only ends the editing. What that leaves on the canvas
    // must undo and redo as exactly as a text with characters.
    for (const char* typed : {"abc", ""}) {
        canvas->graphicsList().removeAllObjects();
        ledger->reset(nullptr);
        // Taken right after the reset, so this is the state that undoing every step must reach.
        std::string before = archive();
        // A click: the press and its release at one place, the release taken by the new text.
        view->setGraphicsMode(ZCMode::Text);
        drag({{100, 100}, {100, 100}});
        // No further release will come for this click, so a change still open here would stay open
        // while the typing begins.
        EXPECT_FALSE(ledger->isChangeOpen()) << typed;
        ASSERT_EQ(selection().size(), 1u) << typed;
        auto* made = dynamic_cast<ZCFlexTextGraphic*>(selection()[0]);
        ASSERT_TRUE(made) << typed;
        EXPECT_TRUE(made->isFlexText()) << typed;
        ASSERT_TRUE(made->text().isEditing()) << typed;
        // The last character, 0x03, is the Enter key's and ends the editing, so the archive taken
        // next holds the finished text.
        typeKeys(std::string(typed) + "\x03");
        EXPECT_EQ(made->text().stringValue(), typed);
        std::string after = archive();

        // Runs the history to its end in each direction, so the test does not depend on how many
        // steps a new text takes. Whole archives are compared, which also catches a leftover
        // graphic or setting.
        while (ledger->canUndo())
            ledger->undo(nullptr);
        EXPECT_EQ(archive(), before) << typed;
        while (ledger->canRedo())
            ledger->redo(nullptr);
        EXPECT_EQ(archive(), after) << typed;
    }
}

TEST_F(TextGraphicTest, ATextGrowingAsItIsTypedIntoTurnsTheFarEndsOfItsLines)
{
    CanvasFieldEditor editor;
    canvas->setDefaultFont(pf::Font::named("Helvetica", 12).get());
    pf::Ref<ZCFlexTextGraphic> made = pf::make<ZCFlexTextGraphic>();
    made->initWithCanvas(canvas.get());
    // The box is 54 wide, and the fourteen letters typed later must not fit at its present height.
    // The check on the height after typing confirms that it grew.
    made->setBounds({{100, 100}, {54, 36}});
    canvas->addGraphic(*made);
    ZCSymbolGraphic& a = symbol({{300, 250}, {36, 36}});
    pf::Ref<ZCLineGraphic> line = lineBetween(a, *made);
    pf::Rect was = made->bounds();
    view->clearSelection();
    view->addGraphicToSelection(*made);
    click({was.midX(), was.midY()}, {.clicks = 2});
    ASSERT_TRUE(made->text().isEditing());
    typeKeys("cdefghijklmnop\x03");
    ASSERT_GT(made->bounds().size.height, was.size.height);
    // The tail is the end at the symbol, which itself does not move. When the text grows its
    // middle shifts and the line gets a new direction, so the point where it meets the symbol has
    // to be worked out again. Moving only the end at the text would leave this one where the old
    // direction put it.
    ZCVertex& far = *line->tailVertex();
    EXPECT_EQ(far.point(), a.pointForConnection(far));
}

TEST_F(TextGraphicTest, FindNextGoesOnFromTheCaretOfTheTextBeingEdited)
{
    ZCTextGraphic& top = textGraphic({{0, 0}, {100, 40}}, "cat");
    ZCTextGraphic& edited = textGraphic({{0, 100}, {100, 40}}, "cat and cat");
    ZCTextGraphic& other = textGraphic({{0, 200}, {100, 40}}, "dog");
    pf::Ref<pf::String> cat = pf::String::make("cat");
    // While the text is open the selection may be empty or name another graphic (a host's own
    // selection, a shift-click): the edited text still decides where the search goes on.
    for (ZCGraphic* selected : {static_cast<ZCGraphic*>(nullptr), static_cast<ZCGraphic*>(&other)}) {
        SCOPED_TRACE(selected ? "another graphic selected" : "nothing selected");
        // The caret stands after the first letter, so the word at offset 0 is already behind it
        // and the next match runs from 8 to 11. A search that started from the selection or from
        // the top of the canvas would find another match. Each round sets the caret again, because
        // the one before leaves the match selected.
        edited.selectText(1, 1);
        ASSERT_TRUE(edited.text().isEditing());
        view->clearSelection();
        if (selected)
            view->addGraphicToSelection(*selected);
        // Changing the selection must not close the editing, or the search below would no longer
        // start from an open text.
        ASSERT_TRUE(edited.text().isEditing());
        ASSERT_TRUE(view->checkSpelling(false, cat.get(), false, false, 1 | 2 | 4));
        EXPECT_FALSE(top.text().isEditing());
        ASSERT_TRUE(edited.text().isEditing());
        EXPECT_EQ(edited.text().fieldEditor()->selection(), (std::pair<long, long>{8, 11}));
    }
}

// Replace All is one step of the history: undo puts every text replaced back, redo replaces again,
// and each of the three shows at once, the view marked for display over the texts that changed.
TEST_F(TextGraphicTest, ReplaceAllIsOneStepThatUndoAndRedoShowAtOnce)
{
    ZCTextGraphic& first = textGraphic({{10, 10}, {100, 30}}, "beta one");
    // Has no match, so its words must stay the same through all the steps. It is also left out of
    // the display check.
    ZCTextGraphic& second = textGraphic({{10, 60}, {100, 30}}, "alpha two");
    ZCTextGraphic& third = textGraphic({{10, 110}, {100, 30}}, "beta three");
    auto words = [&] {
        return first.text().stringValue() + ", " + second.text().stringValue() + ", "
            + third.text().stringValue();
    };
    // Displaying at the end clears the marks, so each step has to mark the changed texts anew. For
    // the same reason the window is displayed once before the first step, which clears the marks
    // left by adding the graphics.
    auto shown = [&](const char* step) {
        for (ZCTextGraphic* g : {&first, &third})
            EXPECT_TRUE(pf::containsRect(view->rectNeedingDisplay(), g->bounds())) << step;
        window->display();
    };
    window->display();
    ASSERT_TRUE(view->replaceAll("beta", "delta", false, false, false));
    EXPECT_EQ(words(), "delta one, alpha two, delta three");
    shown("replace all");
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Replace All");
    ledger->undo(nullptr);
    EXPECT_EQ(words(), "beta one, alpha two, beta three");
    shown("undo");
    EXPECT_EQ(ledger->redoMenuTitle(), "Redo Replace All");
    ledger->redo(nullptr);
    EXPECT_EQ(words(), "delta one, alpha two, delta three");
    shown("redo");
    // Nothing replaced records nothing.
    EXPECT_FALSE(view->replaceAll("gamma", "delta", false, false, false));
    // If the replacement that found nothing had been recorded, this undo would take back that
    // empty step and the words would still read delta.
    ledger->undo(nullptr);
    EXPECT_EQ(words(), "beta one, alpha two, beta three");
}

// The shortest form a person meets: a rectangle, a free text typed and left with a click elsewhere;
// Command-Z takes back the typing (the text opens again), the text and the rectangle, a click
// elsewhere between them ends the reopened editing, and Shift-Command-Z brings every step back.
TEST_F(TextGraphicTest, UndoAndRedoGoThroughTypingAndAClickElsewhereEndsNoHistory)
{
    CanvasFieldEditor editor;
    canvas->setDefaultFont(pf::Font::named("Helvetica", 12).get());
    canvas->graphicsList().removeAllObjects();
    ledger->reset(nullptr);
    // Without a target the action goes to whichever responder takes it, as from a menu, so the
    // same command works with the field editor open or closed.
    auto command = [&](const char* action) { app().sendAction(pf::Selector(action), nullptr, nullptr); };
    // Presses and releases go through the window, as a person's do.
    Hand hand(*view);
    // The point must stay clear of the rectangle, which spans 20 to 80 across and 20 to 70 down,
    // and of the text started at 150, 40.
    auto clickElsewhere = [&] { hand.click({120, 150}); };
    // Ends up with three entries: the empty canvas, the rectangle alone, and the rectangle with
    // the finished text. The undo and redo checks below refer to them by index.
    std::vector<std::string> states{archive()};
    view->setGraphicsMode(ZCMode::Create);
    hand.drag({{20, 20}, {50, 45}, {80, 70}});
    states.push_back(archive());
    view->setGraphicsMode(ZCMode::Text);
    hand.click({150, 40});
    ASSERT_TRUE(dynamic_cast<pf::Text*>(window->firstResponder()));
    typeKeys("Note");
    clickElsewhere();
    ASSERT_FALSE(dynamic_cast<pf::Text*>(window->firstResponder()));
    states.push_back(archive());
    ASSERT_EQ(canvas->graphicsList().count(), 2u);

    command("undo:");
    auto* reopened = dynamic_cast<ZCText*>(window->firstResponder());
    ASSERT_TRUE(reopened) << "undoing the typing opens the text again";
    EXPECT_EQ(reopened->string(), "");
    // The reopened editing ends with nothing changed. Recording a step for it would drop the
    // typing that waits to be redone.
    clickElsewhere();
    EXPECT_TRUE(ledger->canRedo()) << "the click that ends the reopened editing leaves the steps to redo";
    EXPECT_EQ(ledger->redoMenuTitle(), "Redo Typing");
    command("undo:");
    EXPECT_EQ(archive(), states[1]) << "the second undo takes the text";
    command("undo:");
    EXPECT_EQ(archive(), states[0]) << "the third undo takes the rectangle";

    command("redo:");
    EXPECT_EQ(archive(), states[1]);
    // Brings back the text graphic without its typing and opens it for editing, so the number of
    // graphics is compared here and not an archive.
    command("redo:");
    EXPECT_EQ(canvas->graphicsList().count(), 2u);
    clickElsewhere();
    EXPECT_TRUE(ledger->canRedo()) << "nor does one ending the editing a redo opened";
    command("redo:");
    EXPECT_EQ(archive(), states[2]) << "the typing is back";
    EXPECT_FALSE(ledger->canRedo());
    EXPECT_FALSE(dynamic_cast<pf::Text*>(window->firstResponder()));
}

// Typing undone while its editing is still open, then a click elsewhere: the typing can be redone,
// and the editing opened again for it ends as any other.
TEST_F(TextGraphicTest, TypingUndoneBeforeItsEditingEndsCanStillBeRedone)
{
    CanvasFieldEditor editor;
    canvas->setDefaultFont(pf::Font::named("Helvetica", 12).get());
    // Spans 20 to 80 across and 20 to 60 down, so the double click at 50, 40 hits its middle and
    // the click at 120, 150 falls outside.
    ZCTextGraphic& shape = textGraphic({{20, 20}, {60, 40}}, "");
    ledger->reset(nullptr);
    Hand hand(*view);
    view->clearSelection();
    view->addGraphicToSelection(shape);
    hand.click({50, 40}, {.clicks = 2});
    ASSERT_TRUE(shape.text().isEditing());
    typeKeys("Plan");
    app().sendAction(pf::Selector("undo:"), nullptr, nullptr);
    ASSERT_TRUE(shape.text().isEditing());
    // The undo takes back the characters but leaves the editor open.
    EXPECT_EQ(shape.text().fieldEditor()->string(), "");
    // The text is as empty as when the editing began, so closing it must add no step, or the redo
    // would be lost.
    hand.click({120, 150});
    EXPECT_FALSE(shape.text().isEditing());
    EXPECT_EQ(shape.text().stringValue(), "");
    ASSERT_TRUE(ledger->canRedo());

    app().sendAction(pf::Selector("redo:"), nullptr, nullptr);
    ASSERT_TRUE(shape.text().isEditing()) << "the typing is redone in its text, opened again";
    EXPECT_EQ(shape.text().fieldEditor()->string(), "Plan");
    hand.click({120, 150});
    EXPECT_EQ(shape.text().stringValue(), "Plan");
    // The undo opens the text again without its typing, and the click then stores the empty
    // string.
    app().sendAction(pf::Selector("undo:"), nullptr, nullptr);
    hand.click({120, 150});
    EXPECT_EQ(shape.text().stringValue(), "");
}

// Undoing past the start of a text's editing, or redoing past its end, closes the field editor and
// gives the keyboard back to the canvas: Delete then deletes the selected shape.
TEST_F(TextGraphicTest, ClosingTheEditorByUndoOrRedoGivesTheKeyboardBackToTheCanvas)
{
    CanvasFieldEditor editor;
    canvas->setDefaultFont(pf::Font::named("Helvetica", 12).get());
    struct Case {
        const char* name;
        std::vector<const char*> steps;
    };
    // The history holds the typing as its last step. The first undo reopens the text without it.
    // From there a second undo goes back beyond where the editing began, and a redo restores the
    // typing and goes beyond where it ended. Either one must close the editor.
    const Case cases[] = {
        {"undo past the start", {"undo:", "undo:"}},
        {"redo past the end", {"undo:", "redo:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas->graphicsList().removeAllObjects();
        ZCTextGraphic& shape = textGraphic({{20, 20}, {60, 40}}, "");
        ZCSymbolGraphic& other = symbol({{200, 100}, {40, 40}});
        // Done after both graphics are added, so the first undo meets the typing and not the
        // making of a shape.
        ledger->reset(nullptr);
        Hand hand(*view);
        view->clearSelection();
        view->addGraphicToSelection(shape);
        hand.click({50, 40}, {.clicks = 2});
        ASSERT_TRUE(shape.text().isEditing());
        typeKeys("Plan");
        hand.click({120, 150});
        ASSERT_FALSE(shape.text().isEditing());
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            // The first step opens the editor again, the last closes it.
            ASSERT_EQ(shape.text().isEditing(), i > 0) << "before step " << i;
            app().sendAction(pf::Selector(c.steps[i]), nullptr, nullptr);
        }
        EXPECT_FALSE(shape.text().isEditing());
        EXPECT_EQ(window->firstResponder(), view.get());
        view->clearSelection();
        view->addGraphicToSelection(other);
        // The Delete character reaches the selected shape only if keys go to the canvas again. A
        // first responder left on the closed editor would swallow it.
        typeKeys("\x7f");
        EXPECT_FALSE(canvas->graphicsList().containsObject(other));
    }
}

// Home and End move the caret of a text being edited on the canvas to its line's ends, where what
// is typed next goes.
TEST_F(TextGraphicTest, HomeAndEndMoveTheCaretOfACanvasText)
{
    CanvasFieldEditor editor;
    canvas->setDefaultFont(pf::Font::named("Helvetica", 12).get());
    ZCTextGraphic& shape = textGraphic({{20, 20}, {200, 40}}, "Hello week");
    // The caret starts after the third letter, away from both ends, so each key has to move it.
    shape.selectText(3, 3);
    ASSERT_TRUE(shape.text().isEditing());
    Hand hand(*window->contentView());
    // U+F72B and U+F729 are the function-key characters for End and Home. End takes the caret from
    // 3 to 10, where the exclamation mark goes, and Home takes it back to 0 for the other
    // character. The frame is 200 wide so that the text stays on one line and the line's ends are
    // the text's ends.
    hand.type("\uF72B", pf::modifier::FunctionKey);
    hand.type("!");
    hand.type("\uF729", pf::modifier::FunctionKey);
    hand.type("<");
    EXPECT_EQ(shape.text().fieldEditor()->string(), "<Hello week!");
}

} // namespace
