/*
 * Defines a run-time class whose showPanel: centres the panel it gets from panel() and brings it
 * to the front as the key window; without a panel it does nothing.
 */
#include <ZeltShell/ZAInfoPanelOwner.h>
#include <pf/Class.h>
#include <pf/Window.h>

pf::Class& ZAInfoPanelOwner::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZAInfoPanelOwner", &ZIPanelOwner::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZAInfoPanelOwner>()); });
        c.addMethod("awakeFromNib", &ZAInfoPanelOwner::awakeFromNib);
        c.addMethod("showPanel:", &ZAInfoPanelOwner::showPanel);
        return c;
    }();
    return defined;
}

void ZAInfoPanelOwner::showPanel(pf::Object* sender)
{
    pf::Panel* shown = panel();
    if (!shown)
        return;
    // Centring first keeps the panel from visibly jumping.
    shown->center();
    shown->makeKeyAndOrderFront(sender);
}
