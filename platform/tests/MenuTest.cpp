/*
 * Checks how menu items are enabled, how key equivalents reach them and how items move between
 * menus. Two small classes register methods under selector names, which is how the menu code finds
 * out what a target answers. The fixture makes an Editor the first responder of a key window, so
 * items without a target of their own end up there. A test sets the editor's refused or
 * ownedControlKey, then updates the menu or sends a key event, and reads the result from the
 * items, the recorded senders and the count of beeps.
 */
#include <cctype>
#include <pf/Class.h>
#include <pf/Exception.h>
#include <pf/Menu.h>
#include <pf/NotificationCenter.h>
#include <pf/View.h>
#include <pf/Window.h>
#include <string>
#include <testsupport/AppKitFixture.h>
#include <vector>

namespace {

// Answers "cut:", "copy:" and "paste:", and lets through the items it is told to.
class Editor final : public pf::View {
public:
    PF_CLASS();

    using pf::View::View;
    bool acceptsFirstResponder() const override { return true; }
    // Keeps the sender's address alone, which is enough for the tests to compare it with the item
    // they expect.
    void cut(pf::Object* sender) { senders.push_back(sender); }
    void copy(pf::Object*) { }
    // Reads the action's name without a check, so it must be asked only about items that have an
    // action. While refused is empty, the named actions used here all pass.
    bool validateMenuItem(pf::MenuItem* item) { return item->action()->name() != refused; }
    bool ownsControlKey(pf::Event& event) override
    {
        // Compares the plain letter, since with Control held the event's characters hold a control
        // character: "x" matches here although the key typed 0x18.
        return event.charactersIgnoringModifiers() == ownedControlKey;
    }

    std::string refused;
    std::string ownedControlKey;
    std::vector<pf::Object*> senders;
};

// The class is defined once, on the first call, and the same object is returned from then on. It
// registers cut:, copy: and validateMenuItem: but no paste:, which leaves an untargeted Paste item
// with nobody to answer it.
pf::Class& Editor::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        auto& c = pf::Class::define("MenuTestEditor", &pf::View::classObject());
        c.addMethod("cut:", &Editor::cut);
        c.addMethod("copy:", &Editor::copy);
        c.addMethod("validateMenuItem:", &Editor::validateMenuItem);
        return c;
    }();
    return defined;
}

// Answers "paste:" and has no opinion on menu items.
class Pasteboard final : public pf::Object {
public:
    PF_CLASS();
    void paste(pf::Object*) { }
};

// Registers paste: without validateMenuItem:, so an item aimed at this object is enabled on the
// strength of the method alone.
pf::Class& Pasteboard::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        auto& c = pf::Class::define("MenuTestPasteboard", &pf::Object::classObject());
        c.addMethod("paste:", &Pasteboard::paste);
        return c;
    }();
    return defined;
}

// Holds the window, the editor that receives untargeted actions and an "Edit" menu without items.
// The editor goes into the window before it is made first responder, and each test adds the items
// it needs.
class MenuTest : public AppKitTest {
protected:
    MenuTest()
    {
        window = pf::Window::make(pf::makeRect(0, 0, 100, 100));
        editor = pf::make<Editor>(pf::makeRect(0, 0, 100, 100));
        window->contentView()->addSubview(*editor);
        window->makeKeyAndOrderFront(nullptr);
        window->makeFirstResponder(editor.get());
        menu = pf::Menu::make("Edit");
    }

    pf::Ref<pf::Window> window;
    pf::Ref<Editor> editor;
    pf::Ref<pf::Menu> menu;
};

TEST_F(MenuTest, ValidationEnablesAnItemOnlyWhenItsTargetLetsIt)
{
    auto pasteboard = pf::make<Pasteboard>();
    // The items are kept as references, because the tests compare them by address and read their
    // state after each update.
    pf::MenuItem& cut = menu->addItem("Cut", pf::Selector("cut:"), "x");
    pf::MenuItem& copy = menu->addItem("Copy", pf::Selector("copy:"), "c");
    pf::MenuItem& paste = menu->addItem("Paste", pf::Selector("paste:"), "v");
    pf::MenuItem& pasteHere = menu->addItem("Paste Here", pf::Selector("paste:"));
    pasteHere.setTarget(pasteboard.get());
    pf::MenuItem& nothing = menu->addItem("Nothing", std::nullopt);
    pf::MenuItem& swallowed = menu->addItem("Swallowed", pf::Selector("cut:"));
    swallowed.setTarget(&pf::NullTarget::shared());

    // Refuses cut: alone, so a disabled Cut beside an enabled Copy shows that the editor was asked
    // about each item.
    editor->refused = "cut:";
    menu->update();
    struct Case {
        pf::MenuItem* item;
        bool enabled;
    };
    const Case cases[]{
        {&cut, false}, // its target refuses
        {&copy, true}, // its target lets it
        {&paste, false}, // nobody in the chain answers it
        {&pasteHere, true}, // its own target answers it and has no opinion
        {&nothing, false}, // no action, no submenu
        {&swallowed, false}, // the null target answers no to everything it is asked
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.item->isEnabled(), c.enabled) << c.item->title();

    editor->refused.clear();
    menu->update();
    EXPECT_TRUE(cut.isEnabled());

    // The editor would accept cut: by now, so an update that still validated would switch the item
    // back on. With automatic enabling off, the state set by hand has to survive.
    menu->setAutoenablesItems(false);
    cut.setEnabled(false);
    menu->update();
    EXPECT_FALSE(cut.isEnabled());
}

