/*
 * Finds plug-in bundles in a list of directories, registers them and offers them in a menu. The
 * load strings inside a bundle, if the delegate accepts them, decide whether it is loaded at once
 * or when its menu item is chosen; a successful load is announced by a notification that carries
 * the principal class. The bundle list, the title table and the principal class table have to
 * agree, so a failed load clears the bundle from each. The second half lets callers add, tag, find
 * and remove items below the menu item given to the loader.
 */
#include "FolioSupport.h"

#include <ZeltBase/ZGFileOperator.h>
#include <ZeltFolio/ZDBundleLoader.h>
#include <algorithm>
#include <pf/Bundle.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/FileManager.h>
#include <pf/Log.h>
#include <pf/Menu.h>
#include <pf/NotificationCenter.h>
#include <pf/Path.h>
#include <pf/ProcessInfo.h>
#include <pf/PropertyList.h>
#include <pf/String.h>
#include <pf/UserDefaults.h>

namespace {

constexpr std::string_view KeyPrincipalClass = "principalClass";
constexpr std::string_view KeyMenuItem = "menuItem";
constexpr std::string_view KeyAutoLoad = "autoLoad";

// A missing key and a value that is not a string both give an empty string, which the callers take
// as not set.
std::string stringForKey(const pf::Dictionary& dictionary, std::string_view key)
{
    auto* value = dictionary.objectForKeyAs<pf::String>(key);
    return value ? value->str() : std::string();
}

// The bundle's load strings; nothing when it has no readable load file.
pf::Ref<pf::Dictionary> loadStrings(const pf::Bundle& bundle)
{
    std::optional<std::string> path
        = bundle.pathForResource(folio::localized("load"), folio::localized("strings"));
    if (!path || !pf::FileManager::isReadable(*path))
        return nullptr;
    std::optional<std::string> text = pf::FileManager::contentsOfFile(*path);
    if (!text)
        return nullptr;
    try {
        return pf::dictionaryFromStringsFileText(*text);
    } catch (const pf::Exception& exception) {
        pf::log("Cannot read %s: %s", *path, exception.reason());
        // An unreadable format gives an empty dictionary, not null. The bundle then still goes
        // through the delegate and waits when autoLoad is checked, instead of being loaded at once
        // like a bundle without a load file.
        return pf::Dictionary::make();
    }
}

} // namespace

pf::Class& ZDBundleLoader::classObject()
{
    // Defined once, on first use. The selector registered here is the one that loadBundle gives to
    // the menu items.
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define<ZDBundleLoader>("ZDBundleLoader", pf::Object::classObject());
        c.addMethod("menuAction:", &ZDBundleLoader::menuAction);
        return c;
    }();
    return defined;
}

// Registers the path as a fallback under the same key to which setDefaultBundlePath writes a
// chosen value.
void ZDBundleLoader::setDefaultDefaultBundlePath(const std::string& path)
{
    pf::UserDefaults::standard().registerDefaults(
        *pf::Dictionary::make({{std::string(ZDBundlePath), pf::String::make(path)}}));
}

void ZDBundleLoader::setDefaultBundlePath(const std::string& path)
{
    pf::UserDefaults::standard().setObject(pf::String::make(path), ZDBundlePath);
}

std::optional<std::string> ZDBundleLoader::defaultBundlePath()
{
    pf::Ref<pf::String> path = pf::UserDefaults::standard().stringForKey(ZDBundlePath);
    if (!path)
        return std::nullopt;
    return path->str();
}

ZDBundleLoader::ZDBundleLoader()
    : m_extension(folio::localized("bundle"))
{
}

void ZDBundleLoader::setMenuItem(pf::MenuItem* item)
{
    m_menuItem = item;
}

pf::Menu* ZDBundleLoader::plugInMenu() const
{
    // The submenu is looked up on every call, so one attached after setMenuItem is still found.
    pf::MenuItem* item = m_menuItem.get();
    return item ? item->submenu() : nullptr;
}

