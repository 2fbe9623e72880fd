/*
 * Offers a matrix of shape pictures and gives the selected symbols the shape of the chosen cell.
 * The link between a cell and a shape is the name of the cell's image, so filling the matrix,
 * showing the current shape and applying a new one all rest on the same naming rule. A change that
 * includes the canvas's default symbol uses a special kind of edit.
 */
#include "GraphicInspectorSupport.h"

#include <ZeltDrawPanels/ZCIShapeInspector.h>

using namespace inspectors;

pf::Class& ZCIShapeInspector::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZCIShapeInspector", &ZCICanvasInspector::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZCIShapeInspector>()); });
        c.addOutlet("shapeMatrix", &ZCIShapeInspector::m_shapeMatrix);
        c.addMethod("awakeFromNib", &ZCIShapeInspector::awakeFromNib);
        c.addMethod("changeShape:", &ZCIShapeInspector::changeShape);
        return c;
    }();
    return defined;
}

// Turns an image name into a shape name: the first underscore becomes a space and everything from
// the second on is dropped, so "A_B_C" gives "A B". A name without underscores is returned as it
// is, and a cell without an image gives an empty string.
std::string ZCIShapeInspector::shapeNameForCell(const pf::Cell* cell)
{
    pf::Image* image = cell ? cell->image() : nullptr;
    if (!image)
        return {};
    std::string name = image->name();
    std::size_t first = name.find('_');
    if (first != std::string::npos) {
        std::size_t second = name.find('_', first + 1);
        if (second != std::string::npos)
            name.resize(second);
        name[first] = ' ';
    }
    return name;
}

void ZCIShapeInspector::awakeFromNib()
{
    ZIViewOwner::awakeFromNib();
    addTriControl(m_shapeMatrix.get());
    if (!m_shapeMatrix)
        return;
    // Cells without a picture of their own show the library's shapes in order.
    SHShapeManager& manager = SHShapeManager::instance();
    manager.instantiateAllKnownShapes();
    std::vector<SHShape*> shapes = manager.shapeList();
    // At least one column is assumed, because the index is divided by this number below. With 4
    // columns, index 6 is row 1, column 2.
    int columns = std::max(1, m_shapeMatrix->numberOfColumns());
    for (int i = 0; i < CellCount && i < static_cast<int>(shapes.size()); ++i) {
        pf::Cell* cell = m_shapeMatrix->cellAtRow(i / columns, i % columns);
        // A cell that is passed over still uses up its index, so later shapes keep their places.
        if (!cell || cell->image())
            continue;
        std::string name = shapes[i]->shapeName();
        // The reverse of shapeNameForCell for names of one or two words, which lets a cell filled
        // here be matched to its shape again.
        std::replace(name.begin(), name.end(), ' ', '_');
        pf::Ref<pf::Image> image = pf::Image::named(name);
        if (!image) {
            image = pf::make<pf::Image>(pf::Size{24, 24});
            // Drawn as the flipped canvas draws the shape, so the picture stands as the shape does.
            image->setFlipped(true);
            shapes[i]->drawIcon(*image);
            image->setName(name);
        }
        cell->setImage(image.get());
    }
}

pf::Object* ZCIShapeInspector::inspectableObject(pf::Object& object)
{
    return dynamic_cast<ZCTextGraphic*>(&object) && !dynamic_cast<ZCLineGraphic*>(&object)
            && !dynamic_cast<ZCVertex*>(&object)
        ? &object
        : nullptr;
}

// Text graphics that are not symbols pass inspectableObject but have no shape to show, so they
// leave the matrix as it is.
void ZCIShapeInspector::inspectObject(pf::Object& object)
{
    auto* symbol = dynamic_cast<ZCSymbolGraphic*>(&object);
    if (!symbol || symbol->isLocked() || !m_shapeMatrix)
        return;
    m_shapeMatrix->setEnabled(true);
    int columns = std::max(1, m_shapeMatrix->numberOfColumns());
    for (int i = 0; i < CellCount; ++i) {
        int row = i / columns, column = i % columns;
        if (shapeNameForCell(m_shapeMatrix->cellAtRow(row, column)) == symbol->shape().shapeName())
            m_shapeMatrix->selectCellAtRow(row, column);
    }
}

void ZCIShapeInspector::changeShape(pf::Object* sender)
{
    auto* matrix = dynamic_cast<pf::Matrix*>(sender);
    ZCCanvasView* view = canvasView();
    if (!matrix || !matrix->selectedCell() || !canChange())
        return;
    std::string name = shapeNameForCell(matrix->selectedCell());
    // The manager answers its rectangle for a name it does not know: such a cell changes nothing.
    SHShape& shape = SHShapeManager::instance().findShapeNamed(name);
    if (name.empty() || shape.shapeName() != name)
        return;
    focusCanvasView();
    std::vector<pf::Ref<ZCGraphic>> graphics = inspectedGraphics(false);
    ZCGraphic* defaultSymbol = view ? &view->canvasViewData().defaultSymbol() : nullptr;
    // The test for a view comes first, and the edit below relies on it when it dereferences the
    // view.
    bool editsDefault = view
        && std::any_of(graphics.begin(), graphics.end(),
            [&](const pf::Ref<ZCGraphic>& g) { return g.get() == defaultSymbol; });
    // An edit of the default shape, started without a view, also tells the view on undo and redo.
    ZCGraphicEdit edit = editsDefault
        ? ZCGraphicEdit(
            nullptr, *ZCDefaultShapeMultipleChange::graphicMultipleChangeWithGraphics(graphics, *view))
        : ZCGraphicEdit(view, graphics);
    for (const pf::Ref<ZCGraphic>& g : graphics) {
        // Graphics without a shape are skipped, although the edit was started with the full list.
        auto* symbol = dynamic_cast<ZCSymbolGraphic*>(g.get());
        if (!symbol)
            continue;
        edit.record(*symbol, [&] {
            symbol->setShape(shape);
            symbol->invalidateExtendedBounds();
        });
    }
    // The edit is closed before the delegate hears of the change.
    edit.end();
    if (view)
        view->notifyDelegateDefaultShapeDidChange();
}
