/*
 * Builds the nested main menu from tables of titles, selectors and keys, and finds or fires an
 * item by the selector it sends. One depth-first search serves both sides: the builder uses it to
 * give a few items a fixed target once their submenu is in place, and the command runner uses it
 * to get from a selector to the item, which it validates and then dispatches through the
 * application. The selector is thus the key that ties a table row to its callers, so its spelling,
 * colon included, must agree everywhere.
 */
#include "HostMenus.h"

#include "HostFindPanel.h"

#include <ZeltBase/ZGInstance.h>
#include <pf/Application.h>
#include <pf/Exception.h>
#include <pf/FontManager.h>

namespace {

struct Item {
    const char* title;
    const char* action; // null for a separator's place: none are drawn headless
    // Case counts: "s" is Save and "S" is Save As..., so a new row must differ from the others in
    // the exact character.
    const char* key;
};

void addSubmenu(pf::Menu& main, const char* title, std::initializer_list<Item> items)
{
    pf::Ref<pf::Menu> menu = pf::Menu::make(title);
    for (const Item& item : items)
        menu->addItem(item.title, pf::Selector(item.action), item.key);
    // The opener gets no action of its own; it only carries the submenu, and the search below goes
    // through it instead of comparing it.
    pf::MenuItem& opener = main.addItem(title, std::nullopt);
    main.setSubmenu(menu.get(), opener);
}

// Searches depth first in menu order and returns the first match, so of two items sending one
// action only the earlier is found. The pointer is borrowed from the menu's own references.
pf::MenuItem* itemSending(const pf::Menu& menu, pf::Selector action)
{
    for (const pf::Ref<pf::MenuItem>& item : menu.items()) {
        // A submenu that lacks the action must not end the search: the loop then goes on with the
        // next item.
        if (item->submenu()) {
            if (pf::MenuItem* found = itemSending(*item->submenu(), action))
                return found;
        } else if (item->action() == action) {
            return item.get();
        }
    }
    return nullptr;
}

} // namespace

pf::Ref<pf::Menu> makeHostMainMenu()
{
    pf::Ref<pf::Menu> main = pf::Menu::make("Diagrams");
    addSubmenu(*main, "Info",
        {{"Info Panel...", "showInfoPanel:", ""}, {"Preferences...", "showPreferencesPanel:", ","},
            {"Suggestion...", "showSuggestionPanel:", ""}, {"Inspector...", "showInspectorPanel:", "i"},
            {"Quit", "terminate:", "q"}});
    addSubmenu(*main, "File",
        {{"New", "new:", "n"}, {"Open...", "open:", "o"}, {"Save", "save:", "s"},
            {"Save As...", "saveAs:", "S"}, {"Revert to Saved", "revertToSaved:", ""},
            {"Close", "performClose:", "w"}, {"Page Layout...", "runPageLayout:", "P"},
            {"Print...", "print:", "p"}});
    addSubmenu(*main, "Edit",
        {{"Undo", "undo:", "z"}, {"Redo", "redo:", "Z"}, {"Cut", "cut:", "x"}, {"Copy", "copy:", "c"},
            {"Paste", "paste:", "v"}, {"Delete", "delete:", ""}, {"Select All", "selectAll:", "a"},
            {"Find...", "orderFrontFindPanel:", "F"}, {"Find Next", "findNext:", "k"},
            {"Find Previous", "findPrevious:", "K"}, {"Replace...", "orderFrontReplacePanel:", "r"},
            {"Attach File...", "promptUserForAttachmentGraphicCopy:", ""},
            {"Link File...", "promptUserForAttachmentGraphicLink:", ""}});
    addSubmenu(*main, "Format",
        {{"Align Left", "alignLeft:", "{"}, {"Center", "alignCenter:", "|"},
            {"Align Right", "alignRight:", "}"}, {"Underline", "underline:", ""},
            {"Superscript", "superscript:", ""}, {"Subscript", "subscript:", ""},
            {"Unscript", "unscript:", ""}, {"Copy Style", "copyStyle:", ""},
            {"Paste Style", "pasteStyle:", ""}, {"Font Panel...", "orderFrontFontPanel:", "t"},
            {"Colors...", "orderFrontColorPanel:", "C"}});
    // The font manager and the find panel are no responders: their items name them.
    itemSending(*main, pf::Selector("orderFrontFontPanel:"))->setTarget(&pf::FontManager::shared());
    // These lookups need the Edit rows above to be in place, since their result is used without a
    // null test. Renaming a find action means changing both its row and this list.
    for (const char* find : {"orderFrontFindPanel:", "findNext:", "findPrevious:", "orderFrontReplacePanel:"})
        itemSending(*main, pf::Selector(find))->setTarget(&instance<HostFindPanel>());
    addSubmenu(*main, "Arrange",
        {{"Bring to Front", "bringToFront:", "f"}, {"Send to Back", "sendToBack:", "b"},
            {"Group", "group:", "g"}, {"Ungroup", "ungroup:", "G"}, {"Lock", "lock:", "l"},
            {"Unlock", "unlock:", "L"}, {"Clean Up Hierarchical", "cleanUpHierarchical:", "1"},
            {"Clean Up Circular", "cleanUpCircular:", "2"},
            {"Clean Up Symmetrical", "cleanUpSymmetrical:", "3"},
            {"Clean Up Orthogonal", "cleanUpOrthogonal:", "4"}});
    addSubmenu(*main, "View",
        {{"Zoom In", "zoomIn:", "+"}, {"Zoom Out", "zoomOut:", "-"}, {"Zoom to Fit", "zoomToFit:", "="},
            {"Actual Size", "zoomToActualSize:", "0"}, {"Show Grid", "toggleShowGrid:", ""},
            {"Snap to Grid", "toggleSnapToGrid:", ""}});
    return main;
}

// Null also when the application has no main menu yet, so callers cannot tell that from an action
// no item sends.
pf::MenuItem* mainMenuItemSending(pf::Selector action)
{
    pf::Menu* menu = pf::Application::shared().mainMenu();
    return menu ? itemSending(*menu, action) : nullptr;
}

// Each of the three steps raises with its own message, so a normal return means that the item
// existed, was enabled and had a receiver.
void chooseMenuCommand(pf::Selector action)
{
    pf::Application& app = pf::Application::shared();
    pf::MenuItem* item = mainMenuItemSending(action);
    if (!item)
        pf::raise(
            "NSInternalInconsistencyException", "no menu item sends %s", std::string(action.name()).c_str());
    // The message gives the title as validation left it, which can differ from the table's: the
    // grid item switches between Show Grid and Hide Grid.
    if (!pf::Menu::validate(*item))
        pf::raise("NSInternalInconsistencyException", "%s is disabled", item->title().c_str());
    // The action can be dereferenced because the search matched on it. Items without a target are
    // left to the responder chain, while the font and find items carry theirs.
    if (!app.sendAction(*item->action(), item->target(), item))
        pf::raise("NSInternalInconsistencyException", "nothing in the responder chain answers %s",
            item->title().c_str());
}
