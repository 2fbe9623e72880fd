/*
 * Drives in-place text editing through a real window: a test puts a graphic on the canvas, begins
 * editing, sends key events to the field editor and then checks the selection, the model's text or
 * the archive. Typed characters stay in the field editor until editing ends or is saved; only then
 * does the graphic's text change. The fixture shares one canvas, window, view and ledger across a
 * test, and undo and redo go through that ledger. Several tests compare whole archives as text, so
 * that a small difference in size or runs left by undo shows up.
 */
#include "LineFixtures.h"

#include <ZeltDraw/SHShape.h>
#include <ZeltDraw/ZCGradedSymbolGraphic.h>
#include <ZeltDraw/ZCGraphicEdit.h>
#include <ZeltDraw/ZCLabeledLineGraphic.h>
#include <ZeltDraw/ZCText.h>
#include <ZeltDraw/ZCTextGraphic.h>
#include <cmath>
#include <cstdlib>
#include <editledger/CMEditLedger.h>
#include <filesystem>
#include <pf/Font.h>
#include <pf/NotificationCenter.h>
#include <pf/Number.h>
#include <pf/PropertyList.h>
#include <pf/String.h>
#include <pf/View.h>
#include <pf/Window.h>
#include <testsupport/AppKitFixture.h>
#include <testsupport/CanvasFieldEditor.h>
#include <testsupport/DrawingFixture.h>
#include <testsupport/LedgerFixture.h>

namespace {

// A canvas view as the editor makes one: a flipped view in a window that shows the canvas; it
// records the keys the field editor passes on.
class EditingView final : public pf::View, public ZCCanvasDisplayer {
public:
    // Builds the view together with its display data, then introduces that data and the view to
    // the canvas. The view is kept only weakly by nobody but its caller and the window, so hold on
    // to the returned reference while the canvas is in use.
    static pf::Ref<EditingView> showing(ZCCanvas& canvas, const pf::Rect& frame)
    {
        pf::Ref<EditingView> view = pf::make<EditingView>(frame);
        view->m_canvas = &canvas;
        view->data = pf::make<ZCDisplayData>();
        view->data->setDisplayView(view.get());
        canvas.addDisplayData(*view->data);
        canvas.setCurrentDisplayView(view.get());
        return view;
    }
    explicit EditingView(const pf::Rect& frame)
        : pf::View(frame)
    {
    }

    bool isFlipped() const override { return true; }
    bool acceptsFirstResponder() const override { return true; }
    // Takes the first character only, which is enough for the Tab test; that test clears the list
    // before each key and asks whether anything arrived.
    void keyDown(pf::Event& event) override { keys.push_back(event.firstCharacter()); }
    pf::Object& displayerObject() override { return *this; }
    ZCCanvas* displayedCanvas() const override { return m_canvas.get(); }
    // The drawing requests are swallowed: these tests look at the model and the field editor, and
    // the one that looks at pixels draws its graphics into a bitmap itself.
    void doInvalidateRect(const pf::Rect&) override { }
    void doDrawInvalid() override { }
    void doDisableDrawInvalid() override { }
    void doReenableDrawInvalid() override { }
    // Plain pointers without ownership, good for comparing identity while the test still holds the
    // graphics.
    void addGraphicToSelection(ZCGraphic& g) override { selected.push_back(&g); }
    void clearSelection() override { selected.clear(); }

    pf::Ref<ZCDisplayData> data;
    std::vector<char32_t> keys;
    std::vector<ZCGraphic*> selected;

private:
    // Weak, so the view does not keep the canvas alive; the fixture's own reference does that.
    pf::Weak<ZCCanvas> m_canvas;
};

// The canvas, ledger and locator are made by their member initializers, so they exist when the
// constructor body runs; the window and view are made in the body, after the model classes and
// shapes are in place.
class TextEditingTest : public AppKitTest {
protected:
    TextEditingTest()
    {
        registerZeltDrawModelClasses();
        SHShapeManager::instance().instantiateAllKnownShapes();
        // Window content and view have the same 300 by 200 frame. A point in the flipped view
        // therefore lies at 200 minus its y in the window, which the mouse test relies on.
        window = pf::Window::make({{0, 0}, {300, 200}});
        view = EditingView::showing(*canvas, {{0, 0}, {300, 200}});
        window->setContentView(view.get());
        window->makeKeyAndOrderFront(nullptr);
        // The same ledger answers both ways of looking one up, so an edit is recorded where the
        // test can undo it, whichever way is asked.
        locator.anyView = locator.key = ledger.get();
    }

