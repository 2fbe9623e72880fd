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
#include <pf/Control.h>

void registerZeltPanelsClasses()
{
    pf::registerControlClasses();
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
