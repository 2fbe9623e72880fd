/*
 * Checks that the library's images can be found both in the build tree and after an install, and
 * that its classes can be created by name. The install test runs the real CMake install of one
 * component into a scratch folder and then opens the result as a bundle.
 */
#include <ZeltPanels/Registration.h>
#include <ZeltPanels/ZITriButton.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <pf/Bundle.h>
#include <pf/Class.h>
#include <pf/FileManager.h>
#include <pf/Image.h>
#include <testsupport/ScratchDirectory.h>

namespace {

TEST(Resources, TheLibraryFindsItsImagesInTheBuildTree)
{
    pf::Bundle& bundle = pf::Bundle::forType(typeid(ZITriButtonCell));
    for (const char* name : {"ZITriDash", "ZISliderThumb"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(bundle.pathForImageResource(name), bundle.path() + "/Resources/" + name + ".png");
    }
    ASSERT_TRUE(ZITriButtonCell::dashImage());
    EXPECT_EQ(ZITriButtonCell::dashImage()->size(), (pf::Size{15, 15}));
}

TEST(Resources, AnInstalledLibraryKeepsItsImagesInItsBundle)
{
    ScratchDirectory prefix;
    // Single quotes keep paths with spaces whole in the shell; a path that itself holds a single
    // quote would break the command. Only standard output is dropped, so install errors still show
    // up.
    std::string command = std::string("'") + ZELT_CMAKE_COMMAND + "' --install '" + ZELT_BUILD_DIR
        + "' --component ZeltPanels --prefix '" + prefix.path() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::string installed = prefix / (std::string(ZELT_INSTALL_LIBDIR) + "/zelt/ZeltPanels");
    EXPECT_TRUE(pf::FileManager::fileExists(installed + "/libZeltPanels.so"));
    pf::Ref<pf::Bundle> bundle = pf::Bundle::withPath(installed);
    ASSERT_TRUE(bundle);
    auto dash = bundle->pathForImageResource("ZITriDash");
    ASSERT_EQ(dash, installed + "/Resources/ZITriDash.png");
    pf::Ref<pf::Image> image = pf::Image::fromFile(*dash);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (pf::Size{15, 15}));
}

TEST(Registration, InterfaceFilesCanNameEveryClass)
{
    // The second call checks that registering again is allowed, as fixtures in other tests
    // register for every test.
    registerZeltPanelsClasses();
    registerZeltPanelsClasses();
    for (const char* name : {"ZIInspector", "ZIPanelOwner", "ZIFontInspector", "ZIViewOwner", "ZIViewSwapper",
             "ZITriButton", "ZITriRadio", "ZITriPopUpList", "ZITriTextField", "ZITriUnitField",
             "ZITriFontField", "ZITriColorWell", "ZIChattyButton", "ZIChattySlider"}) {
        pf::Class* found = pf::Class::named(name);
        ASSERT_TRUE(found) << name;
        EXPECT_TRUE(found->canInstantiate()) << name;
    }
}

} // namespace
