#pragma once

#include <pf/View.h>
#include <vector>

class ZCGraphic;

// An off-screen view that draws a list of canvas graphics, the last of the list first; the
// pictures of copied graphics are made from it.
class ZCCopyView : public pf::View {
public:
    static pf::Class& classObject();
    const pf::Class& objectClass() const override;

    // Not retained: the caller keeps the graphics while the view draws them.
    void setGraphics(const std::vector<pf::Ref<ZCGraphic>>& graphics) { m_graphics = &graphics; }
    // Frame size: the union of the graphics' rotated drawing bounds, rounded up; bounds origin: its
    // origin. An empty list changes nothing.
    void sizeToFit();
    void drawRect(const pf::Rect&) override;
    bool isFlipped() const override { return true; }

private:
    const std::vector<pf::Ref<ZCGraphic>>* m_graphics{nullptr};
};
