/*
 * Lets the user pick one item of a menu from a button that shows a title. The button keeps the
 * menu and the selected item, and accepts that item only while it still belongs to the menu; the
 * cell merely holds a copy of the title, refreshed when the button's methods change items or
 * selection. A press validates the items, lays a borderless window of them over the button and
 * follows the pointer until it is released. The item under it then becomes the selection, except
 * in a pull-down list, and its action or else the button's own is sent.
 */
#include "ControlSupport.h"

#include <algorithm>
#include <pf/Application.h>
#include <pf/Button.h>
#include <pf/Class.h>
#include <pf/Event.h>
#include <pf/Exception.h>
#include <pf/Menu.h>
#include <pf/PS.h>
#include <pf/PopUp.h>
#include <pf/Weak.h>
#include <pf/Window.h>
#include <pf/WindowServer.h>
#include <vector>

namespace pf {

namespace {

// The window of a pop-up list's items while the pointer is down on the list; it takes no keys.
class ItemsWindow final : public Window {
public:
    static Ref<ItemsWindow> make(const Rect& contentRect)
    {
        Ref<ItemsWindow> window = pf::make<ItemsWindow>();
        window->initialize(contentRect, windowstyle::Borderless, BackingStoreType::Buffered, true);
        // Puts the list above windows of the normal level.
        window->setLevel(windowlevel::MainMenu);
        return window;
    }
    bool canBecomeKeyWindow() const override { return false; }
    bool canBecomeMainWindow() const override { return false; }

private:
    // The constructor is private, so pf::make needs to be a friend to build the window.
    template <class T, class... A> friend Ref<T> pf::make(A&&...);
    ItemsWindow() = default;
};

// The items, each where the list would choose it, the one under the pointer lit.
class ItemsView final : public View {
public:
    ItemsView(const Rect& frame, PopUpButton& button, std::vector<Rect> rows)
        : View(frame)
        , m_button(&button)
        , m_rows(std::move(rows))
        , m_cell(ButtonCell::make(""))
    {
        // This type shows the on state, which drawRect uses to light the item under the pointer.
        m_cell->setButtonType(ButtonType::PushOnPushOff);
        m_cell->setAlignment(TextAlignment::Left);
    }

    bool isOpaque() const override { return true; }
    // The item drawn at the point of the view; -1 between or outside them.
    int indexAt(Point point) const
    {
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            if (mouseInRect(point, m_rows[i]))
                return static_cast<int>(i);
        }
        return -1;
    }
    void setLit(int index)
    {
        m_lit = index;
        setNeedsDisplay(true);
    }

    void drawRect(const Rect&) override
    {
        PopUpButton* button = m_button.get();
        for (std::size_t i = 0; button && i < m_rows.size(); ++i) {
            MenuItem* item = button->itemAtIndex(static_cast<int>(i));
            // One cell draws every row, so title, enabling, state and font are set anew each time;
            // whatever were left out would carry over from the row before.
            m_cell->setTitle(item ? item->title() : std::string());
            m_cell->setEnabled(item && item->isEnabled());
            m_cell->setState(static_cast<int>(i) == m_lit ? OnState : OffState);
            if (Cell* cell = button->cell())
                m_cell->setFont(cell->font());
            m_cell->drawWithFrame(m_rows[i], *this);
        }
    }

private:
    // Weak, so the view does not keep the button alive; once the button is gone, drawRect draws no
    // rows.
    Weak<PopUpButton> m_button;
    // In the view's own coordinates and in the order of the menu's items, so a row's index is also
    // its item's.
    std::vector<Rect> m_rows;
    Ref<ButtonCell> m_cell;
    int m_lit{-1};
};

} // namespace

