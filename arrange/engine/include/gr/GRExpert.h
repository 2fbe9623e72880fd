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

    int highQuality() const { return highQuality_; }
    int highQuality(int on) { return assignWithUpdate(highQuality_, on); }
    int detectConnectedGraphs() const { return detectConnectedGraphs_; }
    int detectConnectedGraphs(int on) { return assignWithUpdate(detectConnectedGraphs_, on); }
    int detectDisconnectedNodes() const { return detectDisconnectedNodes_; }
    int detectDisconnectedNodes(int on) { return assignWithUpdate(detectDisconnectedNodes_, on); }
    int detectMultiEdges() const { return detectMultiEdges_; }
    int detectMultiEdges(int on) { return assignWithUpdate(detectMultiEdges_, on); }
    int detectTrees() const { return detectTrees_; }
    int detectTrees(int on) { return assignWithUpdate(detectTrees_, on); }
    int generatePaths() const { return generatePaths_; }
    int generatePaths(int on) { return assignWithUpdate(generatePaths_, on); }
    // Radians, counter-clockwise, about the centre of the bounding rectangle.
    double rotationAngle() const { return rotationAngle_; }
    double rotationAngle(double angle) { return assignWithUpdate(rotationAngle_, angle); }
    int stChoice() const { return stChoice_; }
    int stChoice(int value) { return stChoice_ = value; }
    int blockTChoice() const { return blockTChoice_; }
    int blockTChoice(int value) { return blockTChoice_ = value; }
    int earDecompType() const { return earDecompType_; }
    int earDecompType(int value) { return earDecompType_ = value; }
    int aboType() const { return aboType_; }
    int aboType(int value) { return aboType_ = value; }
    int mergeEarType() const { return mergeEarType_; }
    int mergeEarType(int value) { return mergeEarType_ = value; }
    int stOrderType() const { return stOrderType_; }
    int stOrderType(int value) { return stOrderType_ = value; }
    int saveDetectMultiEdges() const { return saveDetectMultiEdges_; }
    int saveDetectMultiEdges(int value) { return saveDetectMultiEdges_ = value; }

private:
    int highQuality_ = 1;
    int detectConnectedGraphs_ = 1;
    int detectDisconnectedNodes_ = 1;
    int detectMultiEdges_ = 1;
    int detectTrees_ = 1;
    int generatePaths_ = 1;
    double rotationAngle_ = 0.0;
    int stChoice_ = 4;
    int blockTChoice_ = 1;
    int earDecompType_ = 1;
    int aboType_ = 0;
    int mergeEarType_ = 1;
    int stOrderType_ = 0;
    int saveDetectMultiEdges_ = 0;
};
