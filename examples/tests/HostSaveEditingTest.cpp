// What a person's saves write while a text is being typed, and what a look at a diagram leaves of
// the copy that autosaving kept: through the host's commands, as a person gives them.
#include "HostFixture.h"
#include "host/DiagramDocument.h"
#include "host/HostMenus.h"

#include <ZeltBase/ZGFileOperator.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCTextGraphic.h>
#include <ZeltFolio/ZDWrapperArchivist.h>
#include <filesystem>
#include <functional>
#include <pf/Alert.h>
#include <pf/DocumentEdited.h>
#include <pf/FileManager.h>
#include <pf/OpenPanel.h>
#include <pf/SavePanel.h>
#include <pf/Window.h>
#include <testsupport/AppKitFixture.h>
#include <testsupport/Hand.h>
#include <testsupport/ScratchDirectory.h>

namespace {

class HostSaveEditingTest : public HostTest {
protected:
    ~HostSaveEditingTest() override
    {
        pf::SavePanel::shared().setScript(nullptr);
        pf::OpenPanel::shared().setScript(nullptr);
    }

    // The save panel, when it shows, names the file so.
    void nameInSavePanel(const std::string& name)
    {
        pf::SavePanel::shared().setScript([this, name](pf::SavePanel& panel) {
            panel.chooseFilename(folder / name);
            return pf::SavePanel::OKButton;
        });
    }
    // A new diagram saved under the name through File > Save.
    DiagramDocument& savedDiagram(const std::string& name)
    {
        DiagramDocument& document = newDiagram();
        nameInSavePanel(name);
        chooseMenuCommand("save:");
        EXPECT_FALSE(document.isNew());
        return document;
    }
    // File > Open with the file chosen in the open panel.
    DiagramDocument* open(const std::string& path)
    {
        pf::OpenPanel::shared().setScript([path](pf::OpenPanel& panel) {
            panel.chooseFilenames({path});
            return pf::SavePanel::OKButton;
        });
        chooseMenuCommand("open:");
        pf::OpenPanel::shared().setScript(nullptr);
        ZDDocument* found = controller->findOpenDocumentForPath(path);
        return dynamic_cast<DiagramDocument*>(found);
    }
    // The Text tool, a click on the canvas, and the characters typed there.
    static void typeNewText(DiagramDocument& document, const std::string& characters)
    {
        document.window()->makeKeyAndOrderFront(nullptr);
        document.view()->setGraphicsMode(ZCMode::Text);
        Hand(*document.view()).click({300, 250});
        Hand(*document.view()).type(characters);
    }
    // The texts of the diagram saved at the path, as it reads now.
    std::vector<std::string> savedTexts(const std::string& path)
    {
        pf::Ref<DiagramDocument> read = ZDDocument::documentWithContentsOfFile<DiagramDocument>(path);
        std::vector<std::string> texts;
        if (!read)
            return texts;
        for (const pf::Ref<ZCGraphic>& g : read->canvas().graphicsList())
            if (auto* text = dynamic_cast<ZCTextGraphic*>(g.get()))
                texts.push_back(text->text().stringValue());
        return texts;
    }