Class& PopUpButton::classObject()
{
    static Class& defined = []() -> Class& {
        Class& c = Class::define(
            "PopUpButton", &Control::classObject(), [] { return Ref<Object>(pf::make<PopUpButton>()); });
        Control::setCellClass(c, ButtonCell::classObject());
        detail::addNamedMethod<PopUpButton>(c, "setPullsDown:", [](PopUpButton& button, Object* value) {
            button.setPullsDown(interface::boolValue(value));
        });
        detail::addNamedMethod<PopUpButton>(c, "setTitle:", [](PopUpButton& button, Object* value) {
            button.setTitle(interface::stringValue(value));
        });
        detail::addNamedMethod<PopUpButton>(c, "addItem:", [](PopUpButton& button, Object* value) {
            auto* item = dynamic_cast<MenuItem*>(value);
            if (!item)
                raise(InvalidArgumentException, "A pop-up button holds menu items, not %s",
                    value ? value->className() : std::string("nothing"));
            button.menu().addItem(*item);
            // A pop-up list selects its first item as soon as there is one, so that it has a title
            // to show. A pull-down list has no need of a selection.
            if (!button.pullsDown() && !button.selectedItem())
                button.selectItemAtIndex(0);
        });
        return c;
    }();
    return defined;
}

Ref<PopUpButton> PopUpButton::make(const Rect& frame, bool pullsDown)
{
    classObject();
    return pf::make<PopUpButton>(frame, pullsDown);
}

PopUpButton::PopUpButton()
    : m_menu(Menu::make())
{
}

PopUpButton::PopUpButton(const Rect& frame, bool pullsDown)
    : Control(frame)
    , m_menu(Menu::make())
    , m_pullsDown(pullsDown)
{
}

void PopUpButton::setPullsDown(bool flag)
{
    m_pullsDown = flag;
    // The title comes from a different place in each mode, so the cell has to be given it again.
    synchronizeTitleAndSelectedItem();
}

std::vector<std::string> PopUpButton::itemTitles() const
{
    std::vector<std::string> titles;
    for (auto& item : itemArray())
        titles.push_back(item->title());
    return titles;
}

std::string PopUpButton::itemTitleAtIndex(int index) const
{
    MenuItem* item = itemAtIndex(index);
    return item ? item->title() : std::string();
}

void PopUpButton::addItemWithTitle(std::string title)
{
    insertItemWithTitle(std::move(title), numberOfItems());
}

void PopUpButton::addItemsWithTitles(const std::vector<std::string>& titles)
{
    for (auto& title : titles)
        addItemWithTitle(title);
}

void PopUpButton::insertItemWithTitle(std::string title, int index)
{
    Ref<MenuItem> item;
    // A title occurs once in the list: adding one that is there moves the existing item instead of
    // making a second.
    if (MenuItem* existing = itemWithTitle(title)) {
        item = existing;
        // Taking the item out shifts those after it back by one. With A, B, C, inserting A at 3
        // lowers the index to 2, and the result is B, C, A.
        if (indexOfItem(*existing) < index)
            --index;
        m_menu->removeItem(*existing);
    } else {
        item = MenuItem::make(std::move(title));
    }
    // Clamped after the removal, against the number of items that are left; an index out of range
    // goes to the nearer end.
    m_menu->insertItem(*item, std::clamp(index, 0, numberOfItems()));
    if (!m_pullsDown && !selectedItem())
        m_selected = item.get();
    synchronizeTitleAndSelectedItem();
}

void PopUpButton::removeItemWithTitle(std::string_view title)
{
    int index = indexOfItemWithTitle(title);
    if (index >= 0)
        removeItemAtIndex(index);
}

void PopUpButton::removeItemAtIndex(int index)
{
    MenuItem* item = itemAtIndex(index);
    if (!item)
        return;
    // Compared and cleared while the menu still holds the item.
    if (item == m_selected.get())
        m_selected = nullptr;
    m_menu->removeItemAtIndex(index);
    synchronizeTitleAndSelectedItem();
}

void PopUpButton::removeAllItems()
{
    while (numberOfItems() > 0)
        m_menu->removeItemAtIndex(numberOfItems() - 1);
    m_selected = nullptr;
    synchronizeTitleAndSelectedItem();
}

