#include "GtkMenuBar.h"

#include <cstdint>
#include <gtk/gtk.h>
#include <pf/Application.h>
#include <pf/Menu.h>
#include <pf/Weak.h>
#include <string>
#include <vector>

namespace pf::gtk::detail {

namespace {

const Selector terminateSelector("terminate:");

// GTK reads an underscore in a label as the mnemonic's mark.
std::string label(const std::string& title)
{
    std::string shown;
    for (char c : title) {
        shown += c;
        if (c == '_')
            shown += '_';
    }
    return shown;
}

bool sends(const Menu& menu, Selector action)
{
    for (const Ref<MenuItem>& item : menu.items()) {
        if (item->submenu() ? sends(*item->submenu(), action) : item->action() == action)
            return true;
    }
    return false;
}

// GTK's accelerator for the item's key equivalent ("<Super>n"); empty when it has none.
std::string acceleratorOf(const MenuItem& item)
{
    const std::string& key = item.keyEquivalent();
    if (key.empty() || g_utf8_strlen(key.c_str(), -1) != 1)
        return {};
    gunichar c = g_utf8_get_char(key.c_str());
    guint keyval = gdk_unicode_to_keyval(c);
    const char* name = gdk_keyval_name(gdk_keyval_to_lower(keyval));
    if (!name)
        return {};
    unsigned mask = item.keyEquivalentModifierMask();
    std::string accelerator;
    if (mask & modifier::Control)
        accelerator += "<Control>";
    if (mask & modifier::Alternate)
        accelerator += "<Alt>";
    // An upper-case letter is typed with Shift.
    if ((mask & modifier::Shift) || g_unichar_isupper(c))
        accelerator += "<Shift>";
    if (mask & modifier::Command)
        accelerator += "<Super>";
    return accelerator + name;
}

} // namespace

MenuBarModel::MenuBarModel(std::function<void(std::function<void()>)> defer)
    : m_defer(std::move(defer))
    , m_model(g_menu_new())
    , m_actions(g_simple_action_group_new())
{
}

MenuBarModel::~MenuBarModel()
{
    for (GtkWidget* bar : m_bars)
        g_signal_handlers_disconnect_by_data(bar, this);
    for (auto& [menu, level] : m_levels)
        g_object_unref(level.model);
    g_object_unref(m_model);
    g_object_unref(m_actions);
}

GMenuModel* MenuBarModel::model() const
{
    return G_MENU_MODEL(m_model);
}

GActionGroup* MenuBarModel::actions() const
{
    return G_ACTION_GROUP(m_actions);
}

GtkWidget* MenuBarModel::makeBar()
{
    GtkWidget* bar = gtk_popover_menu_bar_new_from_model(model());
    keepFocusOnItems(bar, false);
    m_bars.push_back(bar);
    g_signal_connect(bar, "destroy", G_CALLBACK(+[](GtkWidget* gone, gpointer data) {
        std::erase(static_cast<MenuBarModel*>(data)->m_bars, gone);
    }),
        this);
    return bar;
}

// A menu's items lie in a scrolled window that GTK lets take the focus. Down past the last item (or
// Up past the first) moves the focus into the menu afresh; in a menu of one item, that item has the
// focus already, so the scrolled window would take it and Return would choose nothing.
void MenuBarModel::keepFocusOnItems(GtkWidget* widget, bool inMenu)
{
    inMenu = inMenu || GTK_IS_POPOVER_MENU(widget);
    if (inMenu && GTK_IS_SCROLLED_WINDOW(widget))
        gtk_widget_set_focusable(widget, false);
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child;
         child = gtk_widget_get_next_sibling(child))
        keepFocusOnItems(child, inMenu);
}

bool MenuBarModel::refresh()
{
    Ref<Menu> main{Application::shared().mainMenu()};
    if (main.get() != m_shown.get()) {
        m_shown = main;
        if (main)
            addQuit(*main);
    }
    if (main) {
        // Validation may retitle items, so it comes first.
        main->update();
        sync(m_model, m_signature, *main);
        // Remade menus hold new items, and their submenus new scrolled windows.
        if (m_remade) {
            for (GtkWidget* bar : m_bars)
                keepFocusOnItems(bar, false);
            m_remade = false;
        }
    } else if (!m_signature.empty()) {
        g_menu_remove_all(m_model);
        m_signature.clear();
    }
    forgetGone();
    for (auto& [item, action] : m_itemActions) {
        GAction* found = g_action_map_lookup_action(G_ACTION_MAP(m_actions), action.name.c_str());
        g_simple_action_set_enabled(G_SIMPLE_ACTION(found), action.item && action.item->isEnabled());
    }
    return static_cast<bool>(main);
}

