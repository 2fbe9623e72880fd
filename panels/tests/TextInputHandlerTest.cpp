/*
 * Checks when a text input handler sends the action of an edited field, and how often. Once it
 * watches a window, the handler takes over the targets of its fields, remembers the control being
 * changed and sends that control's action on Return, on a change in another field, when the window
 * stops being key or when editing is ended by a call. The fixture's recorder gets the actions
 * through the window's delegate, so a test can count them by sender. Fields must be in the
 * handler's list before watchWindow is called.
 */
#include <ZeltPanels/ZITextInputHandler.h>
#include <pf/Array.h>
#include <pf/Class.h>
#include <pf/Form.h>
#include <pf/Responder.h>
#include <pf/TextField.h>
#include <testsupport/ControlFixture.h>

namespace {

// A handler that owns the fields it is given and answers "other:" itself.
class Handler : public ZITextInputHandler {
public:
    PF_CLASS();

    // Hands out the list itself, not a copy, so a test can add a form to it before the handler
    // starts watching.
    pf::Ref<pf::MutableArray> fields() override { return list; }
    void other(pf::Object* sender) { received.push_back(sender); }

    pf::Ref<pf::MutableArray> list = pf::MutableArray::make();
    std::vector<pf::Object*> received;
};

pf::Class& Handler::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("TextInputHandlerTestHandler", &ZITextInputHandler::classObject());
        c.addMethod("other:", &Handler::other);
        return c;
    }();
    return defined;
}

// Two fields whose actions reach the recorder through the window's delegate, once the handler has
// taken their targets.
class TextInputHandlerTest : public ControlTest {
protected:
    TextInputHandlerTest()
    {
        window->setDelegate(target.get());
        // The loop runs over the addresses of the two members because it creates the fields
        // itself. The first one lands at height 10, the second at 50.
        for (auto* field : {&a, &b}) {
            *field = pf::TextField::make({{10, field == &a ? 10.0f : 50.0f}, {120, 22}});
            (*field)->setTarget(target.get());
            (*field)->setAction(pf::Selector("act:"));
            add(*field);
            handler->list->addObject(*field);
        }
    }

    // Presses the field only if it has no editor yet. With one open, the keys simply continue the
    // edit, where another press could move the insertion point.
    void typeInto(pf::TextField& field, const std::string& text)
    {
        if (field.currentEditor() == nullptr)
            press(field, {{100, 11}});
        typeKeys(text);
    }
    // Counts by action and sender together. Tests that also check the size of the whole list catch
    // stray messages from elsewhere.
    std::size_t actsFrom(pf::Object* sender) const
    {
        return std::count_if(target->received.begin(), target->received.end(),
            [sender](const auto& each) { return each.action == "act:" && each.sender == sender; });
    }

    pf::Ref<pf::TextField> a;
    pf::Ref<pf::TextField> b;
    pf::Ref<Handler> handler = pf::make<Handler>();
};

TEST_F(TextInputHandlerTest, ReturnSendsTheActionOnceWithTheField)
{
    handler->watchWindow(window.get());
    // The field's own target is now one that swallows messages. What the field sends by itself on
    // Return ends there, and the recorder sees one action instead of two.
    EXPECT_EQ(a->target(), &pf::NullTarget::shared());
    typeInto(*a, "hello");
    EXPECT_EQ(handler->changingControl(), a.get());
    EXPECT_TRUE(target->received.empty()) << "nothing while typing";
    typeKeys("\r");
    EXPECT_EQ(actsFrom(a.get()), 1u);
    EXPECT_EQ(target->received.size(), 1u);
    EXPECT_EQ(handler->changingControl(), nullptr);

    // The field keeps the keys: a word typed after the Return replaces the value, entered by the next.
    typeKeys("bye");
    EXPECT_EQ(handler->changingControl(), a.get());
    typeKeys("\r");
    EXPECT_EQ(a->stringValue(), "bye");
    EXPECT_EQ(actsFrom(a.get()), 2u);
}

TEST_F(TextInputHandlerTest, AChangeInAnotherFieldCommitsThePendingOneFirst)
{
    handler->watchWindow(window.get());
    typeInto(*a, "1");
    // The press on the second field and the first key in it settle the first edit. The second one
    // is still pending, so it has sent nothing.
    typeInto(*b, "2");
    EXPECT_EQ(actsFrom(a.get()), 1u);
    EXPECT_EQ(actsFrom(b.get()), 0u);
    EXPECT_EQ(handler->changingControl(), b.get());
}

