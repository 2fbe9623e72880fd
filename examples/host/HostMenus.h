#pragma once

#include <pf/Menu.h>
#include <pf/Selector.h>

// The host's main menu: Info (the application's menu, with Quit), File, Edit (with the find panel's
// commands), Format, Arrange (with the clean-ups in the four styles) and View (with the zooms);
// every key equivalent belongs to one item. Every item goes along the responder chain (the canvas
// view, the window's document, the document controller), whose objects enable it through
// "validateMenuItem:"; the font panel's and the find panel's items go to their shared objects.
pf::Ref<pf::Menu> makeHostMainMenu();

// The item of the application's main menu (in any submenu) that sends the action; null when none.
pf::MenuItem* mainMenuItemSending(pf::Selector action);

// Chooses the item of the application's main menu that sends the action, as a user does: the menu
// is validated first, and a disabled or missing item raises NSInternalInconsistencyException.
void chooseMenuCommand(pf::Selector action);
