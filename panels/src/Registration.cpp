/*
 * Defines the library's classes in the pf runtime up front by asking for each one's class object,
 * after handing over the library's bundle and registering pf's own control classes.
 */
#include <ZeltPanels/Registration.h>
#include <ZeltPanels/ZIChattyControls.h>
#include <ZeltPanels/ZIInspector.h>
#include <ZeltPanels/ZIPanelOwner.h>
#include <ZeltPanels/ZITextInputHandler.h>
#include <ZeltPanels/ZITriButton.h>
#include <ZeltPanels/ZITriColorWell.h>
#include <ZeltPanels/ZITriRadio.h>
#include <ZeltPanels/ZITriTextField.h>
#include <ZeltPanels/ZIViewOwner.h>
#include <pf/Bundle.h>
#include <pf/Control.h>

namespace {
// The library's bundle is found by this function's address: no program can hold a copy of it.
void bundleAnchor()
{
}
} // namespace

void registerZeltPanelsClasses()
{
    pf::Bundle::registerLibrary(&bundleAnchor);
    pf::registerControlClasses();
    // The returned objects are dropped because the call itself does the work. A class such as
    // ZIInspector passes its superclass's class object to its own definition, so a superclass is
    // defined first whatever the order of these lines.
    ZITextInputHandler::classObject();
    ZIInspector::classObject();
    ZIPanelOwner::classObject();
    ZIFontInspector::classObject();
    ZIViewOwner::classObject();
    ZIViewSwapper::classObject();
    ZITriButtonCell::classObject();
    ZITriButton::classObject();
    ZITriRadio::classObject();
    ZITriPopUpList::classObject();
    ZITriTextField::classObject();
    ZITriUnitField::classObject();
    ZITriFontField::classObject();
    ZITriColorWell::classObject();
    ZIChattyButton::classObject();
    ZIChattySliderCell::classObject();
    ZIChattySlider::classObject();
}