    // The frame is only a starting frame: update() refits a free text's height to its words, so a
    // test that needs the final size must read the bounds afterwards. The string is set once the
    // graphic is on the canvas.
    pf::Ref<ZCFlexTextGraphic> freeText(const pf::Rect& frame, std::string_view text)
    {
        pf::Ref<ZCFlexTextGraphic> g = ZCGraphic::graphicWithCanvas<ZCFlexTextGraphic>(canvas.get());
        g->setBounds(frame);
        canvas->addGraphic(*g);
        g->setString(text);
        g->update();
        return g;
    }
    // A labelled line on the canvas between two vertices of its own.
    pf::Ref<ZCLabeledLineGraphic> labeledLine(pf::Point from, pf::Point to)
    {
        pf::Ref<ZCLabeledLineGraphic> line = ZCGraphic::graphicWithCanvas<ZCLabeledLineGraphic>(canvas.get());
        // The vertices go onto the canvas before the line that uses them, and in the order given,
        // so corner 0 is the start point and corner 1 the end point.
        for (pf::Point p : {from, to}) {
            pf::Ref<ZCVertex> v = ZCGraphic::graphicWithCanvas<ZCVertex>(canvas.get());
            v->setPoint(p);
            canvas->addGraphic(*v);
            line->addCorner(*v);
        }
        canvas->addGraphic(*line);
        line->update();
        return line;
    }
    // One event may carry several characters, so a whole phrase, even with the closing Enter as
    // \x03, is sent by a single keyDown.
    pf::Ref<pf::Event> typed(std::string characters, unsigned flags = 0)
    {
        return key(std::move(characters), window->windowNumber(), now(), flags);
    }

