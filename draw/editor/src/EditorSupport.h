#pragma once

#include <ZeltDraw/ZCLabeledLineGraphic.h>
#include <ZeltDraw/ZCTextGraphic.h>
#include <pf/Bundle.h>
#include <pf/Cursor.h>
#include <pf/Image.h>
#include <pf/Ref.h>
#include <pf/Window.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using pf::localized;

// The text a graphic carries: a text graphic's, a labelled line's label; null for the rest.
inline ZCTextThing* ZCGraphicText(ZCGraphic& g)
{
    if (auto* t = dynamic_cast<ZCTextGraphic*>(&g))
        return &t->text();
    if (auto* l = dynamic_cast<ZCLabeledLineGraphic*>(&g))
        return l->text();
    return nullptr;
}

// The graphic drawn into an image of its extended size at the scale, its extended bounds at the
// origin, into `reuse` when given; the graphic keeps its bounds. The palette's drag pictures.
pf::Ref<pf::Image> ZCGraphicPicture(ZCGraphic& g, float scale, pf::Image* reuse);

// The brackets the gestures open, each closed when its scope is left, however it is left.

// Runs the action when the scope is left, unless dismissed.
template <class F> class ZCScopeExit {
public:
    explicit ZCScopeExit(F action)
        : m_action(std::move(action))
    {
    }
    ~ZCScopeExit()
    {
        if (m_armed)
            m_action();
    }
    ZCScopeExit(const ZCScopeExit&) = delete;
    ZCScopeExit& operator=(const ZCScopeExit&) = delete;
    void dismiss() { m_armed = false; }
    // Runs it now, once.
    void run()
    {
        if (std::exchange(m_armed, false))
            m_action();
    }

private:
    F m_action;
    bool m_armed{true};
};

// Keeps the window from flushing until the scope ends.
class ZCFlushDisabled {
public:
    explicit ZCFlushDisabled(pf::Window* window)
        : m_window(window)
    {
        if (window)
            window->disableFlushWindow();
    }
    ~ZCFlushDisabled()
    {
        if (m_window)
            m_window->enableFlushWindow();
    }
    ZCFlushDisabled(const ZCFlushDisabled&) = delete;
    ZCFlushDisabled& operator=(const ZCFlushDisabled&) = delete;

private:
    pf::Ref<pf::Window> m_window;
};

// The cursor shown for the scope.
class ZCCursorPushed {
public:
    explicit ZCCursorPushed(pf::Cursor& cursor) { cursor.push(); }
    ~ZCCursorPushed() { pf::Cursor::pop(); }
    ZCCursorPushed(const ZCCursorPushed&) = delete;
    ZCCursorPushed& operator=(const ZCCursorPushed&) = delete;
};
