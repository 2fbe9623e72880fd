#pragma once

// What the digraph's editing and topology services ask of the style views.

class GRDigraph;
class GRPathDigraph;
class GRTransform;

// Whether the digraph's current style keeps drawing lists.
bool generatesDrawingLists(GRDigraph* digraph);
// The current style view rebuilds the list of digraphs drawn inside this one.
void setDigraphDrawingOrderOf(GRDigraph* digraph);
// Maps the drawing from the transform's world rectangle onto its device
// rectangle; between rectangles of one size it only moves the drawing.
void scaleDigraphThrough(GRDigraph* digraph, GRTransform* transform);
// Every existing style view of the digraph takes over what moved in from the other.
void tellStyleViewsOfMove(GRDigraph* digraph, GRDigraph* from);
// For every style the other has a view of, the digraph's view (made on demand)
// copies that view's settings.
void copyStyleAttributes(GRDigraph* digraph, GRDigraph* from);
// For every style the owner has a view of, and for the style the new digraph
// of connected digraphs is laid out in, the new digraph's view of that style
// (made on demand) prepares itself.
void initDigraphOfConnectedDigraphs(GRDigraph* owner, GRDigraph* components);
// The current style view's own validity test.
int styleValidTopology(GRDigraph* digraph);
// The path's view places and clips the pads of its end segments.
void placePathPads(GRPathDigraph* path);

// The path and edge switches of the current style view.
enum class StyleSwitch { connectPaths, disconnectPaths, connectEdges, disconnectEdges };
void applyStyleSwitch(GRDigraph* digraph, StyleSwitch which);
