/*
 * Draws a box with an optional border and title around one content view. The setters for title,
 * border, margins and frame store their value and go through layOut, which gives the content view
 * the area left by contentFrame and asks for a redraw. Drawing and layout take the title's height
 * from the same font, so the content stays clear of the title.
 */
#include "ControlSupport.h"

#include <algorithm>
#include <pf/Box.h>
#include <pf/Class.h>
#include <pf/Exception.h>
#include <pf/Font.h>
#include <pf/PS.h>

namespace pf {

namespace {

float borderWidth(BorderType type)
{
    switch (type) {
    case BorderType::None:
        return 0;
    case BorderType::Line:
        return 1;
    case BorderType::Bezel:
    case BorderType::Groove:
        return 2;
    }
    return 0;
}

Font& titleFont()
{
    static Ref<Font> font = Font::systemFont(0);
    return *font;
}

} // namespace

Class& Box::classObject()
{
    static Class& defined = []() -> Class& {
        Class& c = Class::define("Box", &View::classObject(), [] { return Ref<Object>(pf::make<Box>()); });
        detail::addNamedMethod<Box>(
            c, "setTitle:", [](Box& box, Object* value) { box.setTitle(interface::stringValue(value)); });
        detail::addNamedMethod<Box>(c, "setBorderType:", [](Box& box, Object* value) {
            box.setBorderType(static_cast<BorderType>(interface::intValue(value)));
        });
        detail::addNamedMethod<Box>(c, "setContentView:", [](Box& box, Object* value) {
            auto* view = dynamic_cast<View*>(value);
            if (value && !view)
                raise(InvalidArgumentException, "The content view of a box must be a view, not %s",
                    value->className());
            box.setContentView(view);
        });
        return c;
    }();
    return defined;
}

Ref<Box> Box::make(const Rect& frame)
{
    // Makes sure the class is defined before the first box exists.
    classObject();
    return pf::make<Box>(frame);
}

Box::Box() = default;

Box::Box(const Rect& frame)
    : View(frame)
{
}

void Box::didInit()
{
    View::didInit();
    // A content view set earlier is kept; otherwise an empty one is made.
    if (!m_contentView)
        setContentView(pf::make<View>().get());
}

void Box::setContentView(View* view)
{
    // Null asks for a fresh empty view, so the box is not left without one. The temporary lives
    // until this statement ends, by which time replacement holds its own reference.
    Ref<View> replacement{view ? view : pf::make<View>().get()};
    if (m_contentView == replacement)
        return;
    // Replacing keeps the place among the subviews; if the old view has been moved elsewhere, the
    // new one is simply added.
    if (m_contentView && m_contentView->superview() == this)
        replaceSubview(*m_contentView, *replacement);
    else
        addSubview(*replacement);
    m_contentView = replacement;
    m_contentView->setFrame(contentFrame());
}

void Box::setTitle(std::string title)
{
    m_title = std::move(title);
    layOut();
}

void Box::setBorderType(BorderType type)
{
    m_borderType = type;
    layOut();
}

void Box::setContentViewMargins(Size margins)
{
    m_margins = margins;
    layOut();
}

void Box::setFrame(const Rect& frame)
{
    View::setFrame(frame);
    layOut();
}

Rect Box::contentFrame() const
{
    Rect b = bounds();
    float border = borderWidth(m_borderType);
    // The title takes the place of the top border and is not added to it, so the larger of the two
    // counts.
    float top = m_title.empty() ? border : std::max(border, titleFont().lineHeight());
    return makeRect(b.minX() + border + m_margins.width, b.minY() + border + m_margins.height,
        std::max(0.0f, b.width() - 2 * (border + m_margins.width)),
        std::max(0.0f, b.height() - border - top - 2 * m_margins.height));
}

void Box::layOut()
{
    // Before there is a content view, a change just asks for the redraw.
    if (m_contentView)
        m_contentView->setFrame(contentFrame());
    setNeedsDisplay(true);
}

void Box::drawRect(const Rect&)
{
    Rect b = bounds();
    float lineHeight = titleFont().lineHeight();
    Rect frame = m_title.empty() ? b : makeRect(b.minX(), b.minY(), b.width(), b.height() - lineHeight / 2);
    switch (m_borderType) {
    case BorderType::None:
        break;
    case BorderType::Line:
        detail::drawBorder(frame);
        break;
    case BorderType::Bezel:
    case BorderType::Groove:
        // An etched line: dark, with a light one a point below and to the right.
        ps::setgray(1);
        frameRect(makeRect(frame.minX() + 1, frame.minY(), frame.width() - 1, frame.height() - 1), 1);
        ps::setgray(1.0f / 3);
        frameRect(makeRect(frame.minX(), frame.minY() + 1, frame.width() - 1, frame.height() - 1), 1);
        break;
    }
    if (m_title.empty())
        return;
    float width = titleFont().widthOfString(m_title);
    Rect titleRect = makeRect(b.minX() + 10, b.maxY() - lineHeight, width + 4, lineHeight);
    ps::setgray(2.0f / 3);
    // Filled after the border is drawn, so the line is broken behind the title, with 2 points to
    // spare on each side.
    ps::rectfill(titleRect);
    ps::setgray(0);
    ps::setfont(titleFont());
    // Text is placed by its baseline, which lies one ascender below the top of the title's area.
    ps::moveto(titleRect.minX() + 2, titleRect.maxY() - titleFont().ascender());
    ps::show(m_title);
}

} // namespace pf
