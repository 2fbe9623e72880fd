#pragma once

#include "gr/GRUpdateOwner.h"

// The algorithm choices of a layout run that an ordinary caller leaves
// alone. The detection switches, generatePaths and the rotation angle mark
// the digraph when they change; the algorithm variants are stored plainly.
class GRExpert : public GRUpdateOwner {
public:
    explicit GRExpert(GRDigraph* digraph);
    GR_COPY_PROTOCOL(GRExpert);
    ~GRExpert() override;
    // Copies every member directly, marking nothing.

    int highQuality() const { return settings_.highQuality; }
    int highQuality(int on) { return assignWithUpdate(settings_.highQuality, on); }
    int detectConnectedGraphs() const { return settings_.detectConnectedGraphs; }
    int detectConnectedGraphs(int on) { return assignWithUpdate(settings_.detectConnectedGraphs, on); }
    int detectDisconnectedNodes() const { return settings_.detectDisconnectedNodes; }
    int detectDisconnectedNodes(int on) { return assignWithUpdate(settings_.detectDisconnectedNodes, on); }
    int detectMultiEdges() const { return settings_.detectMultiEdges; }
    int detectMultiEdges(int on) { return assignWithUpdate(settings_.detectMultiEdges, on); }
    int detectTrees() const { return settings_.detectTrees; }
    int detectTrees(int on) { return assignWithUpdate(settings_.detectTrees, on); }
    int generatePaths() const { return settings_.generatePaths; }
    int generatePaths(int on) { return assignWithUpdate(settings_.generatePaths, on); }
    // Radians, counter-clockwise, about the centre of the bounding rectangle.
    double rotationAngle() const { return settings_.rotationAngle; }
    double rotationAngle(double angle) { return assignWithUpdate(settings_.rotationAngle, angle); }
    int stChoice() const { return settings_.stChoice; }
    int stChoice(int value) { return settings_.stChoice = value; }
    int blockTChoice() const { return settings_.blockTChoice; }
    int blockTChoice(int value) { return settings_.blockTChoice = value; }
    int earDecompType() const { return settings_.earDecompType; }
    int earDecompType(int value) { return settings_.earDecompType = value; }
    int aboType() const { return settings_.aboType; }
    int aboType(int value) { return settings_.aboType = value; }
    int mergeEarType() const { return settings_.mergeEarType; }
    int mergeEarType(int value) { return settings_.mergeEarType = value; }
    int stOrderType() const { return settings_.stOrderType; }
    int stOrderType(int value) { return settings_.stOrderType = value; }
    int saveDetectMultiEdges() const { return settings_.saveDetectMultiEdges; }
    int saveDetectMultiEdges(int value) { return settings_.saveDetectMultiEdges = value; }

private:
    // Every setting, with its default; a copy takes them whole.
    struct Settings {
        int highQuality = 1;
        int detectConnectedGraphs = 1;
        int detectDisconnectedNodes = 1;
        int detectMultiEdges = 1;
        int detectTrees = 1;
        int generatePaths = 1;
        double rotationAngle = 0.0;
        int stChoice = 4;
        int blockTChoice = 1;
        int earDecompType = 1;
        int aboType = 0;
        int mergeEarType = 1;
        int stOrderType = 0;
        int saveDetectMultiEdges = 0;
    };
    Settings settings_;
};
