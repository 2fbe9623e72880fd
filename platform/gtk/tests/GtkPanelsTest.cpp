// The panels and controls a person works with on the display: the file chooser with documents that
// are directories.
#include "GtkDisplayFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <pf/OpenPanel.h>
#include <pf/SavePanel.h>
#include <string>
#include <vector>

namespace {

using namespace pfgtk_test;

class GtkPanelsTest : public GtkDisplayTest { };

TEST_F(GtkPanelsTest, ADocumentDirectoryIsChosenAsOneItem)
{
    // "Plan.zdiagram" is a document: a directory holding the files of the diagram.
    std::filesystem::path directory = std::filesystem::path(::testing::TempDir()) / "pfgtk-packages";
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory / "Plan.zdiagram");
    std::ofstream(directory / "Plan.zdiagram" / "diagram.plist") << "{}\n";
    std::string document = (directory / "Plan.zdiagram").string();

    // The person goes to the document in the location field and presses Return, which would go
    // into a plain directory; when GTK does not answer, Escape cancels the panel.
    struct Case {
        const char* title;
        bool open;
        std::string typed;
    };
    const Case cases[] = {
        {"Open", true, "xdotool key ctrl+l; xdotool type --delay 20 '" + document + "'"},
        {"Save", false, "xdotool key ctrl+a; xdotool type --delay 20 Plan.zdiagram"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.title);
        pf::Ref<pf::OpenPanel> open = pf::OpenPanel::make();
        pf::Ref<pf::SavePanel> save = pf::SavePanel::make();
        save->setRequiredFileType("zdiagram");
        int answer = pf::SavePanel::CancelButton;
        {
            Later person(each.title, each.typed + "; sleep 0.5; xdotool key Return; sleep 3; xdotool key Escape");
            answer = each.open ? open->runModalForDirectory(directory.string(), "", {"zdiagram"})
                               : save->runModalForDirectory(directory.string(), "Untitled");
        }
        ASSERT_EQ(answer, pf::SavePanel::OKButton);
        if (each.open)
            EXPECT_EQ(open->filenames(), std::vector<std::string>{document});
        else
            EXPECT_EQ(save->filename(), document);
    }
}

} // namespace
