#pragma once

#include <pf/Control.h>
#include <pf/Menu.h>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

// A button that opens a list of items. A pop-up list shows its selected item's title and a choice
// selects the item; a pull-down list shows its own title and a choice selects nothing. A chosen item
// sends its own action to its own target when it has an action, else the button sends its action.
// With automatic enabling, items with an action are enabled as menu items are; items without one
// stay enabled.
//
// Headless, the list opens over the button: each item as high as the button, a pop-up list with its
// selected item (or the first) on the button, a pull-down list below it. A mouse-down starts the
// choice and the item under the mouse-up, if enabled, is chosen.
class PopUpButton : public Control {
public:
    static Ref<PopUpButton> make(const Rect& frame, bool pullsDown = false);

    PF_CLASS();

    bool pullsDown() const { return m_pullsDown; }
    void setPullsDown(bool);

    // Items.
    Menu& menu() const { return *m_menu; }
    const std::vector<Ref<MenuItem>>& itemArray() const { return m_menu->items(); }
    int numberOfItems() const { return m_menu->numberOfItems(); }
    MenuItem* itemAtIndex(int index) const { return m_menu->itemAtIndex(index); }
    MenuItem* itemWithTitle(std::string_view title) const { return m_menu->itemWithTitle(title); }
    std::vector<std::string> itemTitles() const;
    // Empty past the end.
    std::string itemTitleAtIndex(int index) const;
    int indexOfItem(const MenuItem& item) const { return m_menu->indexOfItem(item); }
    int indexOfItemWithTitle(std::string_view title) const { return m_menu->indexOfItemWithTitle(title); }
    // Adding a title that an item has already moves that item to the new place.
    void addItemWithTitle(std::string);
    void addItemsWithTitles(const std::vector<std::string>&);
    void insertItemWithTitle(std::string, int index);
    void removeItemWithTitle(std::string_view);
    void removeItemAtIndex(int index);
    void removeAllItems();

    // Selection. -1 selects nothing; an index past the end is ignored.
    virtual void selectItemAtIndex(int index);
    void selectItemWithTitle(std::string_view);
    void selectItem(MenuItem*);
    MenuItem* selectedItem() const;
    int indexOfSelectedItem() const;
    std::string titleOfSelectedItem() const;

    bool autoenablesItems() const { return m_menu->autoenablesItems(); }
    void setAutoenablesItems(bool flag) { m_menu->setAutoenablesItems(flag); }

    // What the button shows: the selected item's title, or a pull-down list's own title (its first
    // item's while it has none).
    std::string title() const;
    // A pop-up list selects the item of the title, adding one when there is none.
    void setTitle(std::string);
    void synchronizeTitleAndSelectedItem();

    // Where the open list shows the item, in the button's coordinates.
    Rect frameOfItemAtIndex(int index) const;
    // Chooses the item as a click in the list would: selects it (a pop-up list) and sends its action.
    void chooseItemAtIndex(int index);

    void encodeWithCoder(Coder&) const override;
    void initWithCoder(Coder&) override;

    void mouseDown(Event&) override;
    void drawRect(const Rect&) override;

protected:
    PopUpButton();
    PopUpButton(const Rect& frame, bool pullsDown);
    std::string defaultCellTitle() const override { return {}; }

private:
    template <class T, class... A> friend Ref<T> make(A&&...);

    void validateItems();

    Ref<Menu> m_menu;
    Weak<MenuItem> m_selected;
    std::string m_pullDownTitle;
    bool m_pullsDown{false};
};

} // namespace pf
