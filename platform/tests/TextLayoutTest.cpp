/*
 * Checks how a text breaks its string into lines, maps between positions and points, and draws the
 * result. The tests set a string, ruler or attributes on the fixture's text and read back its line
 * table, which shapes() cuts down to start, length and paragraph end for comparison. Expected
 * widths and heights come mostly from the font's own measurements. Drawing is checked through a
 * recording context, whose logged operations stand in for pixels.
 */
#include <pf/RecordingContext.h>
#include <testsupport/TextFixture.h>

namespace {

using pf::TextLine;

// The equality and stream operators let EXPECT_EQ compare whole tables and print them when they
// differ. A line's length counts the newline or trailing space that ends it, so start plus length
// is the next line's start.
struct LineShape {
    std::size_t start;
    std::size_t length;
    bool endsParagraph;
    friend bool operator==(const LineShape&, const LineShape&) = default;
    friend std::ostream& operator<<(std::ostream& out, const LineShape& l)
    {
        return out << "{" << l.start << ", " << l.length << ", " << l.endsParagraph << "}";
    }
};

std::vector<LineShape> shapes(const pf::Text& text)
{
    std::vector<LineShape> out;
    for (const TextLine& line : text.lines())
        out.push_back({line.start, line.length, line.endsParagraph});
    return out;
}

TEST_F(TextTest, WrappedParagraphLineTableAndSelectionRecords)
{
    // The frame has room for the first two words and half of the third, so the break falls before
    // "ijkl". The first line then holds 10 characters with its trailing space, the second "ijkl
    // mnop" and its newline, 10 to 19, and "q" is at 20.
    text->setFrame({{0, 0}, {width("abcd efgh ") + width("ijkl") / 2, 100}});
    text->setString("abcd efgh ijkl mnop\nq");

    EXPECT_EQ(shapes(*text), (std::vector<LineShape>{{0, 10, false}, {10, 10, true}, {20, 1, true}}));
    float lineHeight = helvetica(12).lineHeight();
    EXPECT_FLOAT_EQ(text->lines()[1].y, lineHeight);
    EXPECT_FLOAT_EQ(text->lines()[2].y, 2 * lineHeight);
    EXPECT_FLOAT_EQ(text->lines()[0].ascent, helvetica(12).ascender());

    // Position 12 is two characters into the line that starts at 10, hence the x of width("ij");
    // 21 is the end of the text, just after the "q".
    text->setSelection(12, 21);
    pf::SelectionPoint start = text->selectionStart();
    EXPECT_EQ(start.position, 12);
    EXPECT_EQ(start.line, 1);
    EXPECT_NEAR(start.x, width("ij"), 0.01);
    EXPECT_EQ(start.lineStart, 10);
    EXPECT_FLOAT_EQ(start.y, lineHeight);
    EXPECT_FLOAT_EQ(start.height, lineHeight);
    pf::SelectionPoint end = text->selectionEnd();
    EXPECT_EQ(end.line, 2);
    EXPECT_NEAR(end.x, width("q"), 0.01);
    EXPECT_EQ(end.lineStart, 20);

    // A position at a wrapped line's end stands at the start of the next line.
    EXPECT_EQ(text->pointForPosition(10).line, 1);
    EXPECT_EQ(text->pointForPosition(-1).position, -1);
    EXPECT_EQ(text->pointForPosition(-1).line, -1);

    // Points: left of a character's middle, past a line's end, below the text.
    EXPECT_EQ(text->positionForPoint({width("ij") - 1, lineHeight * 1.5f}), 12u);
    EXPECT_EQ(text->positionForPoint({190, lineHeight * 1.5f}), 19u) << "before the newline";
    // Position 10 would count as the next line's start, so a point past this line's end gives 9,
    // before the trailing space.
    EXPECT_EQ(text->positionForPoint({190, 0.5f}), 9u) << "before the wrapped line's break";
    EXPECT_EQ(text->positionForPoint({190, 500}), 21u);
}

TEST_F(TextTest, RaisedAndLoweredRunsMakeRoomInTheirLine)
{
    text->setString("x2 y2");
    const pf::Font& font = helvetica(12);
    struct Case {
        void (pf::Text::*action)(pf::Object*);
        float above, below;
    } cases[] = {
        {&pf::Text::superscript, 4, 0},
        {&pf::Text::subscript, 0, 3},
        {&pf::Text::unscript, 0, 0},
    };
    // The same character goes through the actions in turn. Subscript after superscript must give 0
    // above and 3 below, so the new shift replaces the old one instead of adding to it.
    for (const auto& [action, above, below] : cases) {
        text->setSelection(1, 2);
        (text.get()->*action)(nullptr);
        EXPECT_FLOAT_EQ(text->lines()[0].ascent, font.ascender() + above) << above << " " << below;
        EXPECT_FLOAT_EQ(text->lines()[0].height, font.lineHeight() + above + below) << above << " " << below;
    }
}

TEST_F(TextTest, EmptyTextAndTrailingNewlineEndWithAnEmptyLine)
{
    EXPECT_EQ(shapes(*text), (std::vector<LineShape>{{0, 0, true}}));
    EXPECT_FLOAT_EQ(text->lines()[0].height, helvetica(12).lineHeight());
    text->setString("a\n");
    // The newline belongs to the line it ends, giving length 2; the empty line after it starts at
    // 2, the text's length.
    EXPECT_EQ(shapes(*text), (std::vector<LineShape>{{0, 2, true}, {2, 0, true}}));
}

TEST_F(TextTest, RulersPlaceLines)
{
    text->setString("one two three four five six seven eight nine ten\nx\ty");
    float full = text->bounds().size.width;
    text->selectAllText();
    text->setSelProp(4, 20); // first indent
    text->setSelProp(5, 10); // indent
    text->setSelProp(8, 5); // left margin
    text->setSelProp(9, 15); // right margin
    const auto& lines = text->lines();
    // The first paragraph must wrap: lines[1] is then a continuation line at 5 + 10 = 15, while a
    // paragraph's first line stands at 5 + 20 = 25.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_FLOAT_EQ(lines[0].x, 25);
    EXPECT_FLOAT_EQ(lines[1].x, 15);
    for (const TextLine& line : lines)
        EXPECT_LE(line.x + line.width, full - 15 + 0.01f);

    // A tab stop: y starts at the stop, measured from the left margin.
    text->setSelProp(6, 50);
    std::size_t tab = text->string().find('\t');
    // Stop 50 plus the left margin of 5 gives 55; the indents do not move the stop.
    EXPECT_FLOAT_EQ(text->pointForPosition(static_cast<long>(tab + 1)).x, 55);

    text->setSelection(0, 0);
    text->alignRight(nullptr);
    const TextLine& right = text->lines()[0];
    EXPECT_NEAR(right.x + right.width, full - 15, 0.01);
    text->alignCenter(nullptr);
    const TextLine& centred = text->lines()[0];
    // The line is centred between its first indent at 25 and the right margin, not across the full
    // width.
    EXPECT_NEAR(centred.x - 25, full - 15 - (centred.x + centred.width), 0.01);
    text->alignJustified(nullptr);
    EXPECT_GT(text->lines()[0].spaceExtra, 0);
    EXPECT_EQ(text->lines()[text->lineIndex(50)].spaceExtra, 0) << "a paragraph's last line is not justified";
}

// After any edit the lines are those a full layout of the same text gives.
TEST_F(TextTest, IncrementalLayoutMatchesAFullOne)
{
    std::string paragraph = "The quick brown fox jumps over the lazy dog and keeps running far away. ";
    // A paragraph is 72 characters, so the newlines stand at 144, 217 and 218.
    std::string start = paragraph + paragraph + "\n" + paragraph + "\n\n" + paragraph + paragraph + paragraph;
    struct Edit {
        std::size_t from, to;
        std::u32string with;
    } edits[] = {
        {5, 5, U"x"},
        {0, 0, U"Start "},
        {10, 40, U""},
        {70, 71, U"\n"},
        {140, 150, U"a much longer piece of text that wraps the line again and again"},
        {144, 145, U""},
        {0, 300, U""},
        {3, 3, U"\n\n\n"},
    };
    // Among the edits, 70 to 71 splits a paragraph, 144 to 145 removes the first newline and joins
    // two, and 0 to 300 spans all three newlines. Each starts again from the same string, so no
    // edit builds on another.
    for (const Edit& edit : edits) {
        text->setString(start);
        text->replaceRange(edit.from, edit.to, edit.with, text->typingAttributes());
        pf::Ref<pf::Text> fresh = pf::Text::make(text->frame());
        fresh->setFont(helvetica(12));
        fresh->setContents(text->contents());
        SCOPED_TRACE(edit.from);
        // A mismatch has to stop the test here, since the loop below indexes both tables by the
        // fresh one's size.
        ASSERT_EQ(shapes(*text), shapes(*fresh));
        for (std::size_t i = 0; i < fresh->lines().size(); ++i) {
            EXPECT_FLOAT_EQ(text->lines()[i].y, fresh->lines()[i].y);
            EXPECT_FLOAT_EQ(text->lines()[i].width, fresh->lines()[i].width);
        }
    }
}

TEST_F(TextTest, GrowsWithItsTextAndTellsTheDelegate)
{
    struct Delegate : pf::Object, pf::TextDelegate {
        void textDidResize(pf::Text&, const pf::Rect& oldBounds) override
        {
            sizes.push_back(oldBounds.size.height);
        }
        std::vector<float> sizes;
    };
    auto delegate = pf::adopt(new Delegate);
    text->setDelegate(delegate.get());
    text->setVerticallyResizable(true);
    text->setMinSize({0, 10});
    text->setMaxSize({1000, 1000});
    text->sizeToFit();
    float line = helvetica(12).lineHeight();
    EXPECT_FLOAT_EQ(text->frame().size.height, line);
    text->setSelection(0, 0);
    text->replaceSelection("a\nb\nc");
    EXPECT_FLOAT_EQ(text->frame().size.height, 3 * line);
    // The delegate gets the bounds from before each change: 100 when sizeToFit shrinks the frame
    // to one line, then one line when the text grows to three.
    EXPECT_EQ(delegate->sizes, (std::vector<float>{100, line}));
}

TEST_F(TextTest, DrawsRunsSelectionAndCaret)
{
    text->setString("ab\tc");
    text->setSelection(1, 1);
    text->setSelection(0, 1);
    text->changeAttributes(1, 2, [](pf::TextAttributes& a) { a.underline = true; });
    auto context = pf::RecordingContext::make();
    {
        pf::GraphicsContext::Focus focus(*context);
        text->drawRect(text->bounds());
    }
    std::vector<std::string> shown;
    for (const auto& op : context->operations())
        if (op.name == "show")
            shown.push_back(op.text);
    // The underline makes "b" a run of its own, and the tab is skipped over without being shown.
    EXPECT_EQ(shown, (std::vector<std::string>{"a", "b", "c"}));
    // The background, the selection behind "a", then the underline of "b".
    std::vector<std::vector<double>> fills;
    for (const auto& op : context->operations())
        if (op.name == "rectfill")
            fills.push_back(op.operands);
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(fills[0], (std::vector<double>{0, 0, 200, 100}));
    EXPECT_NEAR(fills[1][2], width("a"), 0.01);

    text->setSelection(2, 2);
    auto caretContext = pf::RecordingContext::make();
    {
        pf::GraphicsContext::Focus focus(*caretContext);
        text->drawRect(text->bounds());
    }
    // The caret comes last, on top of the rest, as a fill one unit wide.
    const auto& last = caretContext->operations().back();
    EXPECT_EQ(last.name, "rectfill");
    EXPECT_NEAR(last.operands[0], width("ab"), 0.01);
    EXPECT_EQ(last.operands[2], 1);
}

} // namespace