// Lists the directories in the order in which they are searched. With the formats untranslated, a
// process named Draw and the home directory /home/u, the third and fourth are /home/u/Library/Draw
// and /LocalLibrary/Draw. The path from the defaults comes last, and only there is a tilde
// expanded.
std::vector<std::string> ZDBundleLoader::searchDirectories() const
{
    const std::string& main = pf::Bundle::main().path();
    const std::string& process = pf::ProcessInfo::current().processName();
    std::vector<std::string> directories{
        main,
        pf::appendingPathComponent(main, "Resources"),
        pf::format(folio::localized("%s/Library/%s"), pf::homeDirectory(), process),
        pf::format(folio::localized("/LocalLibrary/%s"), process),
    };
    if (std::optional<std::string> extra = defaultBundlePath())
        directories.push_back(pf::expandingTildeInPath(*extra));
    return directories;
}

bool ZDBundleLoader::loadBundles()
{
    for (const std::string& directory : searchDirectories())
        addBundlesIn(directory);
    // The menu item is of use only if there is something below it. addMenuItemToMenu and the tag
    // methods enable it again when they add an item.
    if (pf::MenuItem* item = m_menuItem.get())
        item->setEnabled(!m_bundles.empty());
    return true;
}

void ZDBundleLoader::addBundlesIn(const std::string& directory)
{
    std::optional<std::vector<std::string>> entries = pf::FileManager::directoryContents(directory);
    // A search directory that cannot be listed is passed over without an error.
    if (!entries)
        return;
    for (const std::string& entry : *entries) {
        std::string path = pf::appendingPathComponent(directory, entry);
        // The extension is compared without its dot, and a plain file with the right extension is
        // not taken for a bundle.
        if (pf::pathExtension(entry) == m_extension && pf::FileManager::isDirectory(path))
            checkFile(path);
    }
}

// With untranslated strings, the name Tools gives the message "Error in loading bundle: Tools."
void ZDBundleLoader::reportFailure(const std::string& name)
{
    folio::alert("Bundle Loading Error",
        pf::format(folio::localized("%s %s."), folio::localized("Error in loading bundle:"), name), {});
}

// The caller must hold its own reference to the bundle, since the list's reference is dropped
// here.
void ZDBundleLoader::forget(pf::Bundle& bundle)
{
    m_principalHash.erase(bundle.path());
    std::erase_if(m_bundles, [&](const pf::Ref<pf::Bundle>& each) { return each.get() == &bundle; });
}

// Registers the bundle at a path and perhaps loads it. The result is true on every path, so it
// says nothing about success: a failed load is shown in an alert and the bundle is forgotten.
bool ZDBundleLoader::loadBundle(const std::string& path, bool checkAutoLoad)
{
    pf::Ref<pf::Bundle> bundle = pf::Bundle::withPath(path);
    if (!bundle)
        return true;
    // Listed before anything is decided, so the list also holds bundles that the delegate turned
    // down or that still wait for their menu item.
    m_bundles.push_back(bundle);
    pf::Ref<pf::Dictionary> strings = loadStrings(*bundle);
    // Without a load file there is nothing to ask the delegate and no title for a menu item, so
    // the bundle is loaded at once.
    if (!strings) {
        if (!loadBundle(*bundle)) {
            reportFailure(path);
            forget(*bundle);
        }
        return true;
    }
    // A bundle with a load file goes no further when there is no delegate to accept it.
    if (!m_delegate || !m_delegate->checkLoadBundle(*bundle, *strings))
        return true;
    // Must be stored before the bundle is loaded, because the other loadBundle looks the class
    // name up by this path.
    if (std::string principal = stringForKey(*strings, KeyPrincipalClass); !principal.empty())
        m_principalHash[bundle->path()] = principal;
    std::string title = stringForKey(*strings, KeyMenuItem);
    if (!title.empty()) {
        // menuAction has only the title of the chosen item to go by, so the title is the key to
        // the bundle.
        m_bundleHash[title] = bundle;
        if (pf::Menu* menu = plugInMenu()) {
            pf::MenuItem& item = menu->addItem(title, pf::Selector("menuAction:"), "");
            item.setTarget(this);
        }
    }
    // Only the exact text YES loads now. Without the key, or with another spelling, the bundle
    // waits for its menu item; when checkAutoLoad is false the key is ignored.
    if (checkAutoLoad && stringForKey(*strings, KeyAutoLoad) != "YES")
        return true;
    if (!loadBundle(*bundle)) {
        // A bundle without a menu title is named by its directory.
        reportFailure(title.empty() ? pf::lastPathComponent(path) : title);
        // An untitled bundle was never put in the title table or the menu, so forgetting it is
        // enough. A titled one has to leave those as well.
        if (title.empty())
            forget(*bundle);
        else
            unloadBundle(title);
    }
    return true;
}

