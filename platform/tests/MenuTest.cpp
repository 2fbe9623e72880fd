#include <testsupport/AppKitFixture.h>

#include <pf/Class.h>
#include <pf/Exception.h>
#include <pf/Menu.h>
#include <pf/NotificationCenter.h>
#include <pf/View.h>
#include <pf/Window.h>
#include <string>
#include <vector>

namespace {

// Answers "cut:", "copy:" and "paste:", and lets through the items it is told to.
class Editor final : public pf::View {
public:
    static pf::Class& classObject()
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
    const pf::Class& objectClass() const override { return classObject(); }

    using pf::View::View;
    bool acceptsFirstResponder() const override { return true; }
    void cut(pf::Object* sender) { senders.push_back(sender); }
    void copy(pf::Object*) { }
    bool validateMenuItem(pf::MenuItem* item) { return item->action()->name() != refused; }

    std::string refused;
    std::vector<pf::Object*> senders;
};

// Answers "paste:" and has no opinion on menu items.
class Pasteboard final : public pf::Object {
public:
    static pf::Class& classObject()
    {
        static pf::Class& defined = []() -> pf::Class& {
            auto& c = pf::Class::define("MenuTestPasteboard", &pf::Object::classObject());
            c.addMethod("paste:", &Pasteboard::paste);
            return c;
        }();
        return defined;
    }
    const pf::Class& objectClass() const override { return classObject(); }
    void paste(pf::Object*) { }
};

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
    pf::MenuItem& cut = menu->addItem("Cut", pf::Selector("cut:"), "x");
    pf::MenuItem& copy = menu->addItem("Copy", pf::Selector("copy:"), "c");
    pf::MenuItem& paste = menu->addItem("Paste", pf::Selector("paste:"), "v");
    pf::MenuItem& pasteHere = menu->addItem("Paste Here", pf::Selector("paste:"));
    pasteHere.setTarget(pasteboard.get());
    pf::MenuItem& nothing = menu->addItem("Nothing", std::nullopt);
    pf::MenuItem& swallowed = menu->addItem("Swallowed", pf::Selector("cut:"));
    swallowed.setTarget(&pf::NullTarget::shared());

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
    EXPECT_TRUE(pf::Menu::validate(edit));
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
    other->addItem(second);
    EXPECT_EQ(menu->numberOfItems(), 1);
    EXPECT_EQ(second.menu(), other.get());
    EXPECT_THROW(other->insertItem(*pf::MenuItem::make("Late"), 5), pf::Exception);
    EXPECT_EQ(other->numberOfItems(), 1);
}

TEST_F(MenuTest, TheMainMenuShowsOnceLaunchingHasFinished)
{
    auto main = pf::Menu::make("Main");
    app().setMainMenu(main.get());
    int exposed = 0;
    auto observer = pf::make<pf::Responder>();
    pf::NotificationCenter::defaultCenter().addObserver(
        *observer, [&](pf::Notification&) { ++exposed; }, pf::WindowDidExposeNotification, main.get());
    app().finishLaunching();
    EXPECT_EQ(exposed, 1);
    pf::NotificationCenter::defaultCenter().removeObserver(*observer);
}

} // namespace
