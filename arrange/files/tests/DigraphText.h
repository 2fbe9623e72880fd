/*
 * Renders digraphs as plain text so that tests can compare whole drawings with one string
 * comparison. describe and nodesAndEdgesOf share the node and edge writers; the second leaves out
 * the style line, for comparisons in which the layout styles may differ. An edge with a child path
 * digraph is followed by that path, written by the same functions through recursion. sortedLines
 * then removes differences of order, and addNamedNode builds the input.
 */
#pragma once

#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// A digraph as comparable text: each node with its name, rectangle, original
// size and visibility, each edge with its name and ends, and each bend path.
inline std::string nameOf(GRView* view)
{
    // A name that was never set has a null string, which must not reach std::string; it shows as a
    // fixed mark instead.
    const char* name = view->pNameText()->pString();
    return name ? name : "<none>";
}

inline void describeNodes(std::ostringstream& out, GRBDigraph* digraph)
{
    for (GRDListOb* cell = digraph->pNodeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* node = static_cast<GRNode*>(cell->pObject());
        const GRRect* r = node->pRect();
        out << "node " << nameOf(node) << " " << r->x() << "," << r->y() << " " << r->width() << "x"
            << r->height() << (node->isVisible() ? "" : " hidden");
        // The original size is written only when it exists, so its absence shows in a comparison
        // too.
        if (node->originalRectExists())
            out << " original " << node->originalWidth() << "x" << node->originalHeight();
        out << "\n";
    }
}

inline void describeEdges(std::ostringstream& out, GRBDigraph* digraph, const std::string& indent)
{
    for (GRDListOb* cell = digraph->pEdgeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* edge = static_cast<GREdge*>(cell->pObject());
        out << indent << "edge " << nameOf(edge) << " " << nameOf(edge->pFromNode()) << "->"
            << nameOf(edge->pToNode()) << "\n";
        // The path is itself a digraph, so its bend nodes and segments go through the same two
        // writers; only the edge lines and braces carry the indent.
        if (GRPathDigraph* path = edge->pChildPathDigraph()) {
            std::ostringstream inner;
            describeNodes(inner, path);
            describeEdges(inner, path, indent + "  ");
            out << indent << "path {\n" << inner.str() << indent << "}\n";
        }
    }
}

inline std::string describe(GRDigraph* digraph)
{
    std::ostringstream out;
    out << "style " << digraph->layoutStyle() << " last " << digraph->lastLayoutStyle() << "\n";
    describeNodes(out, digraph);
    describeEdges(out, digraph, "");
    return out.str();
}

// The nodes and edges alone.
inline std::string nodesAndEdgesOf(GRDigraph* digraph)
{
    std::ostringstream out;
    describeNodes(out, digraph);
    describeEdges(out, digraph, "");
    return out.str();
}

inline GRNode* addNamedNode(
    GRDigraph* digraph, const char* name, long x, long y, long width = 40, long height = 40)
{
    GRNode* node = digraph->addNode();
    if (name)
        node->pNameText()->pString(name);
    node->moveTo(x, y);
    node->resize(width, height);
    return node;
}

// The lines of the description in order, since reading puts a path's
// segments in chain order; an original size equal to the size is not written.
inline std::string sortedLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::vector<std::string> word{std::istream_iterator<std::string>(words), {}};
        // In "node a 1,2 40x40 original 40x40" word 3 is the size and the last word the original
        // size; as they agree, the line is cut before " original". The word "hidden" would come
        // after word 3 and so does not shift it. Names must be single words for this count to
        // hold.
        if (word.size() >= 6 && word[word.size() - 2] == "original" && word.back() == word[3])
            line = line.substr(0, line.rfind(" original"));
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    std::string sorted;
    for (const std::string& line : lines)
        sorted += line + "\n";
    return sorted;
}