    ScratchDefaults defaults;
    ScratchDirectory folder;
};

// Words typed and saved before a click elsewhere are saved, whichever way the save comes: what the
// screen shows is what is written, and the document is left unedited. A save that leaves the window
// open leaves the typing open too.
TEST_F(HostSaveEditingTest, WordsTypedAndSavedAtOnceAreWrittenByEverySave)
{
    struct Case {
        const char* way;
        bool savedBefore;
        std::function<void(DiagramDocument&)> save;
    };
    const Case cases[] = {
        {"File > Save", true, [](DiagramDocument&) { chooseMenuCommand("save:"); }},
        {"File > Save of a diagram never saved", false, [](DiagramDocument&) { chooseMenuCommand("save:"); }},
        {"File > Save As", true, [](DiagramDocument&) { chooseMenuCommand("saveAs:"); }},
        {"Save in the Close alert", true,
            [this](DiagramDocument& document) {
                alertAnswers = {pf::AlertDefaultReturn};
                document.window()->performClose(nullptr);
            }},
        // Last: the program ends.
        {"Save in Quit's review", true,
            [this](DiagramDocument&) {
                // "Review Unsaved", then "Save".
                alertAnswers = {pf::AlertDefaultReturn, pf::AlertDefaultReturn};
                chooseMenuCommand("terminate:");
            }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        const std::string name = "Plan" + std::to_string(++n) + ".zdiagram";
        DiagramDocument& document = c.savedBefore ? savedDiagram(name) : newDiagram();
        pf::Ref<pf::Window> window(document.window());
        typeNewText(document, "Typed then saved");
        // Typing marks the document edited as it goes.
        EXPECT_TRUE(document.isDirty());
        EXPECT_TRUE(pf::isDocumentEdited(*window));

        nameInSavePanel(name);
        pf::clearShownAlerts();
        c.save(document);
        EXPECT_EQ(savedTexts(folder / name), std::vector<std::string>{"Typed then saved"});
        bool closed = controller->findOpenDocumentForPath(folder / name) == nullptr;
        if (!closed) {
            EXPECT_FALSE(document.isDirty());
            EXPECT_FALSE(pf::isDocumentEdited(*window));
            // The text stays open, its insertion point where the typing left it: the words typed on
            // follow, mark the window edited, and the next save writes them too.
            Hand(*document.view()).type(" and more");
            EXPECT_TRUE(pf::isDocumentEdited(*window));
            chooseMenuCommand("save:");
            EXPECT_EQ(savedTexts(folder / name), std::vector<std::string>{"Typed then saved and more"});
            EXPECT_FALSE(pf::isDocumentEdited(*window));
            // A click away closes the text saved as it is, and edits nothing.
            Hand(*document.view()).click({440, 400});
            EXPECT_EQ(window->firstResponder(), document.view());
            EXPECT_FALSE(pf::isDocumentEdited(*window));
            // Closed without a question.
            pf::clearShownAlerts();
            window->performClose(nullptr);
            EXPECT_TRUE(pf::shownAlerts().empty());
            EXPECT_TRUE(controller->documents().empty());
        }
    }
}

// An autosave while a text is typed writes the words typed so far and leaves the typing open; the
// typing stays one step, which undo takes back whole.
TEST_F(HostSaveEditingTest, AnAutosaveWritesTheWordsBeingTypedAndTheTypingGoesOn)
{
    ZDDocument::setAutoSavePeriod(1);
    DiagramDocument& document = savedDiagram("Plan.zdiagram");
    typeNewText(document, "Typed then");
    Hand::pause(61);
    pf::Ref<DiagramDocument> copy
        = ZDDocument::documentWithContentsOfFile<DiagramDocument>(document.path() + "/.autoSaveWrapper");
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->canvas().graphicsList().count(), 1u);
    auto* autosaved = dynamic_cast<ZCTextGraphic*>(copy->canvas().graphicsList().array()[0].get());
    ASSERT_TRUE(autosaved);
    EXPECT_EQ(autosaved->text().stringValue(), "Typed then");

    auto& typed = dynamic_cast<ZCTextGraphic&>(*document.canvas().graphicsList().array()[0]);
    EXPECT_TRUE(typed.text().isEditing());
    Hand(*document.view()).type(" autosaved");
    Hand(*document.view()).click({440, 400});
    EXPECT_EQ(typed.text().stringValue(), "Typed then autosaved");
    EXPECT_EQ(document.undoMenuTitle(), "Undo Typing");
    chooseMenuCommand("undo:");
    Hand(*document.view()).click({440, 400});
    EXPECT_EQ(typed.text().stringValue(), "");
}

// After a crash the diagram's autosave folder holds the work since its last save. Opening the
// diagram to look at it and closing it untouched, or editing it, keep that copy; saving replaces it.
TEST_F(HostSaveEditingTest, ALookAtADiagramAfterACrashKeepsItsAutosavedWork)
{
    ZDDocument::setAutoSavePeriod(1);
    // What a crash leaves on the disk: a copy of the folder of a diagram drawn on and autosaved.
    const std::string plan = folder / "Crashed.zdiagram";
    {
        DiagramDocument& running = savedDiagram("Running.zdiagram");
        running.view()->setGraphicsMode(ZCMode::Create);
        Hand(*running.view()).drag({{100, 100}, {150, 130}, {200, 160}});
        Hand::pause(61);
        ASSERT_TRUE(ZDWrapperArchivist::hasAutoSaveDataForFile(running.path()));
        ASSERT_TRUE(ZGFileOperator::copyPath(running.path(), plan));
        controller->forceDocumentClose(running);
    }
    const std::string autoSaved = plan + "/.autoSaveWrapper/Document.dictionary";
    const std::string work = pf::FileManager::contentsOfFile(autoSaved).value_or("");
    ASSERT_NE(work.find("graphics=("), std::string::npos) << work;

    // File > Open, File > Close.
    ASSERT_TRUE(open(plan));
    pf::clearShownAlerts();
    chooseMenuCommand("performClose:");
    EXPECT_TRUE(pf::shownAlerts().empty());
    EXPECT_TRUE(controller->documents().empty());
    EXPECT_EQ(pf::FileManager::contentsOfFile(autoSaved).value_or(""), work);

    // Opened and drawn on: the autosave leaves the copy, and so does Don't Save.
    DiagramDocument* edited = open(plan);
    ASSERT_TRUE(edited);
    edited->view()->setGraphicsMode(ZCMode::Create);
    Hand(*edited->view()).drag({{300, 300}, {350, 330}, {400, 360}});
    Hand::pause(61);
    EXPECT_EQ(pf::FileManager::contentsOfFile(autoSaved).value_or(""), work);
    alertAnswers = {pf::AlertAlternateReturn};
    chooseMenuCommand("performClose:");
    EXPECT_EQ(pf::FileManager::contentsOfFile(autoSaved).value_or(""), work);

    // File > Save replaces it.
    ASSERT_TRUE(open(plan));
    chooseMenuCommand("save:");
    EXPECT_FALSE(ZDWrapperArchivist::hasAutoSaveDataForFile(plan));
}

} // namespace