// The application menu (the first submenu) ends with Quit, as every application's does here.
void MenuBarModel::addQuit(Menu& main)
{
    if (sends(main, terminateSelector))
        return;
    for (const Ref<MenuItem>& item : main.items()) {
        if (Menu* submenu = item->submenu()) {
            submenu->addItem("Quit", terminateSelector, "q");
            return;
        }
    }
}

// Each level of the menu is remade only when its own items changed, so that a menu that is open
// stays open while another changes.
void MenuBarModel::sync(GMenu* model, std::vector<std::string>& shown, Menu& menu)
{
    std::vector<std::string> signature;
    for (const Ref<MenuItem>& item : menu.items()) {
        signature.push_back(item->title() + '\t' + item->keyEquivalent() + '\t'
            + std::to_string(item->keyEquivalentModifierMask()) + '\t'
            + std::to_string(reinterpret_cast<std::uintptr_t>(item.get())) + '\t'
            + std::to_string(reinterpret_cast<std::uintptr_t>(item->submenu())));
    }
    if (signature != shown) {
        m_remade = true;
        shown = std::move(signature);
        g_menu_remove_all(model);
        for (const Ref<MenuItem>& item : menu.items()) {
            if (Menu* submenu = item->submenu()) {
                g_menu_append_submenu(
                    model, label(item->title()).c_str(), G_MENU_MODEL(levelOf(*submenu).model));
                continue;
            }
            GMenuItem* entry
                = g_menu_item_new(label(item->title()).c_str(), ("menu." + actionOf(*item)).c_str());
            if (std::string accelerator = acceleratorOf(*item); !accelerator.empty())
                g_menu_item_set_attribute(entry, "accel", "s", accelerator.c_str());
            g_menu_append_item(model, entry);
            g_object_unref(entry);
        }
    }
    for (const Ref<MenuItem>& item : menu.items()) {
        if (Menu* submenu = item->submenu()) {
            Level& level = levelOf(*submenu);
            sync(level.model, level.signature, *submenu);
        }
    }
}

MenuBarModel::Level& MenuBarModel::levelOf(Menu& menu)
{
    auto found = m_levels.find(&menu);
    if (found != m_levels.end() && found->second.menu.get() == &menu)
        return found->second;
    if (found != m_levels.end()) {
        g_object_unref(found->second.model);
        m_levels.erase(found);
    }
    return m_levels.emplace(&menu, Level{Weak<Menu>(&menu), g_menu_new(), {}}).first->second;
}

const std::string& MenuBarModel::actionOf(MenuItem& item)
{
    auto found = m_itemActions.find(&item);
    if (found != m_itemActions.end() && found->second.item.get() == &item)
        return found->second.name;
    if (found != m_itemActions.end()) {
        g_action_map_remove_action(G_ACTION_MAP(m_actions), found->second.name.c_str());
        m_itemActions.erase(found);
    }
    std::string name = "item" + std::to_string(++m_lastAction);
    GSimpleAction* action = g_simple_action_new(name.c_str(), nullptr);
    g_signal_connect(action, "activate", G_CALLBACK(onActivate), this);
    g_action_map_add_action(G_ACTION_MAP(m_actions), G_ACTION(action));
    g_object_unref(action);
    return m_itemActions.emplace(&item, ItemAction{Weak<MenuItem>(&item), std::move(name)})
        .first->second.name;
}

// Items and menus that went away take their actions and models with them.
void MenuBarModel::forgetGone()
{
    std::erase_if(m_itemActions, [&](auto& entry) {
        if (entry.second.item)
            return false;
        g_action_map_remove_action(G_ACTION_MAP(m_actions), entry.second.name.c_str());
        return true;
    });
    std::erase_if(m_levels, [](auto& entry) {
        if (entry.second.menu)
            return false;
        g_object_unref(entry.second.model);
        return true;
    });
}

void MenuBarModel::onActivate(GSimpleAction* action, GVariant*, gpointer data)
{
    auto& model = *static_cast<MenuBarModel*>(data);
    std::string name = g_action_get_name(G_ACTION(action));
    Weak<MenuItem> chosen;
    for (auto& [item, entry] : model.m_itemActions) {
        if (entry.name == name)
            chosen = entry.item;
    }
    // The item is chosen as its key equivalent would choose it: enabled now, then sent.
    model.m_defer([chosen] {
        Ref<MenuItem> item = chosen.strong();
        if (!item || !item->action())
            return;
        Menu* menu = item->menu();
        bool enabled = menu && menu->autoenablesItems() ? Menu::validate(*item) : item->isEnabled();
        if (enabled)
            Application::shared().sendAction(*item->action(), item->target(), item.get());
    });
}

} // namespace pf::gtk::detail