    pf::Ref<ZCCanvas> canvas = ZCCanvas::canvas();
    pf::Ref<pf::Window> window;
    pf::Ref<EditingView> view;
    pf::Ref<CMEditLedger> ledger = pf::make<CMEditLedger>();
    TestLedgerLocator locator;

private:
    // Declared last and so destroyed first, while the window, view and ledger it may have worked
    // with still exist.
    CanvasFieldEditor m_fieldEditor;
};

TEST_F(TextEditingTest, TheFieldEditorEditsTheTextInPlaceAndEndsWithItsMovement)
{
    pf::Ref<ZCFlexTextGraphic> g = freeText({{20, 20}, {150, 40}}, "old");
    std::vector<double> movements;
    // The string's content does not matter; the object serves as the identity under which the
    // block is registered and later removed.
    pf::Ref<pf::Object> observer = pf::String::make("observer");
    pf::NotificationCenter::defaultCenter().addObserver(
        *observer,
        [&](pf::Notification& n) {
            // A missing or foreign movement value is recorded as -1 instead of being dereferenced,
            // so the comparison below fails with a readable list.
            auto* code = dynamic_cast<pf::Number*>(n.userInfo()->objectForKey(pf::TextMovementKey));
            movements.push_back(code ? code->doubleValue() : -1);
        },
        pf::TextDidEndEditingNotification);

    g->editText(nullptr);
    ZCTextThing& text = g->text();
    pf::Text* editor = text.fieldEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_NE(dynamic_cast<ZCText*>(editor), nullptr);
    EXPECT_EQ(editor->superview(), view.get());
    EXPECT_EQ(window->firstResponder(), editor);
    // The three characters of \"old\" are all selected, which is why the next key event replaces
    // them instead of adding to them.
    EXPECT_EQ(editor->selection(), (std::pair<long, long>{0, 3}));
    EXPECT_EQ(editor->frame().origin, text.actualBounds().origin);
    EXPECT_TRUE(text.isEditing());
    // Asking again while the text is edited changes nothing.
    EXPECT_TRUE(text.edit(nullptr));
    EXPECT_EQ(text.fieldEditor(), editor);

    // The editor shows the new word at once while the model keeps the old one. Anything that reads
    // the model during editing sees the text from before the typing.
    editor->keyDown(*typed("new"));
    EXPECT_EQ(editor->string(), "new");
    EXPECT_EQ(text.stringValue(), "old");

    // Enter ends editing as Return does.
    editor->keyDown(*typed("\x03"));
    pf::NotificationCenter::defaultCenter().removeObserver(*observer);
    // Exactly one end was announced, and Enter was reported with Return's movement. The observer
    // is already gone here because its block writes to a local vector, and the undo and redo below
    // open and close the editor again.
    EXPECT_EQ(movements, std::vector<double>{static_cast<double>(pf::textmovement::Return)});
    // Ending does four things together: the text stops editing, the editor leaves the view, the
    // typed words reach the model and the canvas view gets the keys back.
    EXPECT_FALSE(text.isEditing());
    EXPECT_EQ(editor->superview(), nullptr);
    EXPECT_EQ(text.stringValue(), "new");
    EXPECT_EQ(window->firstResponder(), view.get());

    // Undoing past the end of the editing opens the field editor again; redoing closes it.
    ledger->undo(nullptr);
    EXPECT_TRUE(text.isEditing());
    ledger->redo(nullptr);
    EXPECT_FALSE(text.isEditing());
}

TEST_F(TextEditingTest, SavingAnyChangesTakesTheEditorsTextAndGoesOnEditing)
{
    pf::Ref<ZCFlexTextGraphic> g = freeText({{20, 20}, {150, 40}}, "old");
    g->editText(nullptr);
    ZCTextThing& text = g->text();
    ASSERT_NE(text.fieldEditor(), nullptr);
    text.fieldEditor()->keyDown(*typed("new"));
    // Copies the editor's characters into the model without closing the editor, unlike Enter,
    // which does both.
    text.saveAnyChanges();
    EXPECT_EQ(text.stringValue(), "new");
    EXPECT_TRUE(text.isEditing());
    // Editing is still on at this point, so the editor is closed before the graphic goes out of
    // scope.
    text.resignFieldEditor();
}

TEST_F(TextEditingTest, ADoubleClickEditsAnUnlockedTextOnly)
{
    // The locked text comes first, and each round makes a graphic of its own, so the state of one
    // round cannot explain the result of the next.
    for (bool locked : {true, false}) {
        pf::Ref<ZCFlexTextGraphic> g = freeText({{20, 20}, {150, 40}}, "words");
        g->setLocked(locked);
        // The window's y grows upward; the view is flipped over all of it.
        pf::Ref<pf::Event> up
            = mouse(pf::EventType::LeftMouseUp, {60, 200 - 30}, window->windowNumber(), now(), 0, 2);
        // Queued before the double click, because the call below handles the press before control
        // returns here, and an up event posted later would come too late for it. For the locked
        // text none is queued, as no editor opens to take it.
        if (!locked)
            app().postEvent(*up);
        // Window point (60, 170) is view point (60, 30), which lies inside the text's frame
        // starting at (20, 20).
        g->doubleClick(
            mouse(pf::EventType::LeftMouseDown, {60, 200 - 30}, window->windowNumber(), now(), 0, 2).get());
        EXPECT_EQ(g->text().isEditing(), !locked) << locked;
        if (g->text().isEditing())
            g->text().resignFieldEditor();
    }
}

TEST_F(TextEditingTest, PaleTextIsEditedOnAPaleGrayBackground)
{
    struct Case {
        float white;
        float background;
    };
    // White text gets a background of two thirds white, on which it can be read; black text keeps
    // a white one.
    for (const Case& c : {Case{1.0f, 2.0f / 3.0f}, Case{0.0f, 1.0f}}) {
        pf::Ref<ZCFlexTextGraphic> g = freeText({{20, 20}, {150, 40}}, "words");
        g->text().changeFontColor(*pf::Color::calibratedWhite(c.white, 1));
        g->editText(nullptr);
        ASSERT_NE(g->text().fieldEditor(), nullptr);
        // Converted to calibrated white first, so that a gray level can be read from it whatever
        // colour space the editor's background was given in.
        pf::Ref<pf::Color> background
            = g->text().fieldEditor()->backgroundColor().usingColorSpace(pf::ColorSpace::CalibratedWhite);
        EXPECT_FLOAT_EQ(background->whiteAlpha().white, c.background) << c.white;
        g->text().resignFieldEditor();
    }
}

// Contrast with editText(nullptr), which selects the whole text: there an \"a\" would replace
// \"bc\". Begun with a key event, the editor inserts that key at the front and keeps the rest,
// giving \"abc\".
TEST_F(TextEditingTest, EditingBegunByAKeyTypesItAtTheStart)
{
    pf::Ref<ZCFlexTextGraphic> g = freeText({{20, 20}, {150, 40}}, "bc");
    g->text().edit(typed("a").get());
    ASSERT_NE(g->text().fieldEditor(), nullptr);
    EXPECT_EQ(g->text().fieldEditor()->string(), "abc");
}

// Five keys go to one editor that stays open throughout. Plain Tab and Shift with back-tab (\x19)
// must reach the view; Tab with Command, Control or Alternate must not.
TEST_F(TextEditingTest, TabAndBackTabGoToTheCanvasViewUnlessModified)
{
    struct Case {
        const char* key;
        unsigned flags;
        bool passed;
    };
    pf::Ref<ZCFlexTextGraphic> g = freeText({{20, 20}, {150, 40}}, "");
    g->editText(nullptr);
    pf::Text* editor = g->text().fieldEditor();
    ASSERT_NE(editor, nullptr);
    for (const Case& c : {Case{"\t", 0, true}, Case{"\x19", pf::modifier::Shift, true},
             Case{"\t", pf::modifier::Command, false}, Case{"\t", pf::modifier::Control, false},
             Case{"\t", pf::modifier::Alternate, false}}) {
        view->keys.clear();
        editor->keyDown(*typed(c.key, c.flags));
        // The key is printed as a number, since a tab would be invisible in a failure message.
        EXPECT_EQ(!view->keys.empty(), c.passed) << int(c.key[0]) << " " << c.flags;
    }
    // Alternate-Tab typed a tab into the text.
    EXPECT_NE(editor->string().find('\t'), std::string::npos);
}

// Calls the filter directly, with no editor or window involved. Enter (3) turns into Return's
// movement and Alternate-Tab stays the character 9, while carriage return must give whatever the
// standard filter gives, so that case asks pf::editorFilter for its expected value.
TEST_F(TextEditingTest, TheEditorFilterEndsOnEnterAndTypesAlternateTab)
{
    struct Case {
        char32_t character;
        unsigned flags;
        char32_t answer;
    };
    for (const Case& c : {Case{3, 0, pf::textmovement::Return}, Case{9, pf::modifier::Alternate, 9},
             Case{13, 0, pf::editorFilter(13, 0, 0)}, Case{'a', 0, 'a'}})
        EXPECT_EQ(ZCEditorFilter(c.character, c.flags, 0), c.answer) << int(c.character);
}

TEST_F(TextEditingTest, AFindInAGraphicThatIsNotEditedOpensItOnTheMatch)
{
    pf::Ref<ZCFlexTextGraphic> a = freeText({{20, 20}, {150, 40}}, "first cat");
    pf::Ref<ZCFlexTextGraphic> b = freeText({{20, 100}, {150, 40}}, "second cat");
    // The last argument holds the search flags, where 1 searches forward and 0 backward. In
    // \"second cat\" the match starts after six letters and a space, hence the selection 7 to 10.
    EXPECT_TRUE(b->text().checkSpelling(false, "cat", false, false, 1));
    ASSERT_TRUE(b->text().isEditing());
    EXPECT_EQ(b->text().fieldEditor()->selection(), (std::pair<long, long>{7, 10}));
    // The graphic with the match becomes the view's one selected graphic; the other text, which
    // also contains \"cat\", is left alone because the search was asked of this one.
    EXPECT_EQ(view->selected, std::vector<ZCGraphic*>{b.get()});
    // Backward from the end of a text.
    EXPECT_TRUE(a->text().checkSpelling(false, "f", false, false, 0));
    EXPECT_EQ(a->text().fieldEditor()->selection(), (std::pair<long, long>{0, 1}));
}

TEST_F(TextEditingTest, EndingALabelsEditingEmptyHidesTheLabel)
{
    pf::Ref<ZCLabeledLineGraphic> line = labeledLine({20, 100}, {200, 100});
    // The line was made without a label; opening the editor gives it one, with five characters
    // that are all selected.
    line->editText(nullptr);
    ASSERT_TRUE(line->labeled());
    pf::Text* editor = line->text()->fieldEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->selection(), (std::pair<long, long>{0, 5}));
    // Taken with the editor open but before any key, because this is the state a single undo of
    // the typing must bring back.
    std::string shown = pf::propertyListText(*line->archiveDictionary());
    // Backspace removes the whole selection, so one key empties the label before Enter ends the
    // editing.
    editor->keyDown(*typed("\x08"));
    editor->keyDown(*typed("\x03"));
    EXPECT_FALSE(line->labeled());
    // Hidden is not deleted: the archive still has an entry for the text after the label
    // disappears.
    EXPECT_NE(line->archiveDictionary()->objectForKey("text"), nullptr);
    // Undoing the typing shows the label again, as it was.
    ledger->undo(nullptr);
    EXPECT_TRUE(line->labeled());
    EXPECT_EQ(pf::propertyListText(*line->archiveDictionary()), shown);
}

