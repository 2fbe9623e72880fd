#pragma once

#include <ZeltDrawPanels/ZCICanvasInspector.h>
#include <ZeltPanels/ZITriRadio.h>
#include <string>

namespace pf {
class Cell;
} // namespace pf

// Chooses the outline shape of the inspected symbols from the shape library. Each of the twelve cells
// shows an image named after its shape (an underscore for a blank). With the default symbol of a
// creation mode inspected, the change also tells the canvas view that the default shape changed.
class ZCIShapeInspector : public ZCICanvasInspector {
public:
    static constexpr int CellCount = 12;

    PF_CLASS();

    // The shape a cell names: its image's name up to a second underscore, underscores read as blanks.
    static std::string shapeNameForCell(const pf::Cell*);

    ZITriRadio* shapeMatrix() const { return m_shapeMatrix.get(); }

    void awakeFromNib();
    pf::Object* inspectableObject(pf::Object&) override;
    void inspectObject(pf::Object&) override;
    void changeShape(pf::Object* sender);

protected:
    ZCIShapeInspector() = default;

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    pf::Ref<ZITriRadio> m_shapeMatrix;
};
