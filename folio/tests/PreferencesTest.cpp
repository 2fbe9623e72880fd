/*
 * Drives the preference panel and its application and template pages through interface files
 * written to a scratch bundle, and checks both directions: settings shown in the controls, and
 * controls stored as settings. The fixture makes that bundle main before a test makes a page, and
 * puts the earlier one back afterwards. Tests reach controls by their position in a page's
 * subviews, so the order in the interface strings matters. Clicks are imitated by calling a page's
 * action directly or by sending the matrix's own action, and a script answers the open panel.
 */
#include "FolioFixture.h"

#include <ZeltBase/ZGEmacsText.h>
#include <ZeltFolio/ZDPreferences.h>
#include <ZeltPanels/Registration.h>
#include <ZeltPanels/ZITriTextField.h>
#include <pf/Bundle.h>
#include <pf/Button.h>
#include <pf/Font.h>
#include <pf/Matrix.h>
#include <pf/TextField.h>

namespace {

// The check boxes come first, each with a tag equal to its position, and the launch matrix is at
// position 3; the tests index by these numbers. There are no actions here, so a test calls the
// page's take methods itself.
const char* applicationPage = R"({
    objects = {
        window = { class = Window; frame = "0 0 300 200"; title = Application; };
        page = { class = View; frame = "0 0 300 200"; subviews = (hide, backups, emacs, launch); };
        hide = { class = Button; frame = "0 0 100 20"; title = Hide; tag = 0; };
        backups = { class = Button; frame = "0 30 100 20"; title = Backups; tag = 1; };
        emacs = { class = Button; frame = "0 60 100 20"; title = Emacs; tag = 2; };
        launch = { class = Matrix; frame = "0 100 300 20"; mode = 0; columns = 3; cellSize = "90 18";
            cells = (newDocument, reopen, nothing); };
        newDocument = { class = ButtonCell; title = New; tag = 0; };
        reopen = { class = ButtonCell; title = Reopen; tag = 1; };
        nothing = { class = ButtonCell; title = Nothing; tag = 2; };
    };
    outlets = ( { source = window; outlet = contentView; destination = page; },
        { source = NSOwner; outlet = view; destination = page; },
        { source = NSOwner; outlet = hideOnAutoLaunchCheck; destination = hide; },
        { source = NSOwner; outlet = createBackupsCheck; destination = backups; },
        { source = NSOwner; outlet = useEmacsCheck; destination = emacs; },
        { source = NSOwner; outlet = launchBehaviorRadio; destination = launch; } );
})";

// The settings and templates views are left out of the page's subviews, because the page shows one
// of them at a time in place of the holder. The path field comes first in the templates view,
// where the template test looks for it.
const char* templatePage = R"({
    objects = {
        window = { class = Window; frame = "0 0 300 200"; title = Template; };
        page = { class = View; frame = "0 0 300 200"; subviews = (choice, holder, fontField); };
        choice = { class = Matrix; frame = "0 170 200 20"; mode = 0; columns = 2; cellSize = "90 18";
            cells = (plain, fromTemplate); };
        plain = { class = ButtonCell; title = Plain; tag = 0; };
        fromTemplate = { class = ButtonCell; title = Template; tag = 1; };
        holder = { class = View; frame = "0 40 300 100"; };
        settings = { class = View; frame = "0 0 300 100"; };
        templates = { class = View; frame = "0 0 300 100"; subviews = (path, choose); };
        path = { class = TextField; frame = "0 0 200 20"; };
        choose = { class = Button; frame = "210 0 80 20"; title = Set; };
        fontField = { class = ZITriFontField; frame = "0 0 200 20"; };
    };
    outlets = ( { source = window; outlet = contentView; destination = page; },
        { source = NSOwner; outlet = view; destination = page; },
        { source = NSOwner; outlet = templateMatrix; destination = choice; },
        { source = NSOwner; outlet = templateField; destination = path; },
        { source = NSOwner; outlet = templateButton; destination = choose; },
        { source = NSOwner; outlet = fontNameField; destination = fontField; },
        { source = NSOwner; outlet = subSwapPlaceHolder; destination = holder; },
        { source = NSOwner; outlet = settingsView; destination = settings; },
        { source = NSOwner; outlet = templateView; destination = templates; } );
    actions = ( { source = choice; action = "matrixAction:"; target = NSOwner; },
        { source = choose; action = "setTemplate:"; target = NSOwner; } );
})";

