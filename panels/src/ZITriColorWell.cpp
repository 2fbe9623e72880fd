/*
 * A colour well that can stand for several objects at once. Between beginReset and endReset,
 * setColor and setEnabled gather votes; endReset then shows the one colour voted, or the word
 * Multiple on white if the colours differ, and disables the well if no colour was voted. The flag
 * m_disableSendAction is up while endReset or mouseDown runs, and setColor and sendAction then
 * have no effect. The well keeps its former colour beneath the word Multiple, and a later setColor
 * takes the word away.
 */
#include <ZeltPanels/ZITriColorWell.h>
#include <cstdlib>
#include <pf/Application.h>
#include <pf/Bundle.h>
#include <pf/Class.h>
#include <pf/Color.h>
#include <pf/Dragging.h>
#include <pf/Font.h>
#include <pf/PS.h>
#include <pf/Pasteboard.h>
#include <pf/Window.h>

namespace {

// Keeps a flag set for a scope, and puts back what it was.
class FlagScope {
public:
    explicit FlagScope(bool& flag)
        : m_flag(flag)
        , m_old(std::exchange(flag, true))
    {
    }
    // An inner scope on the same flag saved true and puts true back, so a flag that began false
    // falls only when the outermost scope ends.
    ~FlagScope() { m_flag = m_old; }
    // A copy would restore the flag a second time, at the end of another scope.
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

} // namespace

pf::Ref<ZITriColorWell> ZITriColorWell::make(const pf::Rect& frame)
{
    return pf::make<ZITriColorWell>(frame);
}

pf::Class& ZITriColorWell::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZITriColorWell", &pf::ColorWell::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZITriColorWell>()); });
        c.addMethod("runColorPanel:", &ZITriColorWell::runColorPanel);
        return c;
    }();
    return defined;
}

void ZITriColorWell::setColor(pf::Color& color)
{
    // endReset raises this flag, so it has to set the colour through the base class.
    if (m_disableSendAction)
        return;
    // Keeps the colour alive should the well give up its own hold on it during the change.
    pf::Ref<pf::Color> keep(&color);
    if (m_votes.resetting()) {
        // The count stops at 2, which means more than one: red, red gives 1, and red, blue, green
        // gives 2. m_desiredColor stays the first colour voted.
        if (m_numberOfUniqueColors == 0) {
            m_desiredColor = keep;
            m_numberOfUniqueColors = 1;
        } else if (m_numberOfUniqueColors == 1 && !color.isEqual(*m_desiredColor)) {
            m_numberOfUniqueColors = 2;
        }
        return;
    }
    if (m_displayMultiple) {
        m_displayMultiple = false;
        setNeedsDisplay(true);
        // Choosing the colour held underneath still applies it to every inspected object.
        if (color.isEqual(this->color())) {
            sendAction(action(), target());
            return;
        }
    }
    pf::ColorWell::setColor(color);
}

void ZITriColorWell::setEnabled(bool enabled)
{
    if (m_votes.resetting())
        m_votes.vote(enabled);
    else
        pf::ColorWell::setEnabled(enabled);
}

void ZITriColorWell::beginReset()
{
    m_votes.begin();
    m_numberOfUniqueColors = 0;
    m_desiredColor = &pf::Color::white();
}

void ZITriColorWell::endReset()
{
    m_votes.end();
    FlagScope quiet(m_disableSendAction);
    // With no colour voted the well is disabled, whatever the enabled votes say, and shows the
    // white set in beginReset.
    if (m_numberOfUniqueColors == 0)
        m_votes.disable();
    if (isEnabled() != m_votes.shouldBeEnabled())
        pf::ColorWell::setEnabled(m_votes.shouldBeEnabled());
    bool redisplay = false;
    if (m_numberOfUniqueColors <= 1) {
        if (m_displayMultiple) {
            m_displayMultiple = false;
            redisplay = true;
        }
        pf::Ref<pf::Color> desired
            = m_desiredColor ? m_desiredColor : pf::Ref<pf::Color>(&pf::Color::white());
        if (!color().isEqual(*desired)) {
            // drawWellInside does nothing during this change, so the new colour appears with the
            // redraw requested at the end.
            FlagScope hidden(m_notNowDammit);
            pf::ColorWell::setColor(*desired);
            redisplay = true;
        }
    } else if (!m_displayMultiple) {
        // The colour itself is left alone; setColor compares the next chosen colour with it.
        m_displayMultiple = true;
        redisplay = true;
    }
    if (redisplay)
        setNeedsDisplay(true);
}

