/*
 * Loads interface files written as property lists and checks the objects, connections and messages
 * that result. A test writes its text to a scratch file, hands loadInterfaceFile an owner known to
 * the file as NSOwner, and inspects what the owner's outlets received. The classes defined here
 * are registered by name, so files can create them or connect to them, and two of them record
 * their awakeFromNib calls in a shared log. The fixture registers the classes and empties that log
 * before a test body runs. Text that cannot be built must leave the owner untouched and log one
 * reason.
 */
#include <fstream>
#include <pf/Button.h>
#include <pf/CairoContext.h>
#include <pf/Class.h>
#include <pf/Exception.h>
#include <pf/Form.h>
#include <pf/Image.h>
#include <pf/ImageRep.h>
#include <pf/InterfaceLoader.h>
#include <pf/Log.h>
#include <pf/Matrix.h>
#include <pf/Menu.h>
#include <pf/PropertyList.h>
#include <pf/String.h>
#include <pf/View.h>
#include <pf/Window.h>
#include <string>
#include <testsupport/AppKitFixture.h>
#include <testsupport/ScratchDirectory.h>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// One list for the whole process, made on first use. Both awake methods append to it, so it shows
// their order across objects.
Log& awakenings()
{
    static Log log;
    return log;
}

// The file's owner: an outlet for its panel and for a field, an action, and the awake message.
class InfoOwner final : public pf::Object {
public:
    PF_CLASS();

    void setPanel(pf::Panel* value) { panel = value; }
    void setField(pf::View* value) { field = value; }
    void ok(pf::Object* sender) { okSenders.push_back(sender); }
    void awakeFromNib() { awakenings().push_back("owner"); }

    pf::Ref<pf::Panel> panel;
    pf::Ref<pf::View> field;
    // Plain pointers that keep nothing alive; they serve only to compare addresses with the
    // expected sender.
    std::vector<pf::Object*> okSenders;
};

// The class is defined once, when the static is first initialised, and later calls answer the same
// one. The method names are what a file reaches: an outlet called panel is set through
// "setPanel:", and an action is sent by its full name, such as "ok:".
pf::Class& InfoOwner::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        auto& c = pf::Class::define("InterfaceLoaderTestOwner", &pf::Object::classObject());
        c.addMethod("setPanel:", &InfoOwner::setPanel);
        c.addMethod("setField:", &InfoOwner::setField);
        c.addMethod("ok:", &InfoOwner::ok);
        c.addMethod("awakeFromNib", &InfoOwner::awakeFromNib);
        return c;
    }();
    return defined;
}

// A view made by name from the file, that notes its waking.
class Field final : public pf::View {
public:
    PF_CLASS();
    void awakeFromNib()
    {
        // The field has a window only once its content view has been connected to the panel, so
        // this text tells whether waking came after the outlets were set.
        awakenings().push_back("field in " + std::string(window() ? "a window" : "no window"));
    }
};

// Unlike the owner's class, this one is given a function that makes an instance, because the
// loader itself must create the field when a file names the class.
pf::Class& Field::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        auto& c = pf::Class::define("InterfaceLoaderTestField", &pf::View::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<Field>()); });
        c.addMethod("awakeFromNib", &Field::awakeFromNib);
        return c;
    }();
    return defined;
}

// An owner whose outlets are members registered by name, with no setters of their own.
class MemberOwner final : public pf::Object {
public:
    PF_CLASS();
    pf::Ref<pf::Panel> panel;
    pf::Ref<pf::View> field;
};

pf::Class& MemberOwner::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        auto& c = pf::Class::define<MemberOwner>("InterfaceLoaderTestMemberOwner", pf::Object::classObject());
        // Registers the member itself as the outlet, so there is no setter to check what arrives.
        // The member's type decides which destinations are accepted.
        c.addOutlet("panel", &MemberOwner::panel);
        c.addOutlet("field", &MemberOwner::field);
        return c;
    }();
    return defined;
}

// Gives the tests a scratch directory, registered classes and an empty log. The application behind
// app() comes from the base fixture.
class InterfaceLoaderTest : public AppKitTest {
protected:
    InterfaceLoaderTest()
    {
        // These calls are made for their effect: a class gets its name on first use, and a file
        // that names it earlier would fail with an unknown class.
        InfoOwner::classObject();
        MemberOwner::classObject();
        Field::classObject();
        awakenings().clear();
    }

