#include "GtkSupport.h"

#include <algorithm>
#include <cmath>
#include <gtk/gtk.h>
#include <memory>
#include <pf/Application.h>
#include <pf/ScrollView.h>
#include <pf/Weak.h>
#include <pf/Window.h>
#include <vector>

namespace pf::gtk::detail {

namespace {

// Points scrolled by one notch of a wheel.
constexpr double WheelStep = 40;

// GTK scroll bars over pf's scroll views: each scroll view that asks for scrollers gets GTK's, laid
// over the edges of its frame in the window's drawing area. A scroll bar's value is how far the top
// (or the left) of the visible part is from the top (or the left) of the document view.
struct ScrollBar {
    Weak<ScrollView> scrollView;
    GtkOrientation orientation;
    GtkWidget* widget;
    // Held: the bar may go before the layer.
    GtkAdjustment* adjustment;
    // Across the bar, as the theme draws it.
    int thickness;
};

struct Scrolling {
    int windowNumber;
    GtkWidget* overlay;
    GtkWidget* area;
    std::vector<std::unique_ptr<ScrollBar>> bars;
    // Set while the bars follow the views, whose changes then are none of the person's.
    bool following{false};
    // Where the pointer is over the area, from its top left: scroll events do not tell.
    double pointerX{0};
    double pointerY{0};
};

Window* windowOf(const Scrolling& scrolling)
{
    return Application::shared().windowWithNumber(scrolling.windowNumber);
}

void collectScrollViews(View& view, std::vector<ScrollView*>& found)
{
    if (auto* scrollView = dynamic_cast<ScrollView*>(&view))
        found.push_back(scrollView);
    for (const auto& subview : view.subviews())
        collectScrollViews(*subview, found);
}

// The visible part's distance from the document's top (or left) edge, and the lengths along the axis.
struct Span {
    double value, page, length;
};

Span spanOf(ScrollView& scrollView, GtkOrientation orientation)
{
    ClipView& clip = *scrollView.contentView();
    Rect document = clip.documentRect();
    Rect visible = clip.bounds();
    if (orientation == GTK_ORIENTATION_HORIZONTAL)
        return {visible.minX() - document.minX(), visible.width(), document.width()};
    double fromTop = clip.isFlipped() ? visible.minY() - document.minY() : document.maxY() - visible.maxY();
    return {fromTop, visible.height(), document.height()};
}

void scrollTo(ScrollView& scrollView, GtkOrientation orientation, double value)
{
    ClipView& clip = *scrollView.contentView();
    Rect document = clip.documentRect();
    Point origin = clip.bounds().origin;
    auto offset = static_cast<float>(value);
    if (orientation == GTK_ORIENTATION_HORIZONTAL)
        origin.x = document.minX() + offset;
    else if (clip.isFlipped())
        origin.y = document.minY() + offset;
    else
        origin.y = document.maxY() - offset - clip.bounds().height();
    clip.scrollToPoint(origin);
}

// What scrolling changed shows at once: GTK's handlers run while the application waits for events.
void showScrolled(ScrollView& scrollView)
{
    if (Window* window = scrollView.window()) {
        Ref<Window> keep{*window};
        window->displayIfNeeded();
        window->flushWindowIfNeeded();
    }
}

void onValueChanged(GtkAdjustment* adjustment, gpointer data)
{
    auto& bar = *static_cast<ScrollBar*>(data);
    auto* scrolling = static_cast<Scrolling*>(g_object_get_data(G_OBJECT(bar.widget), "pf-scrolling"));
    Ref<ScrollView> scrollView{bar.scrollView.get()};
    if (!scrollView || !scrolling || scrolling->following)
        return;
    scrollTo(*scrollView, bar.orientation, gtk_adjustment_get_value(adjustment));
    showScrolled(*scrollView);
}

// The bar's thickness as the theme draws it, before it is placed.
int thicknessOf(GtkWidget* widget, GtkOrientation orientation)
{
    int minimum = 0;
    int natural = 0;
    gtk_widget_measure(widget,
        orientation == GTK_ORIENTATION_VERTICAL ? GTK_ORIENTATION_HORIZONTAL : GTK_ORIENTATION_VERTICAL, -1,
        &minimum, &natural, nullptr, nullptr);
    return std::max(natural, 1);
}

ScrollBar& barFor(Scrolling& scrolling, ScrollView& scrollView, GtkOrientation orientation)
{
    for (auto& bar : scrolling.bars) {
        if (bar->scrollView.get() == &scrollView && bar->orientation == orientation)
            return *bar;
    }
    auto made = std::make_unique<ScrollBar>();
    made->scrollView = &scrollView;
    made->orientation = orientation;
    made->adjustment = GTK_ADJUSTMENT(g_object_ref_sink(gtk_adjustment_new(0, 0, 1, 1, 1, 1)));
    made->widget = gtk_scrollbar_new(orientation, made->adjustment);
    made->thickness = thicknessOf(made->widget, orientation);
    g_object_set_data(G_OBJECT(made->widget), "pf-scrolling", &scrolling);
    gtk_widget_set_halign(made->widget, GTK_ALIGN_START);
    gtk_widget_set_valign(made->widget, GTK_ALIGN_START);
    g_signal_connect(made->adjustment, "value-changed", G_CALLBACK(onValueChanged), made.get());
    gtk_overlay_add_overlay(GTK_OVERLAY(scrolling.overlay), made->widget);
    scrolling.bars.push_back(std::move(made));
    return *scrolling.bars.back();
}

void forget(ScrollBar& bar)
{
    g_signal_handlers_disconnect_by_data(bar.adjustment, &bar);
    g_object_unref(bar.adjustment);
}

// Lays the bar along the right (or bottom) edge of the scroll view's frame, in the drawing area's
// coordinates (from its top left), and sets its span.
void follow(Scrolling& scrolling, ScrollBar& bar, ScrollView& scrollView, bool both, float areaHeight)
{
    Rect frame = scrollView.convertRectToView(scrollView.bounds(), nullptr);
    int left = static_cast<int>(std::lround(frame.minX()));
    int top = static_cast<int>(std::lround(areaHeight - frame.maxY()));
    int width = static_cast<int>(std::lround(frame.width()));
    int height = static_cast<int>(std::lround(frame.height()));
    int thickness = bar.thickness;
    if (bar.orientation == GTK_ORIENTATION_VERTICAL) {
        gtk_widget_set_margin_start(bar.widget, std::max(0, left + width - thickness));
        gtk_widget_set_margin_top(bar.widget, std::max(0, top));
        gtk_widget_set_size_request(bar.widget, thickness, std::max(1, height - (both ? thickness : 0)));
    } else {
        gtk_widget_set_margin_start(bar.widget, std::max(0, left));
        gtk_widget_set_margin_top(bar.widget, std::max(0, top + height - thickness));
        gtk_widget_set_size_request(bar.widget, std::max(1, width - (both ? thickness : 0)), thickness);
    }
    Span span = spanOf(scrollView, bar.orientation);
    scrolling.following = true;
    gtk_adjustment_configure(bar.adjustment,
        std::clamp(span.value, 0.0, std::max(0.0, span.length - span.page)), 0,
        std::max(span.length, span.page), WheelStep, std::max(span.page - WheelStep, WheelStep), span.page);
    scrolling.following = false;
    gtk_widget_set_visible(bar.widget, span.length > span.page);
}

// The scroll view under the pointer, by the area's coordinates from its top left.
ScrollView* scrollViewAt(Scrolling& scrolling, double x, double y)
{
    Window* window = windowOf(scrolling);
    View* content = window ? window->contentView() : nullptr;
    if (!content)
        return nullptr;
    Point base{static_cast<float>(x), window->frame().size.height - static_cast<float>(y)};
    View* hit = content->hitTest(base);
    for (View* view = hit; view; view = view->superview()) {
        if (auto* scrollView = dynamic_cast<ScrollView*>(view))
            return scrollView;
    }
    return nullptr;
}

gboolean onScroll(GtkEventControllerScroll* controller, double dx, double dy, gpointer data)
{
    auto& scrolling = *static_cast<Scrolling*>(data);
    Ref<ScrollView> scrollView{scrollViewAt(scrolling, scrolling.pointerX, scrolling.pointerY)};
    if (!scrollView)
        return false;
    // A wheel's notches or the touchpad's own distances; Shift turns a wheel sideways.
    if (gtk_event_controller_scroll_get_unit(controller) == GDK_SCROLL_UNIT_WHEEL) {
        dx *= WheelStep;
        dy *= WheelStep;
    }
    GdkModifierType state = gtk_event_controller_get_current_event_state(GTK_EVENT_CONTROLLER(controller));
    if ((state & GDK_SHIFT_MASK) && dx == 0)
        std::swap(dx, dy);
    for (auto [orientation, delta] :
        {std::pair{GTK_ORIENTATION_HORIZONTAL, dx}, std::pair{GTK_ORIENTATION_VERTICAL, dy}}) {
        if (delta != 0)
            scrollTo(*scrollView, orientation, spanOf(*scrollView, orientation).value + delta);
    }
    showScrolled(*scrollView);
    return true;
}

} // namespace

GtkWidget* scrollingLayer(GtkWidget* area, int windowNumber)
{
    GtkWidget* overlay = gtk_overlay_new();
    gtk_overlay_set_child(GTK_OVERLAY(overlay), area);
    auto* scrolling = new Scrolling{windowNumber, overlay, area, {}};
    g_object_set_data_full(G_OBJECT(overlay), "pf-scrolling", scrolling, [](gpointer data) {
        auto* scrolling = static_cast<Scrolling*>(data);
        for (auto& bar : scrolling->bars)
            forget(*bar);
        delete scrolling;
    });
    GtkEventController* motion = gtk_event_controller_motion_new();
    auto moved = +[](GtkEventControllerMotion*, double x, double y, gpointer data) {
        auto* scrolling = static_cast<Scrolling*>(data);
        scrolling->pointerX = x;
        scrolling->pointerY = y;
    };
    g_signal_connect(motion, "enter", G_CALLBACK(moved), scrolling);
    g_signal_connect(motion, "motion", G_CALLBACK(moved), scrolling);
    gtk_widget_add_controller(area, motion);
    GtkEventController* wheel = gtk_event_controller_scroll_new(GTK_EVENT_CONTROLLER_SCROLL_BOTH_AXES);
    g_signal_connect(wheel, "scroll", G_CALLBACK(onScroll), scrolling);
    gtk_widget_add_controller(area, wheel);
    return overlay;
}

void followScrollViews(GtkWidget* layer, Window& window)
{
    auto* scrolling = static_cast<Scrolling*>(g_object_get_data(G_OBJECT(layer), "pf-scrolling"));
    if (!scrolling)
        return;
    std::vector<ScrollView*> scrollViews;
    if (View* content = window.contentView())
        collectScrollViews(*content, scrollViews);
    std::vector<ScrollBar*> kept;
    for (ScrollView* scrollView : scrollViews) {
        bool vertical = scrollView->hasVerticalScroller();
        bool horizontal = scrollView->hasHorizontalScroller();
        Span across = spanOf(*scrollView, GTK_ORIENTATION_HORIZONTAL);
        Span down = spanOf(*scrollView, GTK_ORIENTATION_VERTICAL);
        bool both = vertical && horizontal && across.length > across.page && down.length > down.page;
        float height = window.frame().size.height;
        if (vertical) {
            ScrollBar& bar = barFor(*scrolling, *scrollView, GTK_ORIENTATION_VERTICAL);
            follow(*scrolling, bar, *scrollView, both, height);
            kept.push_back(&bar);
        }
        if (horizontal) {
            ScrollBar& bar = barFor(*scrolling, *scrollView, GTK_ORIENTATION_HORIZONTAL);
            follow(*scrolling, bar, *scrollView, both, height);
            kept.push_back(&bar);
        }
    }
    std::erase_if(scrolling->bars, [&](const std::unique_ptr<ScrollBar>& bar) {
        if (std::find(kept.begin(), kept.end(), bar.get()) != kept.end())
            return false;
        gtk_overlay_remove_overlay(GTK_OVERLAY(scrolling->overlay), bar->widget);
        forget(*bar);
        return true;
    });
}

} // namespace pf::gtk::detail
