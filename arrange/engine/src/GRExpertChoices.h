#pragma once

// The algorithm switches of a digraph's expert that the graph algorithms read.

class GRDigraph;

int expertStChoice(GRDigraph* digraph);
int expertBlockTChoice(GRDigraph* digraph);
int expertEarDecompType(GRDigraph* digraph);
int expertAboType(GRDigraph* digraph);
int expertMergeEarType(GRDigraph* digraph);
int expertStOrderType(GRDigraph* digraph);