// Prefers the class named in the load strings and falls back on the bundle's own principal class.
// Each successful call posts the notification, so choosing the same menu item twice announces the
// class twice.
bool ZDBundleLoader::loadBundle(pf::Bundle& bundle)
{
    pf::Class* principal = nullptr;
    if (auto named = m_principalHash.find(bundle.path()); named != m_principalHash.end())
        principal = bundle.classNamed(named->second);
    if (!principal)
        principal = bundle.principalClass();
    if (!principal)
        return false;
    pf::Ref<pf::Dictionary> info
        = pf::Dictionary::make({{std::string(ZDPrincipalKey), pf::make<ZDPrincipalClassBox>(*principal)}});
    pf::NotificationCenter::defaultCenter().postNotificationName(ZDBundleDidLoadNotification, this, info);
    return true;
}

void ZDBundleLoader::menuAction(pf::Object* sender)
{
    auto* item = dynamic_cast<pf::MenuItem*>(sender);
    if (!item)
        return;
    // A copy, because unloadBundle may remove the item and the title is still needed there.
    std::string title = item->title();
    pf::Bundle* bundle = bundleForTitle(title);
    if (bundle && loadBundle(*bundle))
        return;
    // Reached for an unknown title as well as for a failed load.
    reportFailure(title);
    unloadBundle(title);
}

void ZDBundleLoader::unloadBundle(const std::string& title)
{
    // Works on a copy of the items, since the menu's own list changes with the removal. Only the
    // first item with this title is removed.
    if (pf::Menu* menu = plugInMenu())
        for (const pf::Ref<pf::MenuItem>& item : std::vector(menu->items()))
            if (item->title() == title) {
                menu->removeItem(*item);
                break;
            }
    auto found = m_bundleHash.find(title);
    if (found == m_bundleHash.end())
        return;
    // This reference keeps the bundle valid for forget after the table has given up its own.
    pf::Ref<pf::Bundle> bundle = found->second;
    m_bundleHash.erase(found);
    forget(*bundle);
}

// The pointer is borrowed from the table and must not be relied on after the title is unloaded.
pf::Bundle* ZDBundleLoader::bundleForTitle(const std::string& title) const
{
    auto found = m_bundleHash.find(title);
    return found == m_bundleHash.end() ? nullptr : found->second.get();
}

std::optional<std::string> ZDBundleLoader::principalClassNameForPath(const std::string& path) const
{
    // The table is filled under bundle->path(), so the path asked for must have that same form.
    auto found = m_principalHash.find(path);
    if (found == m_principalHash.end())
        return std::nullopt;
    return found->second;
}

