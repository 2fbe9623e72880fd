#pragma once

#include <optional>
#include <pf/Event.h>
#include <pf/Object.h>
#include <pf/Weak.h>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

class Menu;

// One command of a menu or a pop-up list. Without a target its action goes along the responder
// chain. The item is the sender of its action and the argument of "validateMenuItem:".
class MenuItem : public Object {
public:
    static Ref<MenuItem> make(
        std::string title, std::optional<Selector> action = std::nullopt, std::string keyEquivalent = {});

    PF_CLASS();

    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    const std::optional<Selector>& action() const { return m_action; }
    void setAction(std::optional<Selector> action) { m_action = action; }
    Object* target() const { return m_target.get(); }
    void setTarget(Object* target) { m_target = target; }
    // The character that chooses the item with the modifiers of the mask (Command by default).
    const std::string& keyEquivalent() const { return m_keyEquivalent; }
    void setKeyEquivalent(std::string key) { m_keyEquivalent = std::move(key); }
    unsigned keyEquivalentModifierMask() const { return m_keyEquivalentModifierMask; }
    void setKeyEquivalentModifierMask(unsigned mask) { m_keyEquivalentModifierMask = mask; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool flag) { m_enabled = flag; }

    Menu* menu() const { return m_menu; }
    Menu* submenu() const { return m_submenu.get(); }
    bool hasSubmenu() const { return static_cast<bool>(m_submenu); }

    std::string description() const override;

    ~MenuItem() override;

protected:
    MenuItem() = default;

private:
    template <class T, class... A> friend Ref<T> make(A&&...);
    friend class Menu;

    std::string m_title;
    int m_tag{0};
    std::optional<Selector> m_action;
    Weak<Object> m_target;
    std::string m_keyEquivalent;
    unsigned m_keyEquivalentModifierMask{modifier::Command};
    bool m_enabled{true};
    Menu* m_menu{nullptr};
    Ref<Menu> m_submenu;
};

// A list of menu items, possibly with submenus. With automatic enabling, update() enables each
// item whose action has a target that lets it: the item's target or, without one, the responder
// chain's target for the action, asked "validateMenuItem:" when it answers that (any other target
// enables the item; no target disables it).
class Menu : public Object {
public:
    static Ref<Menu> make(std::string title = {});

    PF_CLASS();

    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    Menu* supermenu() const { return m_supermenu; }

    const std::vector<Ref<MenuItem>>& items() const { return m_items; }
    int numberOfItems() const { return static_cast<int>(m_items.size()); }
    // An item that belongs to another menu leaves it first.
    void addItem(MenuItem&);
    MenuItem& addItem(std::string title, std::optional<Selector> action, std::string keyEquivalent = {});
    // Raises the range exception past the end.
    void insertItem(MenuItem&, int index);
    void removeItem(MenuItem&);
    void removeItemAtIndex(int index);
    MenuItem* itemAtIndex(int index) const;
    MenuItem* itemWithTitle(std::string_view title) const;
    MenuItem* itemWithTag(int tag) const;
    // -1 when the menu does not hold it.
    int indexOfItem(const MenuItem&) const;
    int indexOfItemWithTitle(std::string_view title) const;
    int indexOfItemWithTag(int tag) const;

    // The submenu opens from the item, whose action becomes "submenuAction:".
    void setSubmenu(Menu* submenu, MenuItem&);
    // Opens the submenu of the sending item; headless menus have nothing to show.
    void submenuAction(Object* sender);

    bool autoenablesItems() const { return m_autoenablesItems; }
    void setAutoenablesItems(bool flag) { m_autoenablesItems = flag; }
    // Validates every item, and the items of the submenus.
    void update();
    // Whether the item's action may be sent now.
    static bool validate(MenuItem&);
    // Sizes the menu to its items; headless menus have no size.
    void sizeToFit() { }

    // Sends the action of the enabled item whose key equivalent the key event carries; answers
    // whether there was one.
    bool performKeyEquivalent(Event&);
    // The menu shows: posts the window-did-expose notification with the menu as object.
    void display();

    ~Menu() override;

protected:
    Menu() = default;

private:
    template <class T, class... A> friend Ref<T> make(A&&...);
    friend class MenuItem;

    void take(MenuItem&);

    std::string m_title;
    std::vector<Ref<MenuItem>> m_items;
    Menu* m_supermenu{nullptr};
    bool m_autoenablesItems{true};
};

} // namespace pf