TEST_F(MenuTest, AKeyEquivalentSendsTheActionOfItsItemWithTheItemAsSender)
{
    pf::MenuItem& cut = menu->addItem("Cut", pf::Selector("cut:"), "x");
    auto main = pf::Menu::make("Main");
    pf::MenuItem& edit = main->addItem("Edit", std::nullopt);
    // Hangs the Edit menu below the main menu; the application starts from the main menu, and the
    // Cut item is found one level down.
    main->setSubmenu(menu.get(), edit);
    app().setMainMenu(main.get());

    app().sendEvent(*key("x", window->windowNumber(), now(), pf::modifier::Command));
    EXPECT_EQ(editor->senders, (std::vector<pf::Object*>{&cut}));
    // Without the command key the key goes to the first responder, which does not take keys.
    app().sendEvent(*key("x", window->windowNumber(), now()));
    EXPECT_EQ(editor->senders.size(), 1u);
    EXPECT_EQ(app().beepCount(), 1);
    // A disabled item's key does nothing.
    editor->refused = "cut:";
    app().sendEvent(*key("x", window->windowNumber(), now(), pf::modifier::Command));
    EXPECT_EQ(editor->senders.size(), 1u);
    EXPECT_EQ(menu->supermenu(), main.get());
    // The Edit item has no action, yet it is valid because it has a submenu.
    EXPECT_TRUE(pf::Menu::validate(edit));
}

// Where the display says so, Control stands in for Command: a key that a menu item takes performs
// it, upper case with Shift, unless the first responder owns that Control key; other keys go on.
TEST_F(MenuTest, ControlStandsForCommandWhereTheDisplaySaysSo)
{
    pf::MenuItem& cut = menu->addItem("Cut", pf::Selector("cut:"), "x");
    // The upper case "X" stands for the key with Shift, which sets this item apart from Cut
    // although both send cut:.
    pf::MenuItem& cutAll = menu->addItem("Cut All", pf::Selector("cut:"), "X");
    auto main = pf::Menu::make("Main");
    main->setSubmenu(menu.get(), main->addItem("Edit", std::nullopt));
    app().setMainMenu(main.get());
    // As the display makes them: Control turns the letter into a control character.
    auto typeWithControl = [&](char letter, unsigned flags = 0) {
        pf::Event::KeyFields fields;
        fields.modifierFlags = pf::modifier::Control | flags;
        fields.windowNumber = window->windowNumber();
        fields.characters = std::string(1, static_cast<char>(letter & 0x1F));
        fields.charactersIgnoringModifiers = std::string(1, static_cast<char>(std::tolower(letter)));
        app().sendEvent(*pf::Event::keyEvent(fields));
    };

    typeWithControl('x');
    EXPECT_TRUE(editor->senders.empty()) << "off until the display turns it on";
    EXPECT_EQ(app().beepCount(), 1);
    app().setControlStandsForCommand(true);
    typeWithControl('x');
    typeWithControl('X', pf::modifier::Shift);
    EXPECT_EQ(editor->senders, (std::vector<pf::Object*>{&cut, &cutAll}));
    typeWithControl('q');
    EXPECT_EQ(app().beepCount(), 2) << "a key no menu takes goes on as typed";
    // The owner is asked before the menus, so Cut is not performed and the senders stay at two.
    // The editor does not handle the key it was then given, hence the third beep.
    editor->ownedControlKey = "x";
    typeWithControl('x');
    EXPECT_EQ(editor->senders.size(), 2u);
    EXPECT_EQ(app().beepCount(), 3) << "the first responder's own Control key";
}

TEST_F(MenuTest, ItemsAreFoundByTitleAndTagAndMoveBetweenMenus)
{
    pf::MenuItem& first = menu->addItem("First", pf::Selector("cut:"));
    first.setTag(7);
    pf::MenuItem& second = menu->addItem("Second", pf::Selector("copy:"));
    EXPECT_EQ(menu->indexOfItemWithTitle("Second"), 1);
    EXPECT_EQ(menu->itemWithTag(7), &first);
    EXPECT_EQ(menu->indexOfItemWithTag(8), -1);
    auto other = pf::Menu::make("Other");
    // Adding an item that already has a menu moves it: the old menu drops to one item and the item
    // names the new menu as its own.
    other->addItem(second);
    EXPECT_EQ(menu->numberOfItems(), 1);
    EXPECT_EQ(second.menu(), other.get());
    // The menu holds one item, so index 5 is far past its end. The insertion throws and leaves the
    // menu as it was.
    EXPECT_THROW(other->insertItem(*pf::MenuItem::make("Late"), 5), pf::Exception);
    EXPECT_EQ(other->numberOfItems(), 1);
}

TEST_F(MenuTest, TheMainMenuShowsOnceLaunchingHasFinished)
{
    auto main = pf::Menu::make("Main");
    app().setMainMenu(main.get());
    int exposed = 0;
    auto observer = pf::make<pf::Responder>();
    // Limits the count to the main menu's own expose notification, so other windows that show
    // during launching do not add to it.
    pf::NotificationCenter::defaultCenter().addObserver(
        *observer, [&](pf::Notification&) { ++exposed; }, pf::WindowDidExposeNotification, main.get());
    app().finishLaunching();
    EXPECT_EQ(exposed, 1);
    // The default center is shared and the function refers to the local counter, so the
    // observation must not outlast this test.
    pf::NotificationCenter::defaultCenter().removeObserver(*observer);
}

} // namespace