void PopUpButton::selectItemAtIndex(int index)
{
    // -1 is allowed and clears the selection; other values outside the list change nothing.
    if (index < -1 || index >= numberOfItems())
        return;
    m_selected = index < 0 ? nullptr : itemAtIndex(index);
    synchronizeTitleAndSelectedItem();
}

void PopUpButton::selectItemWithTitle(std::string_view title)
{
    int index = indexOfItemWithTitle(title);
    if (index >= 0)
        selectItemAtIndex(index);
}

void PopUpButton::selectItem(MenuItem* item)
{
    selectItemAtIndex(item ? indexOfItem(*item) : -1);
}

MenuItem* PopUpButton::selectedItem() const
{
    MenuItem* item = m_selected.get();
    // An item may have been taken out through the menu itself, without the button hearing of it;
    // it then no longer counts as selected.
    return item && item->menu() == m_menu.get() ? item : nullptr;
}

int PopUpButton::indexOfSelectedItem() const
{
    MenuItem* item = selectedItem();
    return item ? indexOfItem(*item) : -1;
}

std::string PopUpButton::titleOfSelectedItem() const
{
    MenuItem* item = selectedItem();
    return item ? item->title() : std::string();
}

std::string PopUpButton::title() const
{
    // A pull-down list shows its own title whatever is chosen, or the first item's title if it has
    // none.
    if (m_pullsDown)
        return m_pullDownTitle.empty() ? itemTitleAtIndex(0) : m_pullDownTitle;
    return titleOfSelectedItem();
}

void PopUpButton::setTitle(std::string title)
{
    if (m_pullsDown) {
        m_pullDownTitle = std::move(title);
    } else {
        // A pop-up list can only show an item's title, so a title not yet in the list is added as
        // an item before it is selected.
        if (!itemWithTitle(title))
            addItemWithTitle(title);
        selectItemWithTitle(title);
    }
    synchronizeTitleAndSelectedItem();
}

void PopUpButton::synchronizeTitleAndSelectedItem()
{
    if (Cell* cell = this->cell())
        cell->setStringValue(title());
    setNeedsDisplay(true);
}

Rect PopUpButton::frameOfItemAtIndex(int index) const
{
    Rect b = bounds();
    float height = b.height();
    // Places count in button heights, upwards. With a height of 20 and item 2 selected, item 0
    // lies 40 above, item 2 over the button and item 3 at 20 below. A pull-down list starts with
    // item 0 at -20, right below the button. Flipped coordinates turn the sign round.
    float place = m_pullsDown ? static_cast<float>(-(index + 1))
                              : static_cast<float>(std::max(indexOfSelectedItem(), 0) - index);
    if (isFlipped())
        place = -place;
    return makeRect(b.minX(), b.minY() + place * height, b.width(), height);
}

void PopUpButton::validateItems()
{
    if (!m_menu->autoenablesItems())
        return;
    for (auto& item : itemArray()) {
        // Items without an action keep the enabling they were given.
        if (item->action())
            item->setEnabled(Menu::validate(*item));
    }
}

void PopUpButton::chooseItemAtIndex(int index)
{
    // Held because the action may remove the item from the menu while it is being sent.
    Ref<MenuItem> item{itemAtIndex(index)};
    if (!item)
        return;
    Ref<PopUpButton> keep{*this};
    if (!m_pullsDown)
        selectItemAtIndex(index);
    if (item->action())
        Application::shared().sendAction(*item->action(), item->target(), item.get());
    else
        sendAction();
}