    // The path is the same at each call, so a new text replaces the previous file. Load one file
    // before writing the next.
    std::string write(const std::string& text)
    {
        std::string path = scratch / ("Info." + std::string(pf::InterfaceFileType));
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the loader opens the path.
        std::ofstream(path) << text;
        return path;
    }

    // Loads a panel of the frame whose content view holds the object named "view" among the
    // objects given, and answers that view.
    pf::View* loadPanelHolding(const std::string& frame, const std::string& objects)
    {
        // The objects given must define one called "view", which the content's subviews list
        // names. They go inside the objects section, so each definition needs its closing
        // semicolon.
        const std::string file = "{ objects = { panel = { class = Panel; frame = \"" + frame
            + "\"; title = Test; }; content = { class = View; subviews = (view); }; " + objects
            + " }; outlets = ( { source = NSOwner; outlet = panel; destination = panel; },"
              " { source = panel; outlet = contentView; destination = content; } ); }";
        // A new owner for each load, kept in the fixture because the pointer answered below is not
        // counted and lives only as long as the panel that holds it.
        holder = pf::make<InfoOwner>();
        if (!pf::loadInterfaceFile(write(file), *holder, &held))
            return nullptr;
        return holder->panel->contentView()->subviews().at(0).get();
    }

    pf::Ref<InfoOwner> holder;
    std::vector<pf::Ref<pf::Object>> held;

    ScratchDirectory scratch;
};

// Objects are named before they are defined, as field and box are in content's subviews, so names
// must resolve whatever the order. Two gaps are deliberate subjects of the checks: content has no
// frame, and the action of closeItem has no target.
const char* infoFile = R"({
    objects = {
        panel = { class = Panel; frame = "100 200 300 150"; title = Info; becomesKeyOnlyIfNeeded = YES; };
        content = { class = View; subviews = (field, box); };
        field = { class = InterfaceLoaderTestField; frame = "10 10 200 22"; };
        box = { class = View; frame = "10 40 200 80"; autoresizingMask = 18; };
        menu = { class = Menu; title = Info; items = (okItem, closeItem); };
        okItem = { class = MenuItem; title = OK; keyEquivalent = o; tag = 3; };
        closeItem = { class = MenuItem; title = Close; };
    };
    outlets = (
        { source = NSOwner; outlet = panel; destination = panel; },
        { source = NSOwner; outlet = field; destination = field; },
        { source = panel; outlet = contentView; destination = content; },
    );
    actions = (
        { source = okItem; action = "ok:"; target = NSOwner; },
        { source = closeItem; action = "performClose:"; },
    );
})";

TEST_F(InterfaceLoaderTest, AFileLoadsConnectsOutletsAndActionsAndWakesItsObjects)
{
    auto owner = pf::make<InfoOwner>();
    std::vector<pf::Ref<pf::Object>> objects;
    ASSERT_TRUE(pf::loadInterfaceFile(write(infoFile), *owner, &objects));

    ASSERT_TRUE(owner->panel);
    EXPECT_EQ(owner->panel->frame(), pf::makeRect(100, 200, 300, 150));
    EXPECT_EQ(owner->panel->title(), "Info");
    EXPECT_TRUE(owner->panel->becomesKeyOnlyIfNeeded());
    pf::View* content = owner->panel->contentView();
    ASSERT_EQ(content->subviews().size(), 2u);
    EXPECT_EQ(content->subviews()[0].get(), owner->field.get());
    // The file gives the content view no frame; it takes the panel's 300 by 150, placed at the
    // origin.
    EXPECT_EQ(content->frame(), pf::makeRect(0, 0, 300, 150));
    // The file's 18 is the sum of these two flags.
    EXPECT_EQ(content->subviews()[1]->autoresizingMask(),
        pf::autoresize::WidthSizable | pf::autoresize::HeightSizable);

    // No outlet leads to the menu, so it is taken by position: it is the fifth of the seven
    // objects. Adding an object to the file may shift this index.
    auto* menu = dynamic_cast<pf::Menu*>(objects.at(4).get());
    ASSERT_TRUE(menu);
    pf::MenuItem* ok = menu->itemWithTitle("OK");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->tag(), 3);
    EXPECT_EQ(ok->target(), owner.get());
    // Sends the action as a click would, to check that the name and target from the file really
    // reach InfoOwner::ok with the item as sender.
    EXPECT_TRUE(app().sendAction(*ok->action(), ok->target(), ok));
    EXPECT_EQ(owner->okSenders, (std::vector<pf::Object*>{ok}));
    pf::MenuItem* close = menu->itemWithTitle("Close");
    // Without a target in the file, the item's target stays null while its action is still set.
    EXPECT_EQ(close->target(), nullptr);
    EXPECT_EQ(close->action()->name(), "performClose:");

    // The objects wake once everything is connected, the owner last.
    EXPECT_EQ(awakenings(), (Log{"field in a window", "owner"}));
}