// Typing fits the label's height to fractions of a point; a later edit that places the label again
// must not shrink it where undo cannot give it back.
TEST_F(TextEditingTest, UndoingAnEditThatPlacesATypedLabelAgainGivesBackItsSize)
{
    // A named font gives the label measured heights to work with instead of leaving them to the
    // canvas's default.
    canvas->setDefaultFont(pf::Font::named("Helvetica", 12).get());
    pf::Ref<ZCLabeledLineGraphic> line = labeledLine({20, 100}, {200, 100});
    line->editText(nullptr);
    ASSERT_NE(line->text()->fieldEditor(), nullptr);
    line->text()->fieldEditor()->keyDown(*typed("two words\x03"));
    std::string typedOut = pf::propertyListText(*line->archiveDictionary());

    // Groups the move into one ledger step: the change must run inside record() and the edit must
    // be ended before undo, so that the single undo takes back the offset and leaves the typing.
    // The archives are compared as text, which would show even a fraction of a point lost from the
    // label's height.
    ZCGraphicEdit edit(nullptr, {pf::Ref<ZCGraphic>(line)});
    edit.record(*line, [&] { line->setLabelOffset(10); });
    edit.end();
    ledger->undo(nullptr);
    EXPECT_EQ(pf::propertyListText(*line->archiveDictionary()), typedOut);
}

