/*
 * Builds menus as a tree: a menu holds references to its items, an item holds its submenu, and the
 * plain back pointers m_menu and m_supermenu point upwards. Each change of the tree must set or
 * clear those back pointers together with the references, which is why insertion goes through take
 * and removal through removeItemAtIndex. Update and performKeyEquivalent walk the tree depth first
 * and ask validate whether an item's target accepts its action. The class objects register setters
 * by selector name, so the same properties can also be set from loosely typed values.
 */
#include "NamedMethods.h"

#include <algorithm>
#include <pf/Application.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/Format.h>
#include <pf/InterfaceLoader.h>
#include <pf/Menu.h>
#include <pf/NotificationCenter.h>
#include <pf/Number.h>
#include <pf/String.h>
#include <pf/Window.h>

namespace pf {

namespace {
const Selector validateMenuItemSelector("validateMenuItem:");
const Selector submenuActionSelector("submenuAction:");

// Null and objects that are not numbers count as false, so a target that answers nothing to
// validateMenuItem: disables the item.
bool truth(const Object* answer)
{
    auto* number = dynamic_cast<const Number*>(answer);
    return number && number->boolValue();
}
} // namespace

// MenuItem

Class& MenuItem::classObject()
{
    // The static initializer runs once, on the first call, so the class is defined and its methods
    // are added before anyone gets the reference.
    static Class& defined = []() -> Class& {
        Class& c = Class::define(
            "MenuItem", &Object::classObject(), [] { return Ref<Object>(pf::make<MenuItem>()); });
        detail::addNamedMethod<MenuItem>(c,
            "setTitle:", [](MenuItem& item, Object* value) { item.setTitle(interface::stringValue(value)); });
        detail::addNamedMethod<MenuItem>(
            c, "setTag:", [](MenuItem& item, Object* value) { item.setTag(interface::intValue(value)); });
        detail::addNamedMethod<MenuItem>(c, "setKeyEquivalent:", [](MenuItem& item, Object* value) {
            item.setKeyEquivalent(interface::stringValue(value));
        });
        detail::addNamedMethod<MenuItem>(c, "setEnabled:", [](MenuItem& item, Object* value) {
            item.setEnabled(interface::boolValue(value));
        });
        detail::addNamedMethod<MenuItem>(c, "setAction:", [](MenuItem& item, Object* value) {
            std::string name = value ? interface::stringValue(value) : std::string();
            // A null or empty name clears the action instead of making a selector with an empty
            // name; validate and performKeyEquivalent test for that absence.
            item.setAction(name.empty() ? std::nullopt : std::optional<Selector>(Selector(name)));
        });
        detail::addNamedMethod<MenuItem>(
            c, "setTarget:", [](MenuItem& item, Object* target) { item.setTarget(target); });
        detail::addNamedMethod<MenuItem>(c, "setSubmenu:", [](MenuItem& item, Object* value) {
            auto* submenu = dynamic_cast<Menu*>(value);
            // The cast gives null both for no value and for a wrong type; only the second is an
            // error, as null removes the submenu.
            if (value && !submenu)
                raise(InvalidArgumentException, "The submenu of a menu item must be a menu, not %s",
                    value->className());
            // An item inside a menu goes through Menu::setSubmenu, which links the supermenu and
            // sets action and target. A loose item has no supermenu to link yet, so it just stores
            // the submenu and take links it later.
            if (item.menu())
                item.menu()->setSubmenu(submenu, item);
            else
                item.m_submenu = submenu;
        });
        return c;
    }();
    return defined;
}

Ref<MenuItem> MenuItem::make(std::string title, std::optional<Selector> action, std::string keyEquivalent)
{
    Ref<MenuItem> item = pf::make<MenuItem>();
    item->m_title = std::move(title);
    item->m_action = action;
    item->m_keyEquivalent = std::move(keyEquivalent);
    return item;
}

// The submenu may outlive the item through other references. Its back pointer is cleared only if
// it still names this item's menu, since the submenu may have been attached elsewhere in the
// meantime.
MenuItem::~MenuItem()
{
    if (m_submenu && m_submenu->m_supermenu == m_menu)
        m_submenu->m_supermenu = nullptr;
}

std::string MenuItem::description() const
{
    return pf::format("<MenuItem \"%s\" action %s tag %d>", m_title,
        m_action ? m_action->name() : std::string("none"), m_tag);
}

// Menu

Class& Menu::classObject()
{
    static Class& defined = []() -> Class& {
        Class& c
            = Class::define("Menu", &Object::classObject(), [] { return Ref<Object>(pf::make<Menu>()); });
        detail::addNamedMethod<Menu>(
            c, "setTitle:", [](Menu& menu, Object* value) { menu.setTitle(interface::stringValue(value)); });
        detail::addNamedMethod<Menu>(c, "setAutoenablesItems:", [](Menu& menu, Object* value) {
            menu.setAutoenablesItems(interface::boolValue(value));
        });
        detail::addNamedMethod<Menu>(c, "addItem:", [](Menu& menu, Object* value) {
            auto* item = dynamic_cast<MenuItem*>(value);
            // A null value fails the cast as well, hence the "nothing" in the message.
            if (!item)
                raise(InvalidArgumentException, "A menu holds menu items, not %s",
                    value ? value->className() : std::string("nothing"));
            menu.addItem(*item);
        });
        detail::addNamedMethod<Menu>(
            c, submenuActionSelector, [](Menu& menu, Object* sender) { menu.submenuAction(sender); });
        return c;
    }();
    return defined;
}

Ref<Menu> Menu::make(std::string title)
{
    Ref<Menu> menu = pf::make<Menu>();
    menu->m_title = std::move(title);
    return menu;
}

// Items and submenus can be held elsewhere and outlive the menu, so their plain back pointers to
// it are cleared here. A submenu that now belongs to another menu keeps its link.
Menu::~Menu()
{
    for (auto& item : m_items) {
        item->m_menu = nullptr;
        if (item->m_submenu && item->m_submenu->m_supermenu == this)
            item->m_submenu->m_supermenu = nullptr;
    }
}

// Makes this menu the item's only owner in the tree, before the item is put into m_items. Leaving
// the old menu comes first, because removeItem resets m_menu and the submenu's link, which would
// undo the new values. The caller must hold a reference, as the old menu may have had the last
// one.
void Menu::take(MenuItem& item)
{
    if (item.m_menu)
        item.m_menu->removeItem(item);
    item.m_menu = this;
    if (item.m_submenu)
        item.m_submenu->m_supermenu = this;
}

void Menu::addItem(MenuItem& item)
{
    insertItem(item, -1);
}

MenuItem& Menu::addItem(std::string title, std::optional<Selector> action, std::string keyEquivalent)
{
    Ref<MenuItem> item = MenuItem::make(std::move(title), action, std::move(keyEquivalent));
    addItem(*item);
    // The local reference ends here; the returned one relies on the reference now kept in m_items.
    return *item;
}

// A negative index appends, and so does an index equal to the number of items; anything larger
// raises.
void Menu::insertItem(MenuItem& item, int index)
{
    // Keeps the item alive while take removes it from its former menu.
    Ref<MenuItem> added{item};
    // Runs before the index is checked, so for an item already in this menu the index counts the
    // items without it: moving A in A, B, C to index 2 first leaves B, C and then gives B, C, A.
    take(item);
    if (index < 0) {
        m_items.push_back(added);
        return;
    }
    if (index > numberOfItems()) {
        item.m_menu = nullptr;
        raise(RangeException, "Index %d is beyond the %d items of the menu", index, numberOfItems());
    }
    m_items.insert(m_items.begin() + index, added);
}

// Does nothing for an item that is not in this menu.
void Menu::removeItem(MenuItem& item)
{
    int index = indexOfItem(item);
    if (index >= 0)
        removeItemAtIndex(index);
}

void Menu::removeItemAtIndex(int index)
{
    if (index < 0 || index >= numberOfItems())
        raise(RangeException, "Index %d is beyond the %d items of the menu", index, numberOfItems());
    // The item is still written to after the erase, which may drop the menu's last reference to
    // it.
    Ref<MenuItem> item = m_items[static_cast<std::size_t>(index)];
    m_items.erase(m_items.begin() + index);
    item->m_menu = nullptr;
    if (item->m_submenu && item->m_submenu->m_supermenu == this)
        item->m_submenu->m_supermenu = nullptr;
}

// Any index out of range gives null. The lookups by title and tag depend on this, as they pass on
// the -1 of a failed search.
MenuItem* Menu::itemAtIndex(int index) const
{
    return index >= 0 && index < numberOfItems() ? m_items[static_cast<std::size_t>(index)].get() : nullptr;
}

MenuItem* Menu::itemWithTitle(std::string_view title) const
{
    return itemAtIndex(indexOfItemWithTitle(title));
}

MenuItem* Menu::itemWithTag(int tag) const
{
    return itemAtIndex(indexOfItemWithTag(tag));
}

// Compares identity, not title or tag, so two items that look alike stay distinct.
int Menu::indexOfItem(const MenuItem& item) const
{
    auto found = std::find_if(
        m_items.begin(), m_items.end(), [&](const Ref<MenuItem>& i) { return i.get() == &item; });
    return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

// With duplicate titles the first item wins; the same holds for tags below.
int Menu::indexOfItemWithTitle(std::string_view title) const
{
    auto found = std::find_if(
        m_items.begin(), m_items.end(), [&](const Ref<MenuItem>& i) { return i->title() == title; });
    return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

int Menu::indexOfItemWithTag(int tag) const
{
    auto found = std::find_if(
        m_items.begin(), m_items.end(), [&](const Ref<MenuItem>& i) { return i->tag() == tag; });
    return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

void Menu::setSubmenu(Menu* submenu, MenuItem& item)
{
    // Unlinks the old submenu first. If the same submenu is set again, the link is restored
    // further down.
    if (item.m_submenu && item.m_submenu->m_supermenu == this)
        item.m_submenu->m_supermenu = nullptr;
    item.m_submenu = submenu;
    // Removing a submenu leaves the item's action and target as they were.
    if (!submenu)
        return;
    submenu->m_supermenu = this;
    item.setAction(submenuActionSelector);
    item.setTarget(this);
}

// Empty on purpose of its registration: having the method makes a menu respond to the action that
// setSubmenu gives to the parent item.
void Menu::submenuAction(Object*)
{
}

// Without an action an item is enabled only if it has a submenu. Otherwise a target must be found
// for the action, and that target may decide through validateMenuItem:; one without that method
// accepts the item.
bool Menu::validate(MenuItem& item)
{
    if (!item.action())
        return item.hasSubmenu();
    // The target's method is foreign code and might remove the item from its menu, so item and
    // target are both held during the call.
    Ref<MenuItem> protect{item};
    Ref<Object> target{Application::shared().targetForAction(*item.action(), item.target(), &item)};
    if (!target)
        return false;
    if (!target->respondsTo(validateMenuItemSelector))
        return true;
    Ref<Object> answer = target->perform(validateMenuItemSelector, &item);
    return truth(answer.get());
}

void Menu::update()
{
    Ref<Menu> protect{*this};
    // Validation can change the menu, which would invalidate iterators into m_items; the copy also
    // keeps each item alive for its turn.
    auto items = m_items;
    for (auto& item : items) {
        // With automatic enabling off, the items keep their flags, but the submenus are still
        // visited and follow their own setting.
        if (m_autoenablesItems)
            item->setEnabled(validate(*item));
        if (Ref<Menu> submenu = item->m_submenu)
            submenu->update();
    }
}

// Searches depth first and returns true once an action was sent successfully. An item with a
// submenu only passes the event down; its own key equivalent is not looked at.
bool Menu::performKeyEquivalent(Event& event)
{
    if (event.type() != EventType::KeyDown)
        return false;
    Ref<Menu> protect{*this};
    // Other modifier flags are masked out on both sides: an event with Command and Shift compares
    // like Command alone, so such equivalents can differ only in their characters.
    constexpr unsigned relevant = modifier::Command | modifier::Alternate | modifier::Control;
    unsigned flags = event.modifierFlags() & relevant;
    auto items = m_items;
    for (auto& item : items) {
        if (Ref<Menu> submenu = item->m_submenu) {
            if (submenu->performKeyEquivalent(event))
                return true;
            continue;
        }
        if (item->keyEquivalent().empty() || item->keyEquivalent() != event.charactersIgnoringModifiers()
            || (item->keyEquivalentModifierMask() & relevant) != flags || !item->action())
            continue;
        // Validated at the time of the key press, since the stored flag may date from an earlier
        // update.
        bool enabled = m_autoenablesItems ? validate(*item) : item->isEnabled();
        item->setEnabled(enabled);
        // A disabled match ends the search in this menu, so later items here with the same key are
        // not tried; a parent menu still goes on to its next item.
        if (!enabled)
            return false;
        return Application::shared().sendAction(*item->action(), item->target(), item.get());
    }
    return false;
}

void Menu::display()
{
    NotificationCenter::defaultCenter().postNotificationName(WindowDidExposeNotification, this);
}

} // namespace pf