TEST_F(InterfaceLoaderTest, AnOutletRegisteredByItsMemberKeepsOnlyADestinationOfItsKind)
{
    auto owner = pf::make<MemberOwner>();
    // Starts with a view in place, so finding it empty later proves that the loader cleared it and
    // not merely that it was never set.
    owner->field = pf::make<pf::View>();
    std::vector<pf::Ref<pf::Object>> objects;
    ASSERT_TRUE(pf::loadInterfaceFile(write(R"({
        objects = { panel = { class = Panel; frame = "0 0 100 80"; title = Members; }; };
        outlets = ( { source = NSOwner; outlet = panel; destination = panel; },
                    { source = NSOwner; outlet = field; destination = panel; } );
    })"),
        *owner, &objects));
    ASSERT_TRUE(owner->panel);
    EXPECT_EQ(owner->panel->title(), "Members");
    EXPECT_FALSE(owner->field) << "a panel is no view";

    // Loads a second file into the same owner, whose panel outlet is still filled from the first.
    ASSERT_TRUE(
        pf::loadInterfaceFile(write("{ outlets = ({ source = NSOwner; outlet = panel; }); }"), *owner));
    EXPECT_FALSE(owner->panel) << "no destination clears the outlet";
}

TEST_F(InterfaceLoaderTest, AFileThatCannotBeBuiltAnswersNoAndSaysWhy)
{
    struct Case {
        std::string text;
        std::string logged;
    };
    // The second text is only a part of the expected message. The last two rows differ in kind:
    // one breaks off in mid-object and cannot be parsed, the other parses but holds an array at
    // its top level.
    const std::vector<Case> cases{
        {"{ objects = { a = { class = NoSuchClass; }; }; }", "unknown class NoSuchClass"},
        {"{ objects = { a = { class = View; colour = red; }; }; }", "View does not answer setColour:"},
        {"{ objects = { a = { class = View; frame = \"1 2 3\"; }; }; }", "is not a list of 4 numbers"},
        {"{ outlets = ({ source = NSOwner; outlet = panel; destination = nobody; }); }",
            "unknown object \"nobody\""},
        {"{ objects = { NSOwner = { class = View; }; }; }", "name of an outside object"},
        {"{ windows = (); }", "unknown section \"windows\""},
        {"{ objects = { a = { class = View; ", "line"},
        {"( a, b )", "does not hold a dictionary"},
    };
    // One owner serves all the failing files, so the checks after the loop show that none of them
    // woke an object or set the panel.
    auto owner = pf::make<InfoOwner>();
    for (const auto& c : cases) {
        pf::LogCapture capture;
        EXPECT_FALSE(pf::loadInterfaceFile(write(c.text), *owner)) << c.text;
        // Exactly one line: a failure is reported once, with its reason. The assertion also guards
        // the index used next.
        ASSERT_EQ(capture.lines().size(), 1u) << c.text;
        EXPECT_NE(capture.lines()[0].find(c.logged), std::string::npos) << capture.lines()[0];
    }
    pf::LogCapture capture;
    EXPECT_FALSE(pf::loadInterfaceFile(scratch / "Missing.interface", *owner));
    EXPECT_TRUE(awakenings().empty());
    EXPECT_FALSE(owner->panel);
}

