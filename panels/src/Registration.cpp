#include <ZeltPanels/Registration.h>
#include <ZeltPanels/ZITriButton.h>
#include <pf/Control.h>

void registerZeltPanelsClasses()
{
    pf::registerControlClasses();
    ZITriButtonCell::classObject();
    ZITriButton::classObject();
}
