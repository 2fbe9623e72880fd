// The code of a plug-in bundle the bundle tests load.
#include <pf/Bundle.h>
#include <pf/Class.h>
#include <pf/String.h>
#include <vector>

namespace {

class PlugInTool final : public pf::Object {
public:
    PF_CLASS();

    pf::Ref<pf::String> greeting() { return pf::String::make("hello from the plug-in"); }
};

// The static is initialised once, on the first call, so the class is defined and its method added
// a single time; later calls return the same object.
pf::Class& PlugInTool::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        auto& c = pf::Class::define<PlugInTool>("PlugInTool", pf::Object::classObject());
        c.addMethod("greeting", &PlugInTool::greeting);
        return c;
    }();
    return defined;
}

class PlugInHelper final : public pf::Object {
public:
    PF_CLASS();
};

PF_DEFINE_CLASS(PlugInHelper, pf::Object);

} // namespace

// C linkage keeps the symbol name unmangled so it can be looked up by name. Asking for the class
// objects here also triggers their definition.
extern "C" void pfBundleClasses(std::vector<pf::Class*>& classes)
{
    classes.push_back(&PlugInTool::classObject());
    classes.push_back(&PlugInHelper::classObject());
}