// The form is made before its frame is given, as every object of a file is.
TEST_F(InterfaceLoaderTest, AFormFromAFileDrawsItsEntriesAcrossItWithTheirTitlesLinedUp)
{
    // The cells are listed in the form but defined after it.
    auto* form = dynamic_cast<pf::Form*>(loadPanelHolding("100 200 300 100",
        "view = { class = Form; frame = \"10 40 200 50\"; cells = (name, company); };"
        "name = { class = FormCell; title = \"Name:\"; };"
        "company = { class = FormCell; title = \"Company:\"; };"));
    ASSERT_TRUE(form);
    ASSERT_EQ(form->numberOfRows(), 2);
    // The cells must span the form's full width of 200 even though its frame arrives after it is
    // made.
    EXPECT_EQ(form->cellSize().width, 200);
    EXPECT_EQ(form->cellAtIndex(0)->titleWidth(), form->cellAtIndex(1)->titleWidth());
    // The wider title sets the width for both entries, so the shorter "Name:" gets the same space.
    EXPECT_EQ(form->cellAtIndex(1)->titleWidth(), form->cellAtIndex(1)->font()->widthOfString("Company:"));

    holder->panel->display();
    // Casting to a reference throws if the panel does not draw through Cairo, instead of leaving a
    // null pointer to be used.
    auto& pixels = *dynamic_cast<pf::CairoContext&>(holder->panel->graphicsContext()).bitmap();
    const pf::Rect entry = form->cellFrameAt(0, 0);
    // Ten units in from the right end is well past the title and inside the entry. The null view
    // asks for window coordinates.
    const pf::Point inWindow = form->convertPointToView({entry.maxX() - 10, entry.midY()}, nullptr);
    // Window y grows upward while bitmap rows count from the top, so in a panel 100 high y 0 is
    // row 99.
    EXPECT_EQ(pixels.pixelAt(int(inWindow.x), 99 - int(inWindow.y)),
        (pf::BitmapImageRep::Pixel{255, 255, 255, 255}))
        << "the entry's white";
}

// A library keeps the pictures its interface files name beside them, not in the program's bundle.
TEST_F(InterfaceLoaderTest, APictureAFileNamesIsFoundBesideTheFile)
{
    // The 4 by 3 size is what identifies this picture when the loaded image is checked below.
    ASSERT_TRUE(pf::BitmapImageRep::make(4, 3)->writePNG(scratch / "LoaderTestPicture.png"));
    // Two columns of 30 fill the width of 60, so both cells lie in row 0. The second names a
    // picture that does not exist.
    auto* cells = dynamic_cast<pf::Matrix*>(loadPanelHolding("0 0 100 100",
        "view = { class = Matrix; frame = \"0 0 60 30\"; columns = 2; cellSize = \"30 30\"; cells = (shown, "
        "missing); };"
        "shown = { class = ButtonCell; image = LoaderTestPicture; imagePosition = 1; };"
        "missing = { class = ButtonCell; image = NoSuchLoaderTestPicture; };"));
    ASSERT_TRUE(cells);
    pf::Image* image = cells->cellAtRow(0, 0)->image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->name(), "LoaderTestPicture");
    EXPECT_EQ(image->size(), (pf::Size{4, 3}));
    // A picture that cannot be found leaves its cell without an image, but the file still loads.
    EXPECT_EQ(cells->cellAtRow(0, 1)->image(), nullptr);
    EXPECT_EQ(pf::Image::named("LoaderTestPicture").get(), image) << "named from then on";
}

TEST_F(InterfaceLoaderTest, AttributeValuesAreReadStrictly)
{
    // Extra spaces around and between the numbers are accepted, as are fractions and negative
    // values.
    EXPECT_EQ(
        pf::interface::rectValue(pf::String::make(" 1  2.5 -3 4 ").get()), pf::makeRect(1, 2.5f, -3, 4));
    EXPECT_EQ(pf::interface::intValue(pf::String::make("-12").get()), -12);
    EXPECT_TRUE(pf::interface::boolValue(pf::String::make("YES").get()));
    // The whole text must be a number; reading 12 and ignoring the rest is not enough.
    EXPECT_THROW(pf::interface::intValue(pf::String::make("12px").get()), pf::Exception);
    EXPECT_THROW(pf::interface::boolValue(pf::String::make("maybe").get()), pf::Exception);
    // A point takes two numbers, so a surplus one is refused, not dropped.
    EXPECT_THROW(pf::interface::pointValue(pf::String::make("1 2 3").get()), pf::Exception);
    EXPECT_THROW(pf::interface::stringValue(nullptr), pf::Exception);
}

} // namespace
