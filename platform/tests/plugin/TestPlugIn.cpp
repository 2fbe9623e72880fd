// The code of a plug-in bundle the bundle tests load.
#include <pf/Bundle.h>
#include <pf/Class.h>
#include <pf/String.h>
#include <vector>

namespace {

class PlugInTool final : public pf::Object {
public:
    static pf::Class& classObject()
    {
        static pf::Class& defined = []() -> pf::Class& {
            auto& c = pf::Class::define<PlugInTool>("PlugInTool", pf::Object::classObject());
            c.addMethod("greeting", &PlugInTool::greeting);
            return c;
        }();
        return defined;
    }
    const pf::Class& objectClass() const override { return classObject(); }

    pf::Ref<pf::String> greeting() { return pf::String::make("hello from the plug-in"); }
};

class PlugInHelper final : public pf::Object {
public:
    static pf::Class& classObject()
    {
        static pf::Class& defined
            = pf::Class::define<PlugInHelper>("PlugInHelper", pf::Object::classObject());
        return defined;
    }
    const pf::Class& objectClass() const override { return classObject(); }
};

} // namespace

extern "C" void pfBundleClasses(std::vector<pf::Class*>& classes)
{
    classes.push_back(&PlugInTool::classObject());
    classes.push_back(&PlugInHelper::classObject());
}
