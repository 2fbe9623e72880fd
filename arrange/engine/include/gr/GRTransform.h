#pragma once

#include "gr/GRGeometry.h"

// Maps integer world coordinates onto a device rectangle and back. Both axes
// map low to low; there is no flip of the y axis.
class GRTransform : public GRObject {
public:
    GRTransform();
    GR_COPY_PROTOCOL(GRTransform);

    void init();

    GRRect* pWorldRect() { return &world_; }
    GRRect* pDeviceRect() { return &device_; }
    const GRRect* pWorldRect() const { return &world_; }
    const GRRect* pDeviceRect() const { return &device_; }

    // 2: one scale for both axes (the default); any other value: independent scales.
    int mappingMode(int mode) { return mode_ = mode; }
    int mappingMode() const { return mode_; }

    // Completes the transform once its rectangles and mode are set. In mode 2
    // the world rectangle takes the device rectangle's proportions, also when
    // it has no width or no height. Answers 0, or 4 when in mode 2 the device
    // rectangle has a zero extent: the transform is then left unchanged.
    int finalSetup();

    // Each answers 0 when the source extent of its direction is 0.
    long xToDevice(long x) const;
    long yToDevice(long y) const;
    long xToWorld(long x) const;
    long yToWorld(long y) const;

private:
    GRRect world_;
    GRRect device_;
    int mode_ = 2;
};
