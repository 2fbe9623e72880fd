#pragma once

#include <map>
#include <optional>
#include <pf/Menu.h>
#include <pf/Object.h>
#include <pf/Selector.h>
#include <pf/Weak.h>
#include <string>
#include <string_view>
#include <vector>

namespace pf {
class Bundle;
class Dictionary;
class Menu;
class MenuItem;
} // namespace pf

// Posted by the loader whenever a plug-in's code is loaded (also again on every choice of its menu
// item), with the principal class (a pf::Class, boxed by ZDPrincipalClassBox) under ZDPrincipalKey.
inline constexpr std::string_view ZDBundleDidLoadNotification = "ZDBundleDidLoadNotification";
inline constexpr std::string_view ZDPrincipalKey = "Principal";
// The user default naming a further directory of plug-ins (tilde expanded).
inline constexpr std::string_view ZDBundlePath = "BundlePath";

// The class in a notification's user information.
class ZDPrincipalClassBox final : public pf::Object {
public:
    explicit ZDPrincipalClassBox(pf::Class& kind)
        : principalClass(kind)
    {
    }
    pf::Class& principalClass;
};

// Asked before a bundle with a load file is used; without a delegate such bundles never are.
class ZDBundleLoaderDelegate {
public:
    virtual ~ZDBundleLoaderDelegate() = default;
    virtual bool checkLoadBundle(pf::Bundle&, const pf::Dictionary& strings) = 0;
};

// Finds plug-in bundles, reads each one's "load" strings ("principalClass", "menuItem", "autoLoad"),
// loads them at once or when their item of the plug-in menu is chosen, and announces each load.
// The plug-in menu is the submenu of the loader's menu item. Items added through the tag operations
// get tags from 10000 up.
class ZDBundleLoader : public pf::Object {
public:
    PF_CLASS();

    // "BundlePath" in the registration domain, in the user's defaults, and as read (nothing when unset).
    static void setDefaultDefaultBundlePath(const std::string& path);
    static void setDefaultBundlePath(const std::string& path);
    static std::optional<std::string> defaultBundlePath();

    ZDBundleLoader();

    void setMenuItem(pf::MenuItem* item);
    pf::MenuItem* menuItem() const { return m_menuItem.get(); }
    void setDelegate(ZDBundleLoaderDelegate* delegate) { m_delegate = delegate; }
    ZDBundleLoaderDelegate* delegate() const { return m_delegate; }
    const std::string& extension() const { return m_extension; }
    void setExtension(std::string extension) { m_extension = std::move(extension); }

    // The directories searched, in order: the main bundle, its "Resources", the user's and the
    // local library of the process, and "BundlePath" when set.
    std::vector<std::string> searchDirectories() const;
    // Searches every directory; the menu item is enabled when some bundle was found.
    bool loadBundles();
    bool checkFile(const std::string& path) { return loadBundle(path, true); }
    // Makes, describes and, unless it waits for its menu item, loads one bundle. Always true.
    bool loadBundle(const std::string& path, bool checkAutoLoad);
    // Loads the bundle's class and announces it; false when it has none.
    bool loadBundle(pf::Bundle&);
    // The action of the plug-in menu's items.
    void menuAction(pf::Object* sender);
    // Forgets the bundle of the menu title; code already loaded stays.
    void unloadBundle(const std::string& title);

    pf::MenuItem* addMenuItemToMenu(pf::Menu* menu, const std::string& title, pf::Object* target,
        std::optional<pf::Selector> action, const std::string& keyEquivalent, int tag);
    void removeMenuItem(pf::MenuItem& item, pf::Menu* menu);
    pf::Menu* addSubmenuToMenuItem(pf::MenuItem& item);
    // Under the item of the parent tag (the loader's menu item for -1); -1 when it has no submenu.
    int tagMenuItemUnder(int parentTag, const std::string& title, pf::Object* target,
        std::optional<pf::Selector> action, const std::string& keyEquivalent);
    int tagSubmenuItemUnder(int parentTag, const std::string& title);
    // The tag, or -1 when no item has it.
    int removeMenuItemTag(int tag);
    // Depth first; the menu directly holding the item is reported as its parent.
    pf::MenuItem* findMenuItemWithTag(int tag, pf::Menu* menu, pf::Menu** parentMenu = nullptr) const;

    const std::vector<pf::Ref<pf::Bundle>>& bundles() const { return m_bundles; }
    pf::Bundle* bundleForTitle(const std::string& title) const;
    std::optional<std::string> principalClassNameForPath(const std::string& path) const;

private:
    void addBundlesIn(const std::string& directory);
    pf::Menu* plugInMenu() const;
    void reportFailure(const std::string& name);
    void forget(pf::Bundle&);

    pf::Weak<pf::MenuItem> m_menuItem;
    std::vector<pf::Ref<pf::Bundle>> m_bundles;
    std::map<std::string, pf::Ref<pf::Bundle>> m_bundleHash;
    std::string m_extension;
    ZDBundleLoaderDelegate* m_delegate{nullptr};
    int m_nextUniqueTag{10000};
    std::map<std::string, std::string> m_principalHash;
};