// A small canvas drawn into a bitmap: text graphics, a labelled line and a graded symbol.
TEST_F(TextEditingTest, ACanvasOfTextsDrawsItsTextInsideItsShapes)
{
    canvas->setDefaultFont(pf::Font::named("Helvetica", 12).get());
    pf::Ref<ZCTextGraphic> box = ZCGraphic::graphicWithCanvas<ZCTextGraphic>(canvas.get());
    box->setBounds({{10, 10}, {120, 50}});
    box->graphicStyle().setFramed(true);
    box->setString("A text graphic");
    pf::Ref<ZCFlexTextGraphic> ellipse = freeText({{150, 10}, {130, 40}}, "Free text in an ellipse grows");
    ellipse->setShape(SHShapeManager::instance().findShapeNamed("Circle"));
    ellipse->graphicStyle().setFramed(true);
    ellipse->update();
    pf::Ref<ZCGradedSymbolGraphic> graded = ZCGraphic::graphicWithCanvas<ZCGradedSymbolGraphic>(canvas.get());
    graded->setBounds({{150, 120}, {130, 60}});
    graded->gradedStyle().setFilled(true);
    graded->gradedStyle().setFramed(true);
    graded->gradedStyle().setFillColor(*pf::Color::calibratedRGB(1, 1, 0.6f, 1));
    graded->gradedStyle().setEndFillColor(*pf::Color::calibratedRGB(0.2f, 0.4f, 0.9f, 1));
    graded->gradedStyle().setNewFillType(3);
    graded->setString("Graded");
    graded->text().setTextPlacement(ZCTextThing::Middle);
    canvas->addGraphic(*box);
    canvas->addGraphic(*ellipse);
    canvas->addGraphic(*graded);
    pf::Ref<ZCLabeledLineGraphic> line = labeledLine({20, 150}, {130, 150});
    line->graphicStyle().setFilled(true);
    line->graphicStyle().setFillColor(pf::Color::white());
    line->setLabel("Label");

    BitmapScene scene(300, 200, true);
    // Drawn one by one in this order straight into the bitmap, as the view's own drawing methods
    // do nothing.
    for (ZCGraphic* g : std::initializer_list<ZCGraphic*>{box.get(), ellipse.get(), graded.get(), line.get()})
        g->draw({{0, 0}, {300, 200}});
    // The picture is written for a person to look at; no check below reads the file.
    std::filesystem::path scratch = std::filesystem::path(testing::TempDir()) / "text-canvas";
    std::filesystem::create_directories(scratch);
    scene.bitmap->writePNG((scratch / "canvas.png").string());

    // Every text lies inside its graphic's frame, and some of it is dark there.
    for (ZCGraphic* g : std::initializer_list<ZCGraphic*>{box.get(), ellipse.get(), graded.get()}) {
        pf::Rect textBox = dynamic_cast<ZCTextGraphic*>(g)->text().bounds();
        EXPECT_TRUE(pf::containsRect(g->bounds(), textBox)) << g->typeName();
        int dark = 0;
        // Counts pixels darker than gray 80 within the text's own box. More than ten are asked
        // for, so a few stray dark pixels cannot pass for drawn words.
        for (int x = static_cast<int>(textBox.origin.x); x < textBox.origin.x + textBox.size.width; ++x)
            for (int y = static_cast<int>(textBox.origin.y); y < textBox.origin.y + textBox.size.height; ++y)
                dark += scene.grayAt(x, y) < 80;
        EXPECT_GT(dark, 10) << g->typeName();
    }
    // The free text's height follows its two lines.
    EXPECT_LE(std::abs(std::floor(ellipse->shape().inscribedRectForSymbol(*ellipse).size.height)
                  - std::ceil(ellipse->text().bounds().size.height)),
        1);
    // The line runs level at y 150, and the label must be centred on it to within a point, since
    // boxes may be cut to whole points.
    pf::Rect label = line->text()->bounds();
    EXPECT_NEAR(label.origin.y + label.size.height / 2, 150, 1);
}

