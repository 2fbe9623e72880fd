/*
 * Runs ZDBundleLoader over a scratch directory of plug-ins and checks what it loads, offers in the
 * menu and reports. A test fills the directory with makeBundle, calls loadBundles, then reads the
 * classes gathered from the load notification, the titles in the plug-ins submenu and the alerts
 * shown. The fixture sets the path, extension, delegate and menu item before any of this. The
 * helpers sort their results, so the tests do not depend on the order in which bundles are found.
 */
#include "FolioFixture.h"

#include <ZeltFolio/ZDBundleLoader.h>
#include <algorithm>
#include <optional>
#include <pf/Bundle.h>
#include <pf/Menu.h>
#include <pf/Path.h>
#include <set>

namespace {

// Lets every bundle through but those it names.
class Gatekeeper : public ZDBundleLoaderDelegate {
public:
    bool checkLoadBundle(pf::Bundle& bundle, const pf::Dictionary&) override
    {
        // Compares the last part of the path, so a name must be given with its extension, as in
        // "Declined.zplug".
        return !declined.contains(pf::lastPathComponent(bundle.path()));
    }
    std::set<std::string> declined;
};

class BundleLoaderTest : public FolioTest {
protected:
    BundleLoaderTest()
    {
        pf::FileManager::createDirectory(plugIns);
        ZDBundleLoader::setDefaultBundlePath(plugIns);
        loader->setExtension("zplug");
        loader->setDelegate(&gatekeeper);
        pf::MenuItem& item = mainMenu->addItem("Plug-ins", std::nullopt);
        mainMenu->setSubmenu(pf::Menu::make("Plug-ins").get(), item);
        loader->setMenuItem(&item);
        pf::NotificationCenter::defaultCenter().addObserver(
            *observer,
            [this](pf::Notification& note) {
                // One entry is added for each announcement, so a class that is announced twice is
                // listed twice.
                auto* box = note.userInfo()->objectForKeyAs<ZDPrincipalClassBox>(ZDPrincipalKey);
                announced.push_back(box->principalClass.name());
            },
            ZDBundleDidLoadNotification);
    }
    // The centre is shared and outlives the fixture, while the block captured this; left
    // registered, it would be called for a fixture that no longer exists.
    ~BundleLoaderTest() override { pf::NotificationCenter::defaultCenter().removeObserver(*observer); }

    // A bundle in "BundlePath" with the test plug-in's code when asked, and the load strings when given.
    void makeBundle(const std::string& name, std::optional<std::string> load, bool withCode = true)
    {
        std::string bundle = plugIns + "/" + name + ".zplug";
        pf::FileManager::createDirectory(bundle);
        // Without the link the bundle is a directory with no code in it, which is how the tests
        // make a load fail. All bundles with code share one library.
        if (withCode)
            pf::FileManager::createSymbolicLink(bundle + "/" + name + ".so", FOLIO_TEST_PLUGIN);
        if (load) {
            pf::FileManager::createDirectory(bundle + "/Resources");
            pf::FileManager::createFile(bundle + "/Resources/load.strings", *load);
        }
    }

    pf::MenuItem& plugInItem() const { return *mainMenu->items().front(); }
    std::vector<std::string> menuTitles() const
    {
        std::vector<std::string> titles;
        for (const pf::Ref<pf::MenuItem>& item : plugInItem().submenu()->items())
            titles.push_back(item->title());
        std::sort(titles.begin(), titles.end());
        return titles;
    }
    void choose(const std::string& title)
    {
        // Works on a copy of the items, because an item's action may take it out of the submenu,
        // as a failed load does, and that would upset a loop over the original.
        for (const pf::Ref<pf::MenuItem>& item : std::vector(plugInItem().submenu()->items()))
            if (item->title() == title)
                item->target()->perform(*item->action(), item.get());
    }
    std::vector<std::string> sortedAnnounced() const
    {
        std::vector<std::string> sorted = announced;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }
    static std::vector<std::string> alertMessages()
    {
        std::vector<std::string> messages;
        for (const pf::AlertShown& shown : pf::shownAlerts())
            messages.push_back(shown.title + ": " + shown.message);
        std::sort(messages.begin(), messages.end());
        return messages;
    }