// Without a menu the item goes into the plug-in menu; null comes back when that is absent too.
pf::MenuItem* ZDBundleLoader::addMenuItemToMenu(pf::Menu* menu, const std::string& title, pf::Object* target,
    std::optional<pf::Selector> action, const std::string& keyEquivalent, int tag)
{
    if (!menu)
        menu = plugInMenu();
    if (!menu)
        return nullptr;
    if (pf::MenuItem* own = m_menuItem.get())
        own->setEnabled(true);
    pf::MenuItem& item = menu->addItem(title, action, keyEquivalent);
    item.setTarget(target);
    item.setTag(tag);
    menu->sizeToFit();
    menu->update();
    return &item;
}

void ZDBundleLoader::removeMenuItem(pf::MenuItem& item, pf::Menu* menu)
{
    if (!menu)
        menu = plugInMenu();
    if (!menu)
        return;
    menu->removeItem(item);
    menu->sizeToFit();
    menu->update();
}

pf::Menu* ZDBundleLoader::addSubmenuToMenuItem(pf::MenuItem& item)
{
    pf::Ref<pf::Menu> submenu = pf::Menu::make();
    if (pf::Menu* holder = item.menu())
        holder->setSubmenu(submenu.get(), item);
    return item.submenu();
}

// As a parent, -1 stands for the loader's own menu item; as a result it means that nothing was
// added. Test the result before passing it on as a parent, or later items land at the top level.
int ZDBundleLoader::tagMenuItemUnder(int parentTag, const std::string& title, pf::Object* target,
    std::optional<pf::Selector> action, const std::string& keyEquivalent)
{
    pf::MenuItem* parent = parentTag == -1 ? m_menuItem.get() : findMenuItemWithTag(parentTag, plugInMenu());
    if (!parent || !parent->submenu())
        return -1;
    parent->setEnabled(true);
    pf::Menu& menu = *parent->submenu();
    pf::MenuItem& item = menu.addItem(title, action, keyEquivalent);
    item.setTarget(target);
    // With the counter at 7, the item gets tag 7 and the next one 8. The tag methods never lower
    // the counter, so a removed item's tag is not handed out again by them.
    int tag = m_nextUniqueTag++;
    item.setTag(tag);
    menu.sizeToFit();
    menu.update();
    return tag;
}

// Works like tagMenuItemUnder, but the new item carries an empty submenu, so the tag returned can
// serve as the parent in later calls.
int ZDBundleLoader::tagSubmenuItemUnder(int parentTag, const std::string& title)
{
    pf::MenuItem* parent = parentTag == -1 ? m_menuItem.get() : findMenuItemWithTag(parentTag, plugInMenu());
    if (!parent || !parent->submenu())
        return -1;
    parent->setEnabled(true);
    pf::Menu& menu = *parent->submenu();
    pf::MenuItem& item = menu.addItem(title, pf::Selector("submenuAction:"), "");
    menu.setSubmenu(pf::Menu::make(title).get(), item);
    int tag = m_nextUniqueTag++;
    item.setTag(tag);
    menu.sizeToFit();
    menu.update();
    return tag;
}

int ZDBundleLoader::removeMenuItemTag(int tag)
{
    pf::Menu* holder = nullptr;
    // The search also reports the menu that directly holds the item, since a nested item has to be
    // removed from there and not from the top menu.
    pf::MenuItem* item = findMenuItemWithTag(tag, plugInMenu(), &holder);
    if (!item || !holder)
        return -1;
    holder->removeItem(*item);
    holder->sizeToFit();
    holder->update();
    return tag;
}

// Searches depth first: an item is tested before its submenu, and the submenu before the next
// item. A null submenu ends the recursion, and parentMenu is written only on a match.
pf::MenuItem* ZDBundleLoader::findMenuItemWithTag(int tag, pf::Menu* menu, pf::Menu** parentMenu) const
{
    if (!menu)
        return nullptr;
    for (const pf::Ref<pf::MenuItem>& item : menu->items()) {
        if (item->tag() == tag) {
            if (parentMenu)
                *parentMenu = menu;
            return item.get();
        }
        if (pf::MenuItem* found = findMenuItemWithTag(tag, item->submenu(), parentMenu))
            return found;
    }
    return nullptr;
}
