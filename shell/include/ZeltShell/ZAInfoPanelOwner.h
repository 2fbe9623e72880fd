#pragma once

#include <ZeltPanels/ZIPanelOwner.h>

// The application's information panel, from the interface file "Info" the application supplies.
// One per application, its shared instance.
class ZAInfoPanelOwner : public ZIPanelOwner {
public:
    PF_CLASS();

    std::string interfaceFileName() const override { return "Info"; }
    void awakeFromNib() { }
    // Centres the panel and makes it key and front; unlike other panel owners it asks for no
    // inspection.
    void showPanel(pf::Object* sender);

protected:
    ZAInfoPanelOwner() = default;

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);
};