    std::string plugIns = scratch / "PlugIns";
    pf::Ref<ZDBundleLoader> loader = pf::make<ZDBundleLoader>();
    Gatekeeper gatekeeper;
    pf::Ref<pf::Menu> mainMenu = pf::Menu::make("Main");
    std::vector<std::string> announced;

private:
    // An object with no state, used only as the identity under which the block is registered and
    // removed.
    class Observer : public pf::Object { };
    pf::Ref<Observer> observer = pf::make<Observer>();
};

TEST_F(BundleLoaderTest, BundlesLoadAtLaunchOrWhenTheirItemIsChosen)
{
    makeBundle("Auto", R"("menuItem" = "Auto"; "autoLoad" = "YES"; "principalClass" = "FolioPlugInHelper";)");
    // The lower-case "yes" does not count as automatic loading, so this bundle waits until its
    // item is chosen.
    makeBundle("Later", R"("menuItem" = "Later"; "autoLoad" = "yes";)");
    // A bundle without load strings is loaded at launch and gets no menu item.
    makeBundle("Plain", std::nullopt);
    // The class named here does not exist, and the plug-in's FolioPlugInTool is announced instead.
    makeBundle("Fallback", R"("autoLoad" = "YES"; "principalClass" = "NoSuchClass";)");
    EXPECT_TRUE(loader->loadBundles());

    EXPECT_EQ(sortedAnnounced(),
        (std::vector<std::string>{"FolioPlugInHelper", "FolioPlugInTool", "FolioPlugInTool"}));
    EXPECT_EQ(menuTitles(), (std::vector<std::string>{"Auto", "Later"}));
    EXPECT_TRUE(plugInItem().isEnabled());
    // Counts the one not yet loaded too: four bundles, three announcements.
    EXPECT_EQ(loader->bundles().size(), 4u);
    EXPECT_TRUE(pf::shownAlerts().empty());

    announced.clear();
    choose("Later");
    // Choosing the item again announces the class again, although the code is already loaded.
    choose("Later");
    EXPECT_EQ(announced, (std::vector<std::string>{"FolioPlugInTool", "FolioPlugInTool"}));
}

TEST_F(BundleLoaderTest, BundlesThatCannotLoadAreReportedByNameAndForgotten)
{
    makeBundle("Nameless", R"("autoLoad" = "YES";)", false);
    makeBundle("Bare", std::nullopt, false);
    makeBundle("Broken", R"("menuItem" = "Broken";)", false);
    makeBundle("Declined", R"("menuItem" = "Declined"; "autoLoad" = "YES";)");
    // Set before loadBundles, which asks the delegate.
    gatekeeper.declined = {"Declined.zplug"};
    loader->loadBundles();

    // Without load strings the alert gives the full path, and without a menu title the file name.
    // Broken has only a menu item, so it has not been tried yet, and the declined bundle causes no
    // alert.
    EXPECT_EQ(alertMessages(),
        (std::vector<std::string>{
            "Bundle Loading Error: Error in loading bundle: " + plugIns + "/Bare.zplug.",
            "Bundle Loading Error: Error in loading bundle: Nameless.zplug.",
        }));
    EXPECT_EQ(menuTitles(), (std::vector<std::string>{"Broken"}));

    // Cleared so that the next check sees only the alert from choosing the item, which uses the
    // menu title.
    pf::clearShownAlerts();
    choose("Broken");
    EXPECT_EQ(alertMessages(),
        (std::vector<std::string>{"Bundle Loading Error: Error in loading bundle: Broken."}));
    EXPECT_TRUE(menuTitles().empty());
    // The three that failed are forgotten, while the declined one stays listed without having been
    // loaded.
    ASSERT_EQ(loader->bundles().size(), 1u);
    EXPECT_EQ(pf::lastPathComponent(loader->bundles().front()->path()), "Declined.zplug");
    EXPECT_TRUE(announced.empty());
}

TEST_F(BundleLoaderTest, NoBundleLeavesTheMenuItemDisabled)
{
    loader->loadBundles();
    EXPECT_FALSE(plugInItem().isEnabled());
    EXPECT_EQ(ZDBundleLoader::defaultBundlePath(), plugIns);
    EXPECT_EQ(loader->searchDirectories().back(), plugIns);
}

TEST_F(BundleLoaderTest, TaggedItemsAreNumberedFrom10000AndFoundDepthFirst)
{
    // A parent of -1 stands for the plug-ins submenu itself.
    int tools = loader->tagSubmenuItemUnder(-1, "Tools");
    int shapes = loader->tagSubmenuItemUnder(-1, "Shapes");
    EXPECT_EQ(tools, 10000);
    EXPECT_EQ(shapes, 10001);
    int star = loader->tagMenuItemUnder(shapes, "Star", nullptr, pf::Selector("star:"), "s");
    // A parent without a submenu and an unknown tag are both answered with -1, and no item is
    // added.
    EXPECT_EQ(loader->tagMenuItemUnder(star, "Under a plain item", nullptr, std::nullopt, ""), -1);
    EXPECT_EQ(loader->tagMenuItemUnder(4711, "Under nothing", nullptr, std::nullopt, ""), -1);

    pf::Menu* parent = nullptr;
    // The third argument receives the menu that holds the item, here the submenu of Shapes.
    pf::MenuItem* found = loader->findMenuItemWithTag(star, plugInItem().submenu(), &parent);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->title(), "Star");
    EXPECT_EQ(parent, loader->findMenuItemWithTag(shapes, plugInItem().submenu())->submenu());
    EXPECT_EQ(parent->title(), "Shapes");

    EXPECT_EQ(loader->removeMenuItemTag(star), star);
    // The tag is gone after the first removal, so a second one finds nothing and returns -1.
    EXPECT_EQ(loader->removeMenuItemTag(star), -1);
    EXPECT_TRUE(parent->items().empty());
}

} // namespace
