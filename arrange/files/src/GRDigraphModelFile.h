#pragma once

// What nesting asks of a digraph's model file.

class GRDigraph;

// Whether the digraph's model file was read with node coordinates.
bool modelFileHasCoordinates(GRDigraph* digraph);
