// The code of the plug-in bundle the loader tests find.
#include <pf/Bundle.h>
#include <pf/Class.h>
#include <vector>

namespace {

class FolioPlugInTool final : public pf::Object {
public:
    PF_CLASS();
};

pf::Class& FolioPlugInTool::classObject()
{
    static pf::Class& defined
        = pf::Class::define<FolioPlugInTool>("FolioPlugInTool", pf::Object::classObject());
    return defined;
}

class FolioPlugInHelper final : public pf::Object {
public:
    PF_CLASS();
};

pf::Class& FolioPlugInHelper::classObject()
{
    static pf::Class& defined
        = pf::Class::define<FolioPlugInHelper>("FolioPlugInHelper", pf::Object::classObject());
    return defined;
}

} // namespace

extern "C" void pfBundleClasses(std::vector<pf::Class*>& classes)
{
    classes.push_back(&FolioPlugInTool::classObject());
    classes.push_back(&FolioPlugInHelper::classObject());
}
