/*
 * Drives text fields by mouse and keyboard and checks their values, who holds the keys and what
 * their delegate, observers and target are told. A window has one field editor, which moves into
 * whichever field is being edited, so several tests compare its pointer across fields. Listener
 * logs messages in arrival order, which lets a test check the sequence as well as the content.
 * Return sends the action, while leaving by Tab, a click or a change of first responder only
 * stores the text.
 */
#include <functional>
#include <pf/Dictionary.h>
#include <pf/Form.h>
#include <pf/NotificationCenter.h>
#include <pf/Number.h>
#include <pf/Text.h>
#include <pf/TextField.h>
#include <pf/Window.h>
#include <testsupport/ControlFixture.h>

namespace {

// Tells what it hears: its own control-delegate messages and the control-text notifications of any
// object, with the movement that ended editing.
class Listener : public pf::Object, public pf::ControlDelegate {
public:
    Listener()
    {
        auto& centre = pf::NotificationCenter::defaultCenter();
        for (std::string_view name : {pf::ControlTextDidBeginEditingNotification,
                 pf::ControlTextDidChangeNotification, pf::ControlTextDidEndEditingNotification}) {
            // The callback holds a raw this, so the destructor has to remove the observer before
            // the object goes. Posted names get the prefix "posted ", which tells them apart from
            // direct delegate calls in the same log.
            centre.addObserver(
                *this, [this](pf::Notification& n) { heard.push_back("posted " + shortName(n.name())); },
                name);
        }
    }
    ~Listener() override { pf::NotificationCenter::defaultCenter().removeObserver(*this); }

    // Logs the text as it stands when the question is asked. An empty optional leaves the decision
    // to the control, while false keeps the editing going.
    std::optional<bool> controlTextShouldEndEditing(pf::Control&, pf::Text& editor) override
    {
        heard.push_back("should end " + editor.string());
        return refuseEnd ? std::optional<bool>(false) : std::nullopt;
    }
    void controlTextDidBeginEditing(pf::Notification& n) override { told("begin", n); }
    void controlTextDidChange(pf::Notification& n) override { told("change", n); }
    // A missing movement is stored as -1 so that it can't pass for a real code. The hook runs
    // last, after this end is on record, because it may itself start editing elsewhere.
    void controlTextDidEndEditing(pf::Notification& n) override
    {
        told("end", n);
        auto* movement = n.userInfo()->objectForKeyAs<pf::Number>(pf::TextMovementKey);
        movements.push_back(movement ? movement->intValue() : -1);
        if (whenEnded)
            whenEnded();
    }

    std::vector<std::string> heard;
    std::vector<int> movements;
    bool refuseEnd{false};
    // Called from inside the end-of-editing message, while the field is still handling the key, so
    // a test can move the keys or hide the window at that moment.
    std::function<void()> whenEnded;

private:
    // Cuts the common prefix by length: "NSControlTextDidChangeNotification" becomes
    // "DidChangeNotification". A name shorter than the prefix would make substr throw.
    static std::string shortName(const std::string& name)
    {
        return name.substr(std::string("NSControlText").size());
    }
    // Adds a suffix when the notification carries no field editor, so a missing entry fails the
    // comparison of heard.
    void told(std::string what, pf::Notification& n)
    {
        bool named = n.userInfo() && n.userInfo()->objectForKey(pf::FieldEditorKey);
        heard.push_back(what + (named ? "" : " without editor"));
    }
};

class TextFieldTest : public ControlTest {
protected:
    TextFieldTest()
    {
        field = pf::TextField::make({{10, 10}, {120, 22}});
        field->setTarget(target.get());
        field->setAction(pf::Selector("act:"));
        field->setDelegate(listener.get());
        add(field);
    }

