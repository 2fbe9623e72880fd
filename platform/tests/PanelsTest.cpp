/*
 * Runs alert, open and save panels with no user present: a script installed by the test plays the
 * user, and the panel's record of what it showed is then checked. Control passes from the run call
 * into the script and back, and the panel may overrule the script's answer. Scripts and records
 * live in process-wide state, so the fixtures reset them around the tests. A run that no script
 * answers ends at once with an error or cancel code.
 */
#include <pf/Alert.h>
#include <pf/OpenPanel.h>
#include <pf/SavePanel.h>
#include <testsupport/AppKitFixture.h>

namespace {

class AlertTest : public AppKitTest {
protected:
    AlertTest() { pf::clearShownAlerts(); }
    // The script goes as well as the record, because a script left installed would answer alerts
    // raised by later tests.
    ~AlertTest() override
    {
        pf::setAlertScript({});
        pf::clearShownAlerts();
    }
};

TEST_F(AlertTest, ScriptAnswersAndEveryAlertIsRecorded)
{
    // An alert titled "Quit" gets the alternate button and other titles get the third one, which
    // the two later alerts do not have.
    pf::setAlertScript([](const pf::AlertShown& alert) {
        return alert.title == "Quit" ? pf::AlertAlternateReturn : pf::AlertOtherReturn;
    });
    EXPECT_EQ(pf::runAlertPanel("Quit", "There are unsaved documents. Review them?", "Review Unsaved",
                  "Quit Anyway", "Cancel"),
        pf::AlertAlternateReturn);
    EXPECT_EQ(
        pf::runAlertPanel("Revert to Saved", "Cannot revert because the file has not been saved.", "OK"),
        pf::AlertErrorReturn)
        << "a button the panel did not show cannot be pressed";
    // An empty title and missing buttons are filled in before the alert is recorded, as the checks
    // on shown[2] confirm.
    EXPECT_EQ(pf::runAlertPanel("", "A display error was detected."), pf::AlertErrorReturn);

    const auto& shown = pf::shownAlerts();
    // Fatal on failure, because the indexing below would run past the end of a shorter record.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].title, "Quit");
    EXPECT_EQ(shown[0].message, "There are unsaved documents. Review them?");
    EXPECT_EQ(shown[0].defaultButton, "Review Unsaved");
    EXPECT_EQ(shown[0].alternateButton, "Quit Anyway");
    EXPECT_EQ(shown[0].otherButton, "Cancel");
    EXPECT_EQ(shown[0].answer, pf::AlertAlternateReturn);
    EXPECT_EQ(shown[1].alternateButton, "");
    EXPECT_EQ(shown[1].answer, pf::AlertErrorReturn);
    EXPECT_EQ(shown[2].title, "Alert") << "the platform's title";
    EXPECT_EQ(shown[2].defaultButton, "OK") << "the platform's default button";
}

TEST_F(AlertTest, WithoutAScriptNobodyAnswers)
{
    EXPECT_EQ(pf::runAlertPanel("Save Failed", "Failed to save \"a.draw\" because:\nno room", "OK"),
        pf::AlertErrorReturn);
    ASSERT_EQ(pf::shownAlerts().size(), 1u);
    EXPECT_EQ(pf::shownAlerts()[0].message, "Failed to save \"a.draw\" because:\nno room");
}

// The outer alert must be recorded before its script runs, and its answer stored after the script
// returns. By then the inner alert has been appended, so the answer has to go to entry 0 and not
// to the last one.
TEST_F(AlertTest, AnAlertRunByTheScriptComesAfterTheOneItAnswers)
{
    pf::setAlertScript([](const pf::AlertShown& alert) {
        // The title check ends the recursion: the inner alert calls this same script again, which
        // then just answers.
        if (alert.title == "Outer")
            pf::runAlertPanel("Inner", "");
        return pf::AlertDefaultReturn;
    });
    pf::runAlertPanel("Outer", "");
    ASSERT_EQ(pf::shownAlerts().size(), 2u);
    EXPECT_EQ(pf::shownAlerts()[0].title, "Outer");
    EXPECT_EQ(pf::shownAlerts()[0].answer, pf::AlertDefaultReturn);
    EXPECT_EQ(pf::shownAlerts()[1].title, "Inner");
}

// Dropping the shared panels keeps a script, title or run record from one test out of the next;
// the exact run counts below depend on it.
class FilePanelTest : public AppKitTest {
protected:
    FilePanelTest()
    {
        pf::OpenPanel::setShared(nullptr);
        pf::SavePanel::setShared(nullptr);
    }
};

TEST_F(FilePanelTest, OpenPanelAnswersTheFilesChosenAndRecordsWhatItShowed)
{
    pf::OpenPanel& panel = pf::OpenPanel::shared();
    EXPECT_EQ(&panel, &pf::OpenPanel::shared());
    panel.setTitle("Open");
    panel.setAllowsMultipleSelection(true);
    panel.setScript([](pf::OpenPanel& open) {
        // A relative name is joined to the directory of the run, giving /docs/b.zdraw, while an
        // absolute one is kept as it is.
        open.chooseFilenames({"b.zdraw", "/elsewhere/a.zdraw"});
        return pf::OpenPanel::OKButton;
    });
    EXPECT_EQ(panel.runModalForDirectory("/docs", "", {"zdraw", "draw"}), pf::OpenPanel::OKButton);
    EXPECT_EQ(panel.filenames(), (std::vector<std::string>{"/docs/b.zdraw", "/elsewhere/a.zdraw"}));
    EXPECT_EQ(panel.filename(), "/docs/b.zdraw");

    panel.setTitle("Set Template");
    panel.setAllowsMultipleSelection(false);
    panel.setScript([](pf::OpenPanel&) { return pf::OpenPanel::OKButton; });
    EXPECT_EQ(panel.runModalForDirectory("/templates", "Plain.zdraw"), pf::OpenPanel::OKButton)
        << "OK takes the file selected";
    EXPECT_EQ(panel.filenames(), (std::vector<std::string>{"/templates/Plain.zdraw"}));

    // Cancel discards even what the script has chosen, so the list ends up empty.
    panel.setScript([](pf::OpenPanel& open) {
        open.chooseFilenames({"x"});
        return pf::OpenPanel::CancelButton;
    });
    EXPECT_EQ(panel.runModalForTypes({}), pf::OpenPanel::CancelButton);
    EXPECT_TRUE(panel.filenames().empty());
    panel.setScript({});
    EXPECT_EQ(panel.runModal(), pf::OpenPanel::CancelButton) << "nobody to choose";

    const auto& shown = panel.shown();
    // Four runs give four entries: cancelled runs and the run without a script are recorded too.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].title, "Open");
    EXPECT_EQ(shown[0].directory, "/docs");
    EXPECT_EQ(shown[0].fileTypes, (std::vector<std::string>{"zdraw", "draw"}));
    EXPECT_TRUE(shown[0].allowsMultipleSelection);
    EXPECT_EQ(shown[0].answer, pf::OpenPanel::OKButton);
    EXPECT_EQ(shown[1].title, "Set Template");
    EXPECT_EQ(shown[1].filename, "Plain.zdraw");
    EXPECT_FALSE(shown[1].allowsMultipleSelection);
    EXPECT_EQ(shown[2].answer, pf::OpenPanel::CancelButton);
}

TEST_F(FilePanelTest, SavePanelAddsTheRequiredExtension)
{
    pf::SavePanel& panel = pf::SavePanel::shared();
    panel.setTitle("Save As");
    panel.setRequiredFileType("zdraw");
    std::string typed = "Diagram";
    // The script holds typed by reference, so assigning to it changes the name entered in the next
    // run without installing a new script.
    panel.setScript([&](pf::SavePanel& save) {
        save.chooseFilename(typed);
        return pf::SavePanel::OKButton;
    });
    EXPECT_EQ(panel.runModalForDirectory("/docs", "Untitled"), pf::SavePanel::OKButton);
    EXPECT_EQ(panel.filename(), "/docs/Diagram.zdraw");
    EXPECT_EQ(panel.directory(), "/docs");
    // A name that already ends in the required type does not get it twice, and an absolute name
    // moves the panel's directory.
    typed = "/tmp/Kept.zdraw";
    EXPECT_EQ(panel.runModal(), pf::SavePanel::OKButton);
    EXPECT_EQ(panel.filename(), "/tmp/Kept.zdraw");
    EXPECT_EQ(panel.directory(), "/tmp") << "the next run starts where the last file went";
    // An empty name turns the script's OK into a cancel. The directory stays /tmp, which is why
    // notes.txt lands there below.
    typed = "";
    EXPECT_EQ(panel.runModal(), pf::SavePanel::CancelButton) << "no name, no file";
    EXPECT_EQ(panel.filename(), "");

    // With no required type the name keeps its own extension.
    panel.setRequiredFileType("");
    typed = "notes.txt";
    panel.runModal();
    EXPECT_EQ(panel.filename(), "/tmp/notes.txt");
    ASSERT_EQ(panel.shown().size(), 4u);
    EXPECT_EQ(panel.shown()[0].title, "Save As");
    EXPECT_EQ(panel.shown()[0].filename, "Untitled");
    EXPECT_EQ(panel.shown()[0].requiredFileType, "zdraw");
}

} // namespace
