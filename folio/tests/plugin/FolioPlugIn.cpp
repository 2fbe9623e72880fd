// The code of the plug-in bundle the loader tests find.
#include <pf/Bundle.h>
#include <pf/Class.h>
#include <vector>

namespace {

class FolioPlugInTool final : public pf::Object {
public:
    PF_CLASS();
};

PF_DEFINE_CLASS(FolioPlugInTool, pf::Object);

class FolioPlugInHelper final : public pf::Object {
public:
    PF_CLASS();
};

PF_DEFINE_CLASS(FolioPlugInHelper, pf::Object);

} // namespace

extern "C" void pfBundleClasses(std::vector<pf::Class*>& classes)
{
    classes.push_back(&FolioPlugInTool::classObject());
    classes.push_back(&FolioPlugInHelper::classObject());
}
