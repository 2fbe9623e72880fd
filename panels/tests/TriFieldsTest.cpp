/*
 * Checks the text fields that show one value for several objects, and their variants for lengths
 * and fonts. Values are cast between beginReset and endReset; the field then shows the value they
 * share, or nothing if they differ. The length field also converts between points and its unit, in
 * both directions. The later tests run in a window, because they depend on an open editor, the
 * shared font manager or the font panel.
 */
#include <ZeltPanels/Registration.h>
#include <ZeltPanels/ZITriTextField.h>
#include <pf/Archiver.h>
#include <pf/Data.h>
#include <pf/Font.h>
#include <pf/FontManager.h>
#include <pf/FontPanel.h>
#include <pf/String.h>
#include <testsupport/ControlFixture.h>
#include <testsupport/ScratchDirectory.h>
#include <variant>

namespace {

using Value = std::variant<int, float, std::string>;

// A combined vote passes value and enabled flag in one call and works for numbers alone.
struct Vote {
    Value value;
    bool enabled{true};
    bool combined{false};
};

// Turns one vote into the calls an inspector would make. A combined vote takes an integer if there
// is one and otherwise asks for a float, so a combined string would throw std::bad_variant_access.
void cast(ZITriTextField& field, const Vote& vote)
{
    if (vote.combined) {
        if (auto* number = std::get_if<int>(&vote.value))
            field.setEnabledIntValue(vote.enabled, *number);
        else
            field.setEnabledFloatValue(vote.enabled, std::get<float>(vote.value));
        return;
    }
    std::visit(
        [&field](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            // The branches are chosen at compile time, since each setter accepts its own type and
            // the others must not be compiled for it.
            if constexpr (std::is_same_v<T, int>)
                field.setIntValue(value);
            else if constexpr (std::is_same_v<T, float>)
                field.setFloatValue(value);
            else
                field.setStringValue(value);
        },
        vote.value);
    field.setEnabled(vote.enabled);
}

TEST(TriTextField, ShowsTheCommonValueOrNothing)
{
    // In the case where an enabled object wins, the votes are 3, 4 and 5 with just the 4 enabled,
    // so the field shows 4 and not the blank for differing values. Two disabled votes of 3 still
    // show 3, but leave the field disabled.
    struct Case {
        const char* name;
        std::vector<Vote> votes;
        const char* shown;
        bool enabled;
    } cases[] = {
        {"the same integer", {{10}, {10}, {10}}, "10", true},
        {"differing integers", {{10}, {12}}, "", true},
        {"no vote", {}, "", false},
        {"the same float", {{1.5f}, {1.5f}}, "1.5", true},
        {"the same string", {{std::string("a")}, {std::string("a")}}, "a", true},
        {"differing strings", {{std::string("a")}, {std::string("b")}}, "", true},
        {"an enabled object wins", {{3, false, true}, {4, true, true}, {5, false, true}}, "4", true},
        {"only disabled objects", {{3, false, true}, {3, false, true}}, "3", false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        auto field = ZITriTextField::make({{0, 0}, {100, 22}});
        // A new field starts with this text, so the blank expected after a reset without votes
        // comes from the reset.
        EXPECT_EQ(field->stringValue(), "TriText");
        field->beginReset();
        for (const Vote& vote : each.votes)
            cast(*field, vote);
        field->endReset();
        EXPECT_EQ(field->stringValue(), each.shown);
        EXPECT_EQ(field->isEnabled(), each.enabled);
    }
}

class UnitFieldTest : public testing::Test {
protected:
    // Declared ahead of the field so that the scratch defaults are in place before the field is
    // made, as the unit can come from a user default.
    ScratchDefaults defaults;
    pf::Ref<ZITriUnitField> field = ZITriUnitField::make({{0, 0}, {100, 22}});
};

TEST_F(UnitFieldTest, ShowsPointsInItsUnit)
{
    // An inch has 72 points and a pica 12: 36 points are 0.5 inches, 30 points are 2.5 picas, and
    // 100 points are 100 / 72 * 2.54, shown as 3.53 cm. The leading sign adds a plus to positive
    // values, while a negative one keeps its minus. Unit 7 is none of the known ones and gives the
    // bare number.
    struct Case {
        int unit;
        float points;
        bool sign;
        const char* shown;
    } cases[] = {
        {ZITriUnitField::Inches, 72, false, "1\""},
        {ZITriUnitField::Inches, 36, false, "0.5\""},
        {ZITriUnitField::Centimeters, 100, false, "3.53 cm"},
        {ZITriUnitField::Points, 36, true, "+36 pts"},
        {ZITriUnitField::Points, -2, true, "-2 pts"},
        {ZITriUnitField::Picas, 30, false, "2.5 picas"},
        {7, 30, false, "30"},
    };
    for (const auto& each : cases) {
        field->setUnit(each.unit);
        field->setDisplayLeadingSign(each.sign);
        field->setFloatValue(each.points);
        EXPECT_EQ(field->stringValue(), each.shown) << each.unit << ' ' << each.points;
    }
    field->setUnit(ZITriUnitField::Points);
    field->setDisplayLeadingSign(false);
    field->setIntValue(12);
    EXPECT_EQ(field->stringValue(), "12 pts");
}

TEST_F(UnitFieldTest, ReadsTextInPoints)
{
    // A unit in the text beats the field's unit: 2 cm in a field set to inches is 2 / 2.54 * 72,
    // about 56.69 points. Text without a unit uses the field's, so 1 is 72 points in inches. A
    // lone p means points, while pi is enough for picas. Text without a number reads as 0, and so
    // does the number of 40 digits, which is too large for a float.
    struct Case {
        int unit;
        const char* text;
        float points;
    } cases[] = {
        {ZITriUnitField::Inches, "2 cm", 56.69291f},
        {ZITriUnitField::Inches, "2cms", 56.69291f},
        {ZITriUnitField::Inches, "1", 72},
        {ZITriUnitField::Inches, "1\"", 72},
        {ZITriUnitField::Inches, "3 p", 3},
        {ZITriUnitField::Inches, "3 pt", 3},
        {ZITriUnitField::Inches, "3 pi", 36},
        {ZITriUnitField::Inches, "1 picas", 12},
        {ZITriUnitField::Points, "12 furlongs", 12},
        {ZITriUnitField::Centimeters, "1", 28.346457f},
        {ZITriUnitField::Picas, "", 0},
        {ZITriUnitField::Picas, "wide", 0},
        {ZITriUnitField::Picas, "1234567890123456789012345678901234567890", 0},
        // Not finite or not decimal: the failure value.
        {ZITriUnitField::Points, "nan", 0},
        {ZITriUnitField::Points, "inf", 0},
        {ZITriUnitField::Points, "-infinity", 0},
        {ZITriUnitField::Points, "1e999", 0},
        {ZITriUnitField::Points, "0x10", 0},
        {ZITriUnitField::Points, "-0X1p3 pts", 0},
    };
    for (const auto& each : cases) {
        field->setUnit(each.unit);
        // The qualified call goes to the plain text field, which puts the text in as a user might
        // have typed it.
        field->pf::TextField::setStringValue(each.text);
        EXPECT_FLOAT_EQ(field->floatValue(), each.points) << each.unit << " \"" << each.text << '"';
    }
}

TEST_F(UnitFieldTest, FollowsTheUserDefaultUntilAUnitIsSet)
{
    // One field serves all the cases without being given a unit, so it has to look up the default
    // on each call. Both an absent default and an unknown name such as Cubits lead to picas.
    struct Case {
        const char* name; // null: no default
        int unit;
    } cases[] = {{nullptr, ZITriUnitField::Picas}, {"Inches", ZITriUnitField::Inches},
        {"Centimeters", ZITriUnitField::Centimeters}, {"Points", ZITriUnitField::Points},
        {"Cubits", ZITriUnitField::Picas}};
    for (const auto& each : cases) {
        if (each.name)
            defaults->setObject(pf::String::make(each.name), "NSMeasurementUnit");
        else
            defaults->removeObjectForKey("NSMeasurementUnit");
        EXPECT_EQ(field->unit(), each.unit) << (each.name ? each.name : "none");
    }
    // From here on the unit is explicit and the default no longer counts for this field. The copy
    // read back from the archive lacks the explicit mark and follows the default again. That is
    // still Cubits from the last case, hence picas and not the archived inches.
    field->setUnit(ZITriUnitField::Inches);
    pf::Ref<pf::Object> copy = pf::unarchiveObjectWithData(*pf::archivedDataWithRootObject(*field));
    auto* read = dynamic_cast<ZITriUnitField*>(copy.get());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->unit(), ZITriUnitField::Picas) << "the unit is archived, its explicit mark is not";
    read->setUnit(ZITriUnitField::Points);
    EXPECT_EQ(read->unit(), ZITriUnitField::Points);
}

TEST_F(UnitFieldTest, AResetShowsOneValueInTheUnitOrNothing)
{
    field->setUnit(ZITriUnitField::Inches);
    field->beginReset();
    // Votes are given in points and compared as such; the unit matters when the result is shown.
    // Two votes of 36 give half an inch, while 36 and 72 differ and leave the field blank.
    field->setEnabledFloatValue(true, 36);
    field->setEnabledFloatValue(true, 36);
    field->endReset();
    EXPECT_EQ(field->stringValue(), "0.5\"");
    field->beginReset();
    field->setEnabledIntValue(true, 36);
    field->setEnabledIntValue(true, 72);
    field->endReset();
    EXPECT_EQ(field->stringValue(), "");
}

// Fields in a key window, with the font manager.
class FieldWindowTest : public ControlTest {
protected:
    FieldWindowTest() { registerZeltPanelsClasses(); }
    pf::FontManager& manager = pf::FontManager::shared();
    // The fonts are held here and compared by pointer in the tests, so a match means the same font
    // object.
    pf::Ref<pf::Font> helvetica = pf::Font::named("Helvetica", 12);
    pf::Ref<pf::Font> times = pf::Font::named("Times-Roman", 14);
};

TEST_F(FieldWindowTest, AFieldEditedDuringAnInspectionHasItsTextSelectedAgain)
{
    auto& field = add(ZITriTextField::make({{10, 10}, {100, 22}}));
    // Opens an editor before the reset, so the new value has to reach the text being edited and
    // not just the field.
    field.selectText(nullptr);
    field.beginReset();
    field.setIntValue(7);
    field.setEnabled(true);
    field.endReset();
    ASSERT_NE(field.currentEditor(), nullptr);
    EXPECT_EQ(field.currentEditor()->string(), "7");
    // A range is a start and a length: the one character from position 0.
    EXPECT_EQ(field.currentEditor()->selectedRange(), (std::pair<std::size_t, std::size_t>{0, 1}));
}

// An inspection that finds the value the text being typed already reads as (a save took it as
// entered) leaves the typing as it was, insertion point and all; another value replaces the text,
// selected.
TEST_F(FieldWindowTest, AnInspectionOfTheValueBeingTypedLeavesTheTypingAsItWas)
{
    // Typing 12 leaves the insertion point behind the second character, which is the range 2, 0. A
    // vote that equals the typed text keeps that range, and in the points field the text stays 12
    // without gaining a suffix. Any other value replaces the text and selects it from the start,
    // as with 13 pts and its six characters.
    struct Case {
        const char* name;
        bool inPoints;
        Value vote;
        const char* shown;
        std::pair<std::size_t, std::size_t> selected;
    } cases[] = {
        {"the integer typed", false, 12, "12", {2, 0}},
        {"the length typed, in points", true, 12.0f, "12", {2, 0}},
        {"the text typed", false, std::string("12"), "12", {2, 0}},
        {"another integer", false, 13, "13", {0, 2}},
        {"another length", true, 13.0f, "13 pts", {0, 6}},
        {"another text", false, std::string("ab"), "ab", {0, 2}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        pf::Ref<ZITriTextField> made;
        if (each.inPoints) {
            pf::Ref<ZITriUnitField> unit = ZITriUnitField::make({{10, 10}, {100, 22}});
            unit->setUnit(ZITriUnitField::Points);
            made = unit;
        } else {
            made = ZITriTextField::make({{10, 10}, {100, 22}});
        }
        auto& field = add(made);
        field.selectText(nullptr);
        typeKeys("12");
        pf::Text* editor = field.currentEditor();
        ASSERT_NE(editor, nullptr);
        field.beginReset();
        cast(field, {each.vote});
        field.endReset();
        // The same editor has to be in use after the reset; a new one would mean that the editing
        // was interrupted.
        EXPECT_EQ(field.currentEditor(), editor);
        EXPECT_EQ(editor->string(), each.shown);
        EXPECT_EQ(editor->selectedRange(), each.selected);
        // The next case puts its field in the same place, so this one is taken out along with its
        // editor.
        field.removeFromSuperview();
    }
}

TEST_F(FieldWindowTest, AFontFieldShowsOneFontOrTellsThePanelOfSeveral)
{
    auto& field = add(ZITriFontField::make({{10, 10}, {150, 22}}));
    EXPECT_EQ(field.stringValue(), "TriFont");
    // Opens an editor in the field before the resets, after which the font manager is checked
    // along with the text.
    field.selectText(nullptr);
    field.beginReset();
    field.setFontValue(helvetica.get());
    field.setFontValue(times.get());
    field.setEnabled(true);
    field.endReset();
    EXPECT_EQ(field.stringValue(), "");
    EXPECT_EQ(field.fontCount(), 2u);
    EXPECT_TRUE(manager.isMultiple());

    field.beginReset();
    field.setFontValue(helvetica.get());
    // A null font doesn't count as a vote: together with Helvetica it leaves one font, not
    // several.
    field.setFontValue(nullptr);
    field.setEnabled(true);
    field.endReset();
    EXPECT_EQ(field.stringValue(), "Helvetica 12.0 pt.");
    EXPECT_EQ(manager.selectedFont(), helvetica.get());
    EXPECT_FALSE(manager.isMultiple());
}

TEST_F(FieldWindowTest, AFontPanelChangeConvertsTheFieldsFontOrTheSelectedOne)
{
    auto& field = add(ZITriFontField::make({{10, 10}, {150, 22}}));
    field.setTarget(target.get());
    field.setAction(pf::Selector("act:"));
    // The field has no font yet, so the manager's selected font is what gets converted.
    manager.setSelectedFont(times.get(), false);
    field.changeFont(&manager);
    EXPECT_EQ(field.fontValue(), times.get()) << "an empty field converts the selected font";
    EXPECT_EQ(field.stringValue(), "Times Roman 14.0 pt.");
    EXPECT_EQ(target->received.size(), 1u);

    field.setFontValue(helvetica.get());
    // With this set, the field also uses the font it holds for its own text, as the check of
    // font() shows. This time the field has a font, and that is the one converted.
    field.setUseFontValue(true);
    field.changeFont(&manager);
    EXPECT_EQ(field.fontValue(), helvetica.get());
    EXPECT_EQ(field.font(), helvetica.get());
    EXPECT_EQ(target->received.size(), 2u);
}

TEST_F(FieldWindowTest, AFontPanelChangeWithoutAnyFontChangesNothing)
{
    auto& field = add(ZITriFontField::make({{10, 10}, {150, 22}}));
    field.setTarget(target.get());
    field.setAction(pf::Selector("act:"));
    // With neither a font in the field nor one selected there is nothing to convert, so the field
    // keeps its first text and sends no action.
    manager.setSelectedFont(nullptr, false);
    field.changeFont(&manager);
    EXPECT_EQ(field.fontCount(), 0u);
    EXPECT_EQ(field.stringValue(), "TriFont");
    EXPECT_TRUE(target->received.empty());
}

TEST_F(FieldWindowTest, AClickOnAFontFieldBringsTheFontPanelAndSelectsTheText)
{
    auto& field = add(ZITriFontField::make({{10, 10}, {150, 22}}));
    field.setFontValue(helvetica.get());
    // An earlier test may have left the panel open. It is hidden first, so that finding it visible
    // later is due to the press.
    if (pf::FontPanel* panel = manager.fontPanel(false))
        panel->orderOut(nullptr);
    field.setEnabled(false);
    field.performClick(nullptr);
    // Holds if there is no font panel yet or if it is still hidden; a disabled field must not
    // bring it up.
    EXPECT_FALSE(manager.fontPanel(false) && manager.fontPanel(false)->isVisible());

    field.setEnabled(true);
    press(field, {{20, 11}});
    ASSERT_TRUE(manager.fontPanel(false));
    EXPECT_TRUE(manager.fontPanel(false)->isVisible());
    ASSERT_NE(field.currentEditor(), nullptr);
    // The selection is as long as the text, so everything is selected.
    EXPECT_EQ(field.currentEditor()->selectedRange().second, field.stringValue().size());
    EXPECT_EQ(manager.selectedFont(), helvetica.get());
}

} // namespace