    // Made before the constructor body runs, so setDelegate there gets a live object; field itself
    // is filled in by the body.
    pf::Ref<Listener> listener = pf::make<Listener>();
    pf::Ref<pf::TextField> field;
};

TEST_F(TextFieldTest, EditingThroughTheFieldEditorReportsToDelegateAndObservers)
{
    field->setStringValue("ab");
    // The click falls to the right of the short text, so the caret goes after "ab" and the typed
    // "cd" is appended.
    press(*field, {{100, 11}});
    pf::Text* editor = field->currentEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(window->firstResponder(), editor);
    EXPECT_TRUE(editor->isFieldEditor());
    EXPECT_EQ(editor->superview(), field.get());
    EXPECT_EQ(editor->string(), "ab");
    EXPECT_TRUE(listener->heard.empty()) << "a click alone changes nothing";

    typeKeys("cd");
    EXPECT_EQ(field->stringValue(), "abcd") << "the value takes the text being edited";
    typeKeys("\r");
    // Begin is told at the first change, not at the click. The delegate hears each message before
    // the observers do, and two characters typed in one event make one change. The question
    // whether to end comes before the end itself.
    EXPECT_EQ(listener->heard,
        (std::vector<std::string>{"begin", "posted DidBeginEditingNotification", "change",
            "posted DidChangeNotification", "should end abcd", "end", "posted DidEndEditingNotification"}));
    EXPECT_EQ(listener->movements, (std::vector<int>{pf::textmovement::Return}));
    EXPECT_EQ(field->cell()->stringValue(), "abcd");
    ASSERT_EQ(target->received.size(), 1u) << "Return sends the action";
    EXPECT_EQ(target->received[0].sender, field.get());
    EXPECT_EQ(field->currentEditor(), editor) << "the field keeps the keys";
    // Return leaves the editor in the field with the whole text selected, so the next typing
    // replaces it.
    EXPECT_EQ(editor->selection(), (std::pair<long, long>(0, 4)));
}

TEST_F(TextFieldTest, ClickingAnotherFieldEndsEditingWithoutTheAction)
{
    pf::Ref<pf::TextField> other = pf::TextField::make({{10, 60}, {120, 22}});
    add(other);
    field->selectText(nullptr);
    pf::Text* editor = field->currentEditor();
    ASSERT_NE(editor, nullptr);
    // The field is empty, so selecting all of it gives a bare caret at 0.
    EXPECT_EQ(editor->selection(), (std::pair<long, long>(0, 0)));
    typeKeys("x");
    press(*other, {{5, 5}});
    EXPECT_EQ(field->stringValue(), "x");
    // A click elsewhere ends editing by loss of the keys, which reports Other instead of a key's
    // movement, and the target hears nothing.
    EXPECT_EQ(listener->movements, (std::vector<int>{pf::textmovement::Other}));
    EXPECT_TRUE(target->received.empty());
    EXPECT_EQ(other->currentEditor(), editor) << "one field editor serves the window";
    EXPECT_EQ(field->currentEditor(), nullptr);
}

// Tab and back-tab go from field to field in reading order, through a form's entries, past labels
// and disabled fields, and round again; the field left keeps what was typed.
TEST_F(TextFieldTest, TabAndBackTabMoveEditingFromFieldToField)
{
    // A larger y is higher up here: this row at 140, the form at 80, the label and disabled field
    // at 40, and the fixture's field last at 10.
    pf::Ref<pf::TextField> topLeft = pf::TextField::make({{10, 140}, {60, 22}});
    pf::Ref<pf::TextField> topRight = pf::TextField::make({{80, 140}, {60, 22}});
    pf::Ref<pf::Form> form = pf::Form::make({{10, 80}, {200, 0}});
    pf::FormCell& name = form->addEntry("Name:");
    pf::FormCell& city = form->addEntry("City:");
    form->sizeToCells();
    pf::Ref<pf::TextField> label = pf::TextField::make({{10, 40}, {60, 22}});
    pf::Ref<pf::TextField> disabled = pf::TextField::make({{80, 40}, {60, 22}});
    label->setEditable(false);
    disabled->setEnabled(false);
    add(form);
    // Added out of reading order, so the test passes only if Tab goes by position and not by the
    // order of the subviews.
    for (const auto& view : {topRight, disabled, label, topLeft})
        add(view);

    // One key an event, as a person types them.
    topLeft->selectText(nullptr);
    typeKeys("1");
    typeKeys("\t");
    EXPECT_EQ(topLeft->stringValue(), "1");
    EXPECT_NE(topRight->currentEditor(), nullptr) << "the field to the right is next";
    // The 2 goes into topRight, Ann and Paris into the two entries of the form, and the last Tab
    // leaves the form for the fixture's field.
    for (const char* keys : {"2", "\t", "Ann", "\t", "Paris", "\t"})
        typeKeys(keys);
    EXPECT_EQ(name.stringValue(), "Ann") << "then the form's entries, in order";
    EXPECT_EQ(city.stringValue(), "Paris");
    EXPECT_NE(field->currentEditor(), nullptr) << "then the row below, past the label and the disabled field";
    typeKeys("\t");
    EXPECT_NE(topLeft->currentEditor(), nullptr) << "and round to the first";
    typeKeys("\x19");
    EXPECT_NE(field->currentEditor(), nullptr) << "back-tab goes back";
    typeKeys("\x19");
    // The second back-tab enters the form from below, so it lands on the last entry, index 1, and
    // not on the first.
    EXPECT_EQ(form->indexOfSelectedItem(), 1);
    EXPECT_NE(form->currentEditor(), nullptr);
    EXPECT_EQ(topRight->stringValue(), "2");
    // Only the fixture's field has the listener as delegate, so the list holds just its two
    // departures: Tab to topLeft, then back-tab into the form.
    EXPECT_EQ(listener->movements, (std::vector<int>{pf::textmovement::Tab, pf::textmovement::Backtab}));
    EXPECT_TRUE(target->received.empty()) << "only Return sends the action";
}

// After Return a field of a panel keeps the keys, its text selected, as a find field does: Return again
// sends the action again, and a word typed replaces the text. Where the end of editing gave the keys
// to another field, or took the panel off the screen, they stay there; the field editor taken off its
// field never has them.
TEST_F(TextFieldTest, AfterReturnAPanelsFieldKeepsTheKeys)
{
    pf::Ref<pf::Panel> panel = pf::Panel::make({{100, 100}, {300, 200}});
    panel->makeKeyAndOrderFront(nullptr);
    pf::Ref<pf::TextField> other = pf::TextField::make({{10, 60}, {120, 22}});
    // Uses the fixture's own field, which brings its delegate, target and action along into the
    // panel.
    for (const auto& each : {field, other})
        panel->contentView()->addSubview(*each);
    Hand hand(*panel->contentView());
    field->selectText(nullptr);
    // The first Return ends the edit of "beta" and the next two come with nothing newly typed, yet
    // each counts as an action.
    for (const char* keys : {"b", "eta", "\r", "\r", "\r"})
        hand.type(keys);
    EXPECT_EQ(target->received.size(), 3u) << "each Return sends the action";
    pf::Text* editor = field->currentEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(panel->firstResponder(), editor);
    EXPECT_EQ(editor->selection(), (std::pair<long, long>(0, 4)));
    for (const char* keys : {"alpha", "\r"})
        hand.type(keys);
    EXPECT_EQ(field->stringValue(), "alpha") << "the word typed replaced the text";
    EXPECT_EQ(target->received.size(), 4u);

    // Starts editing in the other field while the first is still ending. The field must not take
    // the editor back afterwards, although its action is still sent.
    listener->whenEnded = [&] { other->selectText(nullptr); };
    hand.type("\r");
    EXPECT_EQ(other->currentEditor(), editor) << "the keys stay where the end of editing gave them";
    EXPECT_EQ(field->currentEditor(), nullptr);

    listener->whenEnded = [&] { panel->orderOut(nullptr); };
    // This moves the editor back from other. That field has no delegate set, so the hook waits for
    // the Return below and the panel is still on screen here.
    field->selectText(nullptr);
    hand.type("\r");
    EXPECT_EQ(field->currentEditor(), nullptr) << "a panel off the screen keeps no editing";
    EXPECT_EQ(editor->superview(), nullptr);
    EXPECT_FALSE(panel->makeFirstResponder(editor));
    EXPECT_EQ(panel->firstResponder(), panel.get());
    // Four actions before the hooks were set, plus one for each Return with a hook: moving the
    // keys or hiding the panel doesn't suppress the action.
    EXPECT_EQ(target->received.size(), 6u);
}

TEST_F(TextFieldTest, EditingStaysWhenTheEntryOrTheDelegateRefuses)
{
    field->cell()->setEntryType(pf::EntryType::PositiveInt);
    field->selectText(nullptr);
    // The entry type rejects 0 at Return, so the beep sounds, no action goes out and the editor
    // stays with the text.
    typeKeys("0\r");
    EXPECT_NE(field->currentEditor(), nullptr) << "0 is no positive integer";
    EXPECT_EQ(app().beepCount(), 1);
    // The literal is split because a hex escape takes in every hex digit that follows; joined, the
    // 1 and 2 would become part of it. The backspace removes the rejected 0.
    typeKeys("\x08"
             "12\r");
    EXPECT_EQ(field->intValue(), 12);
    EXPECT_EQ(target->received.size(), 1u);

    listener->refuseEnd = true;
    field->selectText(nullptr);
    EXPECT_EQ(field->currentEditor()->selection(), (std::pair<long, long>(0, 2)))
        << "selectText selects it all";
    // The 7 replaces the selected "12" and is a valid entry, so this time only the delegate's
    // refusal holds the editor.
    typeKeys("7\r");
    EXPECT_NE(field->currentEditor(), nullptr);
    listener->refuseEnd = false;
    // Ends editing by taking the keys away. The 7 is stored, but the action count stays at 1
    // because no Return was accepted.
    window->makeFirstResponder(window.get());
    EXPECT_EQ(field->intValue(), 7);
    EXPECT_EQ(target->received.size(), 1u);
}

TEST_F(TextFieldTest, SettingTheValueAbortsEditing)
{
    field->selectText(nullptr);
    typeKeys("typed");
    // The new value wins over the text being typed: "typed" is discarded, the editor leaves the
    // field and the keys go back to the window.
    field->setStringValue("set");
    EXPECT_EQ(field->currentEditor(), nullptr);
    EXPECT_EQ(field->stringValue(), "set");
    EXPECT_EQ(window->firstResponder(), window.get());
    field->setFloatValue(2.5f);
    EXPECT_EQ(field->stringValue(), "2.5");
    // Reading a number takes the leading digits and ignores the rest, so this gives 4.
    field->setStringValue("4 apples");
    EXPECT_EQ(field->intValue(), 4);
    field->setStringValue("apples");
    EXPECT_EQ(field->floatValue(), 0) << "text that is not a number reads as 0";

    // Empties the log so that its first entry comes from the edit below. Were the aborted edit
    // still counted as under way, that entry would be "change".
    listener->heard.clear();
    field->selectText(nullptr);
    typeKeys("z");
    EXPECT_EQ(listener->heard.front(), "begin") << "the editor begins anew after an aborted edit";
}

// The text class sets up the windows' field editors the first time it is used; a fresh process shows
// that first use.
TEST(TextClass, KeepsAFieldEditorFactoryTheHostSetFirst)
{
    std::string style = GTEST_FLAG_GET(death_test_style);
    // In this style the child process runs the test binary afresh instead of continuing from a
    // fork, so no earlier test has used the text class there. The old style is put back at the
    // end, since the flag is global to the run.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child sets its own factory, triggers the class set-up, then swaps the factory out to see
    // which one was installed. It exits with 0 only if that one still returns the host's view; an
    // empty factory gives 1 without being called. _Exit ends the process without running
    // destructors or exit handlers.
    EXPECT_EXIT(
        {
            pf::Ref<pf::View> hostEditor = pf::make<pf::View>();
            pf::Window::setFieldEditorFactory([&] { return hostEditor; });
            pf::Text::classObject();
            auto factory = pf::Window::setFieldEditorFactory({});
            std::_Exit(factory && factory().get() == hostEditor.get() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

} // namespace