// The items show in a window of their own over the list while the pointer is down; the one under
// the pointer when it goes up is chosen. A list that would reach past the screen's edge is moved
// onto it, and the display may move its window further: the items are found where they are drawn.
void PopUpButton::mouseDown(Event& down)
{
    if (!isEnabled() || numberOfItems() == 0)
        return;
    Ref<PopUpButton> keep{*this};
    validateItems();
    Ref<ItemsWindow> shown;
    Ref<ItemsView> items;
    auto indexAt = [&](const Event& event) {
        Window* window = event.window() ? event.window() : this->window();
        // Events may belong to the button's window or to the list's, and the list may have been
        // moved, so the point goes through screen coordinates. Without a list window the items'
        // frames in the button are used.
        if (items && window && shown) {
            Point onScreen = window->convertBaseToScreen(event.locationInWindow());
            return items->indexAt(shown->convertScreenToBase(onScreen));
        }
        Point point = convertPoint(event.locationInWindow(), nullptr);
        for (int index = 0; index < numberOfItems(); ++index) {
            if (mouseInRect(point, frameOfItemAtIndex(index)))
                return index;
        }
        return -1;
    };
    if (Window* window = this->window()) {
        std::vector<Rect> rows;
        Rect all = ZeroRect;
        for (int index = 0; index < numberOfItems(); ++index) {
            // Collected in the coordinates of the button's window, so that the corner of their
            // union can be converted to the screen.
            rows.push_back(convertRectToView(frameOfItemAtIndex(index), nullptr));
            all = index == 0 ? rows.back() : unionRect(all, rows.back());
        }
        // Moves the rows so that their union starts at 0, 0, as the view does: with the union at
        // 30, 100, a row at 30, 140 goes to 0, 40.
        for (Rect& row : rows)
            row.origin = {row.minX() - all.minX(), row.minY() - all.minY()};
        Point corner = window->convertBaseToScreen(all.origin);
        Rect screen = WindowServer::shared().screenFrame();
        // A list taller or wider than the screen keeps its top left corner on it.
        corner.x = std::max(std::min(corner.x, screen.maxX() - all.width()), screen.minX());
        // The top edge is applied last and so wins, as y grows upwards on the screen. A list 1000
        // high on a screen from 0 to 800 gets y = -200, which puts its top at 800.
        corner.y = std::min(std::max(corner.y, screen.minY()), screen.maxY() - all.height());
        shown = ItemsWindow::make(makeRect(corner.x, corner.y, all.width(), all.height()));
        items = pf::make<ItemsView>(makeRect(0, 0, all.width(), all.height()), *this, std::move(rows));
        shown->setContentView(items.get());
        shown->orderFront(nullptr);
    }
    Ref<Event> event{down};
    int under = -1;
    while (true) {
        // The first pass uses the press itself, so an item is lit before the pointer moves.
        under = indexAt(*event);
        if (items) {
            items->setLit(under);
            // Shown at once, since this loop fetches its own events until the release.
            shown->displayIfNeeded();
            shown->flushWindowIfNeeded();
        }
        if (event->type() == EventType::LeftMouseUp || !window())
            break;
        event = window()->nextEvent(LeftMouseUpMask | LeftMouseDraggedMask);
    }
    // The list is taken away before the action is sent, so it does not stay up while the action
    // runs.
    if (shown)
        shown->orderOut(nullptr);
    // A release outside the items or on a disabled one leaves the selection alone and sends
    // nothing.
    if (under >= 0 && itemAtIndex(under)->isEnabled())
        chooseItemAtIndex(under);
}

void PopUpButton::drawRect(const Rect&)
{
    Rect b = bounds();
    Cell* cell = this->cell();
    detail::drawBezel(b, isFlipped(), false, 2.0f / 3);
    // The 14 kept free on the right hold the mark, which is 8 wide and starts 12 from the edge.
    if (cell)
        cell->drawInterior(makeRect(b.minX(), b.minY(), b.width() - 14, b.height()), *this);
    // The mark that tells a list from a button: a small raised square, or an arrow for pull-downs.
    float x = b.maxX() - 12;
    float y = b.midY() - 3;
    if (m_pullsDown) {
        ps::setgray(0);
        // The flat side has to be at the top for the arrow to point down: that is y + 6 in
        // ordinary coordinates and y in flipped ones.
        ps::moveto(x, isFlipped() ? y : y + 6);
        ps::lineto(x + 8, isFlipped() ? y : y + 6);
        ps::lineto(x + 4, isFlipped() ? y + 6 : y);
        ps::closepath();
        ps::fill();
    } else {
        detail::drawBezel(makeRect(x, y, 8, 6), isFlipped(), false, 2.0f / 3);
    }
}

} // namespace pf
