// A program built as a host is: in a folder of its own, away from the libraries, casting to their
// classes. The casts make the linker copy the classes' type information into the program; the
// libraries must still find their own resources.
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDrawExtras/ZCPAttachmentGraphic.h>
#include <ZeltDrawPanels/Registration.h>
#include <ZeltDrawPanels/ZCICanvasPages.h>
#include <ZeltDrawPanels/ZCIGraphicInspectors.h>
#include <ZeltDrawPanels/ZCIRotationInspector.h>
#include <ZeltFolio/ZDDragger.h>
#include <ZeltPanels/ZIChattyControls.h>
#include <ZeltPanels/ZITriButton.h>
#include <cstdlib>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <memory>
#include <pf/Bundle.h>
#include <pf/Class.h>
#include <pf/Image.h>
#include <pf/Slider.h>
#include <string>
#include <testsupport/AppKitFixture.h>
#include <typeinfo>

namespace {

// The absolute path with symbolic links resolved, so that two names for one file compare equal;
// empty when it cannot be resolved. realpath allocates the result, hence the free.
std::string canonical(const char* path)
{
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path, nullptr), &std::free);
    return resolved ? resolved.get() : "";
}

// The file of the module that holds the address.
std::string moduleOf(const void* address)
{
    // When dladdr finds no module or gives no file name, the address is taken to belong to the
    // program itself.
    Dl_info info{};
    return dladdr(address, &info) && info.dli_fname && *info.dli_fname ? canonical(info.dli_fname)
                                                                       : canonical("/proc/self/exe");
}

class HostCastTest : public AppKitTest {
protected:
    HostCastTest() { registerZeltDrawPanelsClasses(); }

    // The name must be registered, since the lookup's result is used unchecked. An object of
    // another class gives a null reference, which the tests assert against.
    template <class T> pf::Ref<T> made(const char* name)
    {
        pf::Ref<pf::Object> object = pf::Class::named(name)->instantiate();
        return pf::Ref<T>(dynamic_cast<T*>(object.get()));
    }
};

TEST_F(HostCastTest, TheLibrariesFindTheirResourcesForClassesTheProgramCastsTo)
{
    pf::Ref<ZIChattySlider> slider = made<ZIChattySlider>("ZIChattySlider");
    ASSERT_TRUE(slider);
    ASSERT_TRUE(dynamic_cast<ZIChattySliderCell*>(slider->cell()));
    // Confirms the condition the test depends on: with the type information still in the library,
    // the lookups below could succeed without proving anything.
    EXPECT_EQ(moduleOf(&typeid(ZIChattySliderCell)), canonical("/proc/self/exe"))
        << "the cast left the type information in its library";

    struct Case {
        const std::type_info& type;
        const char* name;
        // Empty for an image, which is looked up by name alone; otherwise the file type passed to
        // pathForResource.
        const char* kind;
    };
    for (const Case& c :
        {Case{typeid(ZIChattySliderCell), "ZISliderThumb", ""}, {typeid(ZITriButtonCell), "ZITriDash", ""},
            {typeid(ZCIPositionInspector), "ZCIPositionInspector", "interface"},
            {typeid(ZCICanvasSizeInspector), "ZCICanvasSizeInspector", "interface"},
            {typeid(ZCIRotationView), "dial", ""}, {typeid(ZCCanvasView), "lineCursor", ""},
            {typeid(ZCPAttachmentGraphic), "NSLinkButton", ""}, {typeid(ZDDragger), "linkCursor", ""}}) {
        SCOPED_TRACE(c.name);
        pf::Bundle& bundle = pf::Bundle::forType(c.type);
        // A search that went only by where the type information lies would end at the program's
        // main bundle.
        EXPECT_NE(&bundle, &pf::Bundle::main());
        EXPECT_TRUE(*c.kind ? bundle.pathForResource(c.name, c.kind) : bundle.pathForImageResource(c.name));
    }

    // From here on the classes load their resources themselves, instead of the test asking a
    // bundle for a path.
    ASSERT_TRUE(ZIChattySliderCell::classKnobImage());
    EXPECT_TRUE(ZITriButtonCell::dashImage());
    for (const char* page : {"ZCIPositionInspector", "ZCICanvasSizeInspector", "ZCIRotationInspector"}) {
        SCOPED_TRACE(page);
        pf::Ref<ZIViewOwner> inspector = made<ZIViewOwner>(page);
        ASSERT_TRUE(inspector);
        EXPECT_TRUE(inspector->view());
    }
    pf::Ref<ZCIPositionInspector> position = made<ZCIPositionInspector>("ZCIPositionInspector");
    ASSERT_TRUE(position && position->view());
    // The field's reference starts out null, so a value here shows that loading the view connected
    // its outlets too.
    EXPECT_TRUE(position->xField());
}

} // namespace
