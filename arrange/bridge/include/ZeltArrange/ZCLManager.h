#pragma once

#include <pf/Geometry.h>
#include <pf/Ref.h>
#include <pf/Set.h>
#include <unordered_map>
#include <vector>

class GRDigraph;
class GRNode;
class ZCCanvas;
class ZCGraphic;
class ZCVertex;

// An integer rectangle by its centre.
struct ZCLRect {
    int centerX{0};
    int centerY{0};
    int width{0};
    int height{0};
    bool operator==(const ZCLRect&) const = default;
};

// Lays out chosen graphics of a canvas for one clean-up: sorts them into nodes and edges, builds a
// temporary engine digraph of them, runs one style on it, moves the graphics to the result and grows
// the canvas when the result no longer fits. Graphics are seen only through the layout protocol.
//
// The engine keeps its own fields apart from the user field of its nodes and edges; the manager
// keeps each element's graphic there. The sets enumerate in the order graphics joined them, so the
// same canvas is always laid out the same way.
class ZCLManager {
public:
    // Engine style numbers.
    enum Style : int { Hierarchical = 0, Circular = 1, Symmetric = 2, Orthogonal = 3 };

    ZCLManager(ZCCanvas* canvas, const pf::Rect& bounds, bool resizableCanvas);
    ZCLManager(const ZCLManager&) = delete;
    ZCLManager& operator=(const ZCLManager&) = delete;
    ~ZCLManager();

    static ZCLRect nsRectToZCLRect(const pf::Rect&);

    void setCanvas(ZCCanvas* canvas, bool resizable);
    void setGraphBounds(ZCLRect bounds) { m_graphBounds = bounds; }
    void setLayoutStyle(int style) { m_layoutStyle = style; }
    void setHorizontal(bool horizontal) { m_horizontal = horizontal; }
    ZCCanvas* canvas() const { return m_canvas; }
    ZCLRect graphBounds() const { return m_graphBounds; }
    int layoutStyle() const { return m_layoutStyle; }
    bool isHorizontal() const { return m_horizontal; }
    bool isResizable() const { return m_resizable; }

    using Graphics = std::vector<pf::Ref<ZCGraphic>>;

    // One style each; the graphics are those last sorted, not the argument.
    void layoutHierarchical(const Graphics&, bool horizontal);
    void layoutCircular(const Graphics&);
    void layoutSymmetric(const Graphics&);
    void layoutOrthoganal(const Graphics&);

    // Sorts the graphics afresh and answers the nodes followed by the edges.
    Graphics expandedNodelistForGraphics(const Graphics&);
    // A line joins the edges, and a node brings in the lines attached to it; every line touching a
    // node brings in its bends as nodes; a line touching no node is dropped, as is a line of fewer
    // than two corners. Nothing moves.
    void filterGraphics(const Graphics&);
    const pf::Set& nodes() const { return *m_nodes; }
    const pf::Set& edges() const { return *m_edges; }

    // The engine pass. The bends start from the origin, so that a clean-up does not depend on where
    // they were; they are moved here, inside whatever change the caller has opened.
    void layoutGraphics(const Graphics&);
    void createNodes(GRDigraph&);
    void createEdges(GRDigraph&);
    void layout(GRDigraph&);
    void updateGraphics(GRDigraph&);
    // The first node made for the graphic in the digraph; null when none.
    GRNode* nodeForGraphic(const ZCGraphic*, GRDigraph&) const;

private:
    pf::Ref<pf::MutableSet> m_nodes;
    pf::Ref<pf::MutableSet> m_edges;
    ZCCanvas* m_canvas{nullptr};
    ZCLRect m_graphBounds;
    int m_layoutStyle{Hierarchical};
    bool m_horizontal{false};
    bool m_resizable{false};
    // The bends that start from the origin.
    std::vector<pf::Ref<ZCVertex>> m_bends;
    // The node of each graphic, for the digraph its nodes were made in.
    std::unordered_map<const ZCGraphic*, GRNode*> m_nodeOf;
    const GRDigraph* m_indexed{nullptr};
};