class PreferencesTest : public FolioTest {
protected:
    PreferencesTest()
    {
        // Comes before a page is loaded, because the template page's interface names
        // ZITriFontField, a class from that library.
        registerZeltPanelsClasses();
        pf::FileManager::createDirectory(scratch / "Resources");
        pf::FileManager::createFile(scratch / "Resources/ZDPApplication.interface", applicationPage);
        pf::FileManager::createFile(scratch / "Resources/ZDPTemplate.interface", templatePage);
        pf::FileManager::createFile(scratch / "Resources/Preferences.interface", R"({
            objects = { panel = { class = Panel; frame = "0 0 320 240"; title = Preferences; }; };
            outlets = ( { source = NSOwner; outlet = panel; destination = panel; } );
        })");
        pf::Bundle::setMain(*pf::Bundle::withPath(scratch.path()));
    }
    ~PreferencesTest() override { pf::Bundle::setMain(*previous); }

    // An index past the end throws, while a control of another class gives null. Callers
    // dereference the result at once, so the index and type must match the interface string.
    template <class T> static T* subview(pf::View& page, int index)
    {
        return dynamic_cast<T*>(page.subviews().at(static_cast<std::size_t>(index)).get());
    }
    // Selects the tag in the matrix and sends its action, as a click does.
    static void choose(pf::Matrix& matrix, int tag)
    {
        // The selection comes first because the action receives the matrix as its sender and acts
        // on the tag selected by then. Target and action come from the interface's actions list,
        // so this suits the template page's matrix but not the launch matrix, which has none.
        matrix.selectCellWithTag(tag);
        matrix.target()->perform(*matrix.action(), &matrix);
    }

    // Taken before the constructor's body changes the main bundle, so the destructor can restore
    // it.
    pf::Ref<pf::Bundle> previous{pf::Bundle::main()};
};

TEST_F(PreferencesTest, ThePanelComesForwardAsKeyFromItsOwnFile)
{
    pf::Ref<ZDPreferencePanel> preferences = ZDPreferencePanel::make();
    EXPECT_FALSE(preferences->wantsUpdates());
    preferences->showPanel(nullptr);
    // Stops the test here if loading failed, before the panel is dereferenced below.
    ASSERT_TRUE(preferences->isPanelLoaded());
    EXPECT_TRUE(preferences->panel()->isVisible());
    EXPECT_TRUE(preferences->panel()->isKeyWindow());
}

TEST_F(PreferencesTest, TheApplicationPageShowsAndStoresTheLaunchSettings)
{
    pf::Ref<ZDPApplication> page = ZDPApplication::make();
    pf::View& view = *page->view();
    // With both settings on, reopening wins: the matrix shows tag 1, not tag 0 for a new document.
    ZDController::setRememberOpenDocuments(true);
    ZDController::setCreateDocumentOnLaunch(true);
    ZDDocument::setCreateBackups(false);
    page->inspect();
    auto& launch = *subview<pf::Matrix>(view, 3);
    EXPECT_EQ(launch.selectedTag(), 1);
    EXPECT_EQ(subview<pf::Button>(view, 1)->state(), 0);

    // Taking tag 1 also turns off creating a document, so the two settings no longer overlap; tag
    // 2 below turns off remembering as well, and the tag read back from the settings is then 2.
    launch.selectCellWithTag(1);
    page->takeLaunchBehaviorFrom(&launch);
    EXPECT_TRUE(ZDController::rememberOpenDocuments());
    EXPECT_FALSE(ZDController::createDocumentOnLaunch());
    launch.selectCellWithTag(2);
    page->takeLaunchBehaviorFrom(&launch);
    EXPECT_FALSE(ZDController::rememberOpenDocuments());
    EXPECT_EQ(ZDPApplication::launchBehaviorTag(), 2);

    // Kept and put back at the end, so that turning Emacs keys on here does not carry over into
    // other tests.
    const bool emacsBefore = ZGEmacsText::emacsEnabled();
    // Each number serves as both position and tag: 0 is hiding, 1 is backups and 2 is Emacs.
    for (int tag : {0, 1, 2}) {
        auto& check = *subview<pf::Button>(view, tag);
        check.setState(1);
        page->takeBoolFrom(&check);
    }
    EXPECT_TRUE(ZDController::hideOnAutoLaunch());
    EXPECT_TRUE(ZDDocument::createBackups());
    EXPECT_TRUE(ZGEmacsText::emacsEnabled());
    ZGEmacsText::setEmacsEnabled(emacsBefore);
}

