#pragma once

#include <functional>
#include <gio/gio.h>
#include <map>
#include <pf/Weak.h>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;

namespace pf {
class Menu;
class MenuItem;
} // namespace pf

namespace pf::gtk::detail {

// The application's main menu as one GTK menu model and its actions ("menu.item<N>"), shared by the
// menu bars of every window. The model is made from pf's menu and kept in step with it: pf's menu
// stays the one truth, and choosing an item validates and sends it as its key equivalent would.
class MenuBarModel {
public:
    // Choices run through `defer`, after GTK's dispatch.
    explicit MenuBarModel(std::function<void(std::function<void()>)> defer);
    ~MenuBarModel();
    MenuBarModel(const MenuBarModel&) = delete;
    MenuBarModel& operator=(const MenuBarModel&) = delete;

    GMenuModel* model() const;
    GActionGroup* actions() const;
    // A new menu bar showing the model, whose menus the keys move through as GTK's do, a menu of one
    // item included.
    GtkWidget* makeBar();
    // Validates the items, remakes the model when titles, keys or items changed, and enables the
    // actions as validation answered; false when the application has no main menu.
    bool refresh();

private:
    // One menu's model and the items it was made from.
    struct Level {
        Weak<Menu> menu;
        GMenu* model;
        std::vector<std::string> signature;
    };
    struct ItemAction {
        Weak<MenuItem> item;
        std::string name;
    };

    static void addQuit(Menu& main);
    static void keepFocusOnItems(GtkWidget*, bool inMenu);
    static void onActivate(GSimpleAction*, GVariant*, gpointer);
    void sync(GMenu* model, std::vector<std::string>& shown, Menu&);
    Level& levelOf(Menu&);
    const std::string& actionOf(MenuItem&);
    void forgetGone();

    std::function<void(std::function<void()>)> m_defer;
    GMenu* m_model;
    GSimpleActionGroup* m_actions;
    Weak<Menu> m_shown;
    std::vector<std::string> m_signature;
    std::map<const Menu*, Level> m_levels;
    std::map<const MenuItem*, ItemAction> m_itemActions;
    int m_lastAction{0};
    // The bars made, and whether a level was remade since their menus were last seen to.
    std::vector<GtkWidget*> m_bars;
    bool m_remade{false};
};

} // namespace pf::gtk::detail