TEST_F(TextEditingTest, UndoingTypingPutsBackTheTextAndItsGraphicExactly)
{
    struct Case {
        const char* name;
        bool free;
        const char* shape;
        const char* before;
        const char* typed;
    };
    // Long enough to wrap in a frame 90 points wide, so typing it changes the height of a free
    // text as well as its characters.
    const char* longer = "several words that wrap onto the lines below";
    const Case cases[] = {
        {"empty free text", true, nullptr, "", "abc"},
        {"free text that grows", true, nullptr, "old", longer},
        {"free text in an ellipse", true, "Circle", "old", longer},
        {"symbol's text", false, nullptr, "old", longer},
        {"empty text opened and closed", true, nullptr, "", ""},
    };
    canvas->setDefaultFont(pf::Font::named("Helvetica", 12).get());
    // Flattens the whole canvas to text, so that frames, runs and placement are compared in one
    // go. The highestID entry is taken out, which keeps the comparison to the graphics' own state.
    auto archive = [&] {
        pf::Ref<pf::MutableDictionary> d = canvas->archiveDictionary();
        d->removeObjectForKey("highestID");
        return pf::propertyListText(*d);
    };
    for (const Case& c : cases) {
        // All cases share the fixture's canvas, and a graphic left from an earlier one would
        // appear in both archives.
        canvas->graphicsList().removeAllObjects();
        // An empty text is one never laid out: it has no runs, which its archive shows.
        pf::Ref<ZCFlexTextGraphic> g = ZCGraphic::graphicWithCanvas<ZCFlexTextGraphic>(canvas.get());
        g->setBounds({{20, 20}, {90, 37}});
        canvas->addGraphic(*g);
        if (*c.before)
            g->setString(c.before);
        if (c.shape)
            g->setShape(SHShapeManager::instance().findShapeNamed(c.shape));
        g->setFlexText(c.free);
        // Forgets the steps recorded while setting up. Otherwise the undo loop below would run on
        // past the editing and take the graphic's own setup apart.
        ledger->reset(nullptr);
        std::string before = archive();

        g->editText(nullptr);
        pf::Text* editor = g->text().fieldEditor();
        ASSERT_NE(editor, nullptr) << c.name;
        // An empty string sends no key at all, so that case only opens the editor and closes it.
        // Even so the archive must differ afterwards.
        if (*c.typed)
            editor->keyDown(*typed(c.typed));
        editor->keyDown(*typed("\x03"));
        std::string after = archive();
        EXPECT_NE(after, before) << c.name;

        // The first undo leaves the field editor open on the old text; the model is as it was.
        while (ledger->canUndo()) {
            // Compared after each step and not just after the last, so a step that leaves the
            // model halfway is caught. Only when all steps are undone must the editor be closed
            // too.
            ledger->undo(nullptr);
            EXPECT_EQ(archive(), before) << c.name;
        }
        EXPECT_FALSE(g->text().isEditing()) << c.name;
        while (ledger->canRedo())
            ledger->redo(nullptr);
        EXPECT_EQ(archive(), after) << c.name;
        EXPECT_FALSE(g->text().isEditing()) << c.name;
    }
}