TEST_F(TextInputHandlerTest, ResigningKeyCommitsOnceAndBecomingKeyWatchesAgain)
{
    handler->watchWindow(window.get());
    handler->watchWindow(window.get()); // observes each notification once all the same
    typeInto(*a, "12");
    // Another window becoming key makes the first one resign, which commits the pending 12.
    auto other = pf::Window::make({{400, 100}, {100, 100}});
    other->makeKeyAndOrderFront(nullptr);
    EXPECT_EQ(actsFrom(a.get()), 1u);
    EXPECT_EQ(handler->changingControl(), nullptr);

    window->makeKeyAndOrderFront(nullptr);
    typeInto(*a, "3");
    EXPECT_EQ(handler->changingControl(), a.get());
    typeKeys("\r");
    EXPECT_EQ(actsFrom(a.get()), 2u);
}

TEST_F(TextInputHandlerTest, AfterACommitDuringEditingTheNextChangeIsPendingAgain)
{
    handler->watchWindow(window.get());
    typeInto(*a, "1");
    // Commits without closing the editor. The next key comes with no new start of editing, so the
    // change alone has to mark the field as pending again.
    handler->endEditingFor(nullptr);
    EXPECT_EQ(actsFrom(a.get()), 1u);
    typeKeys("2"); // still in the same field's editor
    EXPECT_EQ(handler->changingControl(), a.get());
    typeKeys("\r");
    EXPECT_EQ(actsFrom(a.get()), 2u);
}

TEST_F(TextInputHandlerTest, FieldsOfOtherWindowsAndDisabledHandlingAreIgnored)
{
    // The handler watches a different window here, so typing in the fixture's window leaves no
    // pending control.
    auto other = pf::Window::make({{400, 100}, {200, 100}});
    handler->watchWindow(other.get());
    typeInto(*a, "1");
    EXPECT_EQ(handler->changingControl(), nullptr);

    handler->watchWindow(window.get());
    typeInto(*a, "2");
    EXPECT_EQ(handler->changingControl(), a.get());
    // Turning the handling off stops new work but keeps the pending edit. Moving on to the second
    // field still sends the first field's action, while the typing in the second one isn't
    // tracked.
    handler->setTextNotificationHandlingEnabled(false);
    handler->watchWindow(other.get());
    EXPECT_EQ(handler->watchingWindow(), window.get()) << "watching nothing new while off";
    typeInto(*b, "3");
    EXPECT_EQ(actsFrom(a.get()), 1u) << "the edit from before is still committed";
    EXPECT_EQ(handler->changingControl(), nullptr);
}

TEST_F(TextInputHandlerTest, TheHandlerTakesActionsItAnswersAndFormsSendTheirCellsActions)
{
    a->setAction(pf::Selector("other:"));
    auto form = pf::Form::make({{150, 10}, {140, 60}});
    // The cell and the form have different actions, so the receiver tells which was used: "other:"
    // from the cell reaches the handler, whereas "act:" from the form would show up in the
    // recorder.
    form->addEntry("Width").setAction(pf::Selector("other:"));
    form->setAction(pf::Selector("act:"));
    add(form);
    handler->list->addObject(form);
    handler->watchWindow(window.get());

    typeInto(*a, "1");
    typeKeys("\r");
    ASSERT_EQ(handler->received.size(), 1u);
    EXPECT_EQ(handler->received[0], a.get());

    // The form sends the action of its selected cell, so one has to be selected before the change
    // is reported by hand.
    form->selectCellAtRow(0, 0);
    handler->controlTextDidChangeContents(*form, nullptr);
    EXPECT_EQ(handler->received.size(), 2u);
    EXPECT_TRUE(target->received.empty());
}

TEST_F(TextInputHandlerTest, ReturnInAFormWhoseCellHasItsOwnActionSendsItOnce)
{
    auto form = pf::Form::make({{150, 10}, {140, 0}});
    form->addEntry("Width").setAction(pf::Selector("act:"));
    // The form is made with no height and gets its size once the entry is in.
    form->sizeToCells();
    add(form);
    handler->list->addObject(form);
    handler->watchWindow(window.get());

    form->selectTextAtIndex(0);
    typeKeys("12\r");
    // The sender is the form although the action belongs to its cell. Return passes through both
    // form and handler, and still one message must arrive.
    EXPECT_EQ(actsFrom(form.get()), 1u);
    EXPECT_EQ(target->received.size(), 1u);
}

TEST_F(TextInputHandlerTest, TheNullTargetTakesAnyMessage)
{
    EXPECT_TRUE(pf::NullTarget::shared().respondsTo("anything:"));
    EXPECT_EQ(pf::NullTarget::shared().perform("anything:", a.get(), nullptr), nullptr);
}

} // namespace