void ZITriColorWell::calculateStringSize()
{
    // atoi gives 0 for a translation without a leading number.
    int size = std::atoi(pf::localized("9", "ZITriColorWell").c_str());
    m_font = pf::Font::named(pf::localized("Helvetica", "ZITriColorWell"), static_cast<float>(size));
    // A translation that names no font keeps the well's own.
    if (!m_font)
        m_font = pf::Font::named("Helvetica", 9);
    pf::TextFontInfo info = m_font->textFontInfo();
    float height = info.lineHeight - info.descender;
    m_message = pf::localized("Multiple");
    float width = m_font->widthOfString(m_message);
    // 16 units are kept free beside the text. In a well 60 wide a text of 44 fits, as 44 + 16 is
    // not above 60, while one of 45 gives way to the shorter word.
    if (width + 16 > bounds().size.width) {
        m_message = pf::localized("Mult");
        width = m_font->widthOfString(m_message);
    }
    m_stringSize = {width, height};
}

void ZITriColorWell::drawWellInside(const pf::Rect& rect)
{
    if (m_notNowDammit)
        return;
    if (!m_displayMultiple) {
        pf::ColorWell::drawWellInside(rect);
        return;
    }
    // A zero size means not measured yet. Measuring also sets m_font and m_message, so it has to
    // come before the drawing below; later draws reuse the result.
    if (m_stringSize.width == 0 || m_stringSize.height == 0)
        calculateStringSize();
    pf::ps::setgray(pf::gray::White);
    pf::ps::rectfill(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    pf::ps::setfont(*m_font);
    pf::ps::setgray(pf::gray::Black);
    // Centred, but with neither coordinate below 8. In a rectangle that begins at 0, a text 40
    // wide starts at 30 if the width is 100, and at 8 instead of 5 if it is 50.
    float x = std::max(rect.origin.x + (rect.size.width - m_stringSize.width) / 2, 8.0f);
    float y = std::max(rect.origin.y + (rect.size.height - m_stringSize.height) / 2, 8.0f);
    pf::ps::moveto(x, y);
    pf::ps::show(m_message);
}

void ZITriColorWell::mouseDown(pf::Event& event)
{
    // The click may release the well, and the flag scope refers to one of its members. Locals are
    // destroyed in reverse order, so the flag is restored before this reference is dropped.
    pf::Ref<ZITriColorWell> keep(this);
    FlagScope quiet(m_disableSendAction);
    pf::ColorWell::mouseDown(event);
}

bool ZITriColorWell::sendAction(std::optional<pf::Selector> action, pf::Object* target)
{
    if (m_disableSendAction)
        return false;
    return pf::ColorWell::sendAction(action, target);
}

void ZITriColorWell::runColorPanel(pf::Object* sender)
{
    // The application looks for an object that responds to the selector, so no panel is named
    // here.
    pf::Application::shared().tryToPerform("orderFrontColorPanel:", sender);
}

bool ZITriColorWell::performDragOperation(pf::DraggingInfo& info)
{
    pf::Pasteboard* pasteboard = info.draggingPasteboard();
    if (!pasteboard)
        return true;
    std::vector<std::string> types = pasteboard->types();
    // At most one colour is read. A pasteboard without a readable colour changes nothing, yet the
    // drop is still reported as done.
    for (auto type = types.rbegin(); type != types.rend(); ++type) {
        if (*type != pf::ColorPboardType)
            continue;
        if (pf::Ref<pf::Color> dropped = pf::colorFromPasteboard(*pasteboard)) {
            setColor(*dropped);
            sendAction(action(), target());
        }
        break;
    }
    return true;
}
