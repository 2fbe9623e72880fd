#pragma once

#include "gr/GRObject.h"

#include <array>
#include <cstddef>

class GRStyleView;

// The one shared view of a core object (digraph, node, edge or path digraph):
// a slot per layout style (0 hierarchical, 1 circular, 2 symmetric,
// 3 orthogonal), each holding that style's view once made. It owns them.
class GRSharedView : public GRObject {
public:
    static constexpr int styleCount = 4;

    explicit GRSharedView(GRObject* subject);
    // A copy has no subject and no style views before the member copy.
    // For every style the other has a view of, this one's view (made if
    // needed) copies it; the subject is not copied.
    GR_COPY_PROTOCOL(GRSharedView);
    ~GRSharedView() override;

    // A new style view of the style for the subject; the base makes none.
    virtual GRStyleView* newStyleView(int style);

    GRObject* pSubject() const { return subject_; }
    // The slot's content, never making a view; null outside 0 to 3.
    GRStyleView* pQueryStyleView(int style) const
    {
        return isStyle(style) ? styleViews_[std::size_t(style)] : nullptr;
    }
    // The slot's content, made through newStyleView when empty; null for a
    // style outside 0 to 3, which never indexes the slots. Every layout step
    // reaches its views this way, so the common case stays inline.
    GRStyleView* pStyleView(int style)
    {
        GRStyleView* view = pQueryStyleView(style);
        return view || !isStyle(style) ? view : makeStyleView(style);
    }

private:
    static bool isStyle(int style) { return style >= 0 && style < styleCount; }
    GRStyleView* makeStyleView(int style);

    std::array<GRStyleView*, styleCount> styleViews_{};
    GRObject* subject_ = nullptr;
};

// The shared view of a digraph or path digraph as a plain graph.
class GRSharedBDigraph : public GRSharedView {
public:
    explicit GRSharedBDigraph(GRObject* subject);
    GR_COPY_PROTOCOL(GRSharedBDigraph);
    ~GRSharedBDigraph() override;
};