TEST_F(PreferencesTest, ChoosingTemplatesWithoutAFileFallsBackToPlainDocuments)
{
    pf::Ref<ZDPTemplate> page = ZDPTemplate::make();
    pf::View& view = *page->view();
    auto& matrix = *subview<pf::Matrix>(view, 0);
    ASSERT_NE(page->shownSubview(), nullptr);
    // Kept to compare by identity later: the same view must come back whenever plain documents are
    // in force.
    pf::View* settings = page->shownSubview();
    EXPECT_EQ(matrix.selectedTag(), 0);

    // Collects a title each time the open panel runs, so the comparison below also proves that it
    // ran exactly once.
    std::vector<std::string> titles;
    controller->openPanel().setScript([&](pf::OpenPanel& panel) {
        titles.push_back(panel.title());
        return pf::OpenPanel::CancelButton;
    });
    // Cancelling leaves no template to use, so the page undoes the click: tag 0 is selected again
    // and the settings view stays.
    choose(matrix, 1);
    EXPECT_EQ(titles, std::vector<std::string>{"Set Template"});
    EXPECT_EQ(page->shownSubview(), settings);
    EXPECT_EQ(matrix.selectedTag(), 0);
    EXPECT_FALSE(ZDController::isCreateUsingTemplate());

    // The form has to exist before it is chosen; a path with no file behind it shows as empty, as
    // the gone.note step below checks.
    savedNote(scratch / "form.note", "a form");
    controller->openPanel().setScript([&](pf::OpenPanel& panel) {
        panel.chooseFilenames({scratch / "form.note"});
        return pf::OpenPanel::OKButton;
    });
    choose(matrix, 1);
    EXPECT_NE(page->shownSubview(), settings);
    EXPECT_TRUE(ZDController::isCreateUsingTemplate());
    EXPECT_EQ(ZDController::templatePath(), scratch / "form.note");
    page->inspect();
    auto* field = dynamic_cast<pf::TextField*>(page->shownSubview()->subviews().front().get());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->stringValue(), scratch / "form.note");

    // No such file was saved, so inspecting the page empties the field instead of showing a path
    // that leads nowhere.
    ZDController::setTemplatePath(scratch / "gone.note");
    page->inspect();
    EXPECT_EQ(field->stringValue(), "");
    choose(matrix, 0);
    EXPECT_EQ(page->shownSubview(), settings);
    EXPECT_FALSE(ZDController::isCreateUsingTemplate());
}

TEST_F(PreferencesTest, TheDefaultFontReadsSmallSizesAsTwelveAndUnknownNamesAsTheUserFont)
{
    struct Case {
        const char* name;
        float size;
        std::string expectedName;
        float expectedSize;
    };
    // Asked for rather than written out, because the user font's name depends on the setup the
    // test runs in.
    const std::string user = pf::Font::userFont(7)->name();
    // Sizes below 1 become 12, so 0.5 and 0 both give 12 while 1.0 stays 1. An unknown name
    // changes only the face: NoSuchFont at 7 gives the user font, still at 7.
    const std::vector<Case> cases{
        {"Helvetica", 0.5f, "Helvetica", 12},
        {"Helvetica", 1.0f, "Helvetica", 1},
        {"Times-Roman", 0, "Times-Roman", 12},
        {"NoSuchFont", 7, user, 7},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Both defaults are written for every case, since a value left from the case before would
        // otherwise decide the result.
        pf::UserDefaults::standard().setObject(pf::String::make(each.name), "NXFont");
        pf::UserDefaults::standard().setFloat(each.size, "NXFontSize");
        pf::Ref<pf::Font> font = ZDPTemplate::defaultFont();
        EXPECT_EQ(font->name(), each.expectedName);
        EXPECT_FLOAT_EQ(font->pointSize(), each.expectedSize);
    }
}

} // namespace