TEST_F(TextEditingTest, TheEndOfALineFollowsAFreeTextRefittedToItsTypingAndItsUndo)
{
    canvas->setDefaultFont(pf::Font::named("Helvetica", 12).get());
    pf::Ref<ZCFlexTextGraphic> g = freeText({{20, 20}, {90, 37}}, "old");
    pf::Ref<ZCLabeledLineGraphic> line = labeledLine({65, 150}, {65, 250});
    // A reference to the line's own corner, so its point can be read again after each change
    // without looking it up; the line must outlive it.
    ZCVertex& end = line->cornerAtIndex(0);
    end.attachToGraphic(*g);
    // Moves the attached end onto the text's edge first. The position noted below is then the
    // attached one, not the (65, 150) the vertex was made with, and the reset keeps the attaching
    // itself out of the undo loop.
    line->update();
    ledger->reset(nullptr);
    pf::Point before = end.point();

    g->editText(nullptr);
    ASSERT_NE(g->text().fieldEditor(), nullptr);
    g->text().fieldEditor()->keyDown(*typed("several words that wrap onto the lines below\x03"));
    // The frame grew downwards, towards the line: its end is on the new lower edge.
    EXPECT_GT(end.point().y, before.y);
    // The end must sit exactly where the graphic says a connection belongs, so a line that moved
    // but stopped short of the new edge fails.
    EXPECT_EQ(end.point(), g->pointForConnection(end));
    while (ledger->canUndo())
        ledger->undo(nullptr);
    EXPECT_EQ(end.point(), before);
}

} // namespace
