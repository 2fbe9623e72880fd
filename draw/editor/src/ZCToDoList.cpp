/*
 * Maps a mouse hit to the selector that handles it: the canvas list goes by mode, hit row and
 * column, the palette list by hit row alone. The canvas list keeps arrow mode as its own table of
 * ready selectors, because one cell of it can change at run time; a switch settles the other
 * modes. An empty result means that no action applies.
 */
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCToDoList.h>
#include <pf/Class.h>
#include <string_view>

namespace {

// The arrow-mode table, by hit row (ZCHitRow: nothing, knob, reserved, selected body, unselected body,
// unselected connectable, selected connectable, locked, marker); each name stands for "toDo_<name>:".
constexpr std::string_view ArrowMode[ZCCanvasToDo::Rows][ZCCanvasToDo::Columns] = {
    {"NewSelect", "NewSelectEnclosed", "AddSelect", "AddSelectEnclosed", "NewSelect", "AddSelectEnclosed",
        "AddSelect", "AddSelectEnclosed"},
    {"NewResize", "NewResizeConstrained", "NewResize", "NewResizeConstrained", "NewResize",
        "NewResizeConstrained", "NewResize", "NewResizeConstrained"},
    {"NewSelect", "EditText", "AddSelect", "AddSelectEnclosed", "NewSelect", "NewSelectEnclosed", "AddSelect",
        "AddSelectEnclosed"},
    {"MoveSelection", "MoveSelection", "MoveSelection", "MoveSelection", "MoveSelection", "MoveSelection",
        "MoveSelection", "MoveSelection"},
    {"NewSelectMove", "NewSelectMove", "AddSelectMove", "AddSelectMove", "NewSelectMove", "NewSelectMove",
        "AddSelectMove", "AddSelectMove"},
    {"NewSelectMove", "Connect", "AddSelectMove", "AddSelectMove", "NewSelectMove", "NewSelectMove",
        "AddSelectMove", "AddSelectMove"},
    {"MoveSelection", "Connect", "MoveSelection", "MoveSelection", "MoveSelection", "MoveSelection",
        "MoveSelection", "MoveSelection"},
    {"NewSelect", "NewSelectEnclosed", "AddSelect", "AddSelectEnclosed", "NewSelect", "NewSelectEnclosed",
        "AddSelect", "AddSelectEnclosed"},
    {"HitMarker", "HitMarker", "HitMarker", "HitMarker", "MoveSelection", "MoveSelection", "MoveSelection",
        "MoveSelection"},
};

pf::Selector toDo(std::string_view name)
{
    return pf::Selector("toDo_" + std::string(name) + ":");
}

bool inTable(int row, int column)
{
    return row >= 0 && row < ZCCanvasToDo::Rows && column >= 0 && column < ZCCanvasToDo::Columns;
}

} // namespace

PF_DEFINE_CLASS(ZCToDoList, ZGObject);

ZCToDoList& ZCToDoList::document()
{
    static pf::Ref<ZCCanvasToDo> shared = pf::make<ZCCanvasToDo>();
    return *shared;
}

ZCToDoList& ZCToDoList::palette()
{
    static pf::Ref<ZCPaletteToDo> shared = pf::make<ZCPaletteToDo>();
    return *shared;
}

std::optional<pf::Selector> ZCToDoList::toDo(int, int, int) const
{
    return std::nullopt;
}

ZCCanvasToDo::ZCCanvasToDo()
{
    initArrowMode();
}

PF_DEFINE_CLASS(ZCCanvasToDo, ZCToDoList);

void ZCCanvasToDo::initArrowMode()
{
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column)
            m_arrowMode[row][column] = ::toDo(ArrowMode[row][column]);
}

void ZCCanvasToDo::setOldDiagramMode(bool flag)
{
    m_arrowMode[ZCHitRow::UnselectedConnectableBody][0] = ::toDo(flag ? "Connect" : "NewSelectMove");
}

std::optional<pf::Selector> ZCCanvasToDo::toDo(int mode, int row, int column) const
{
    // The check comes before the switch, so even Create and Zoom, which ignore row and column,
    // give nothing for a hit outside the table.
    if (!inTable(row, column))
        return std::nullopt;
    switch (mode) {
    case ZCMode::Arrow:
        return m_arrowMode[row][column];
    case ZCMode::Connect:
        return row == ZCHitRow::Marker ? std::nullopt : std::optional(::toDo("Connect"));
    case ZCMode::Text:
        // The reserved and marker rows fall to EditText together with the unlocked bodies.
        return ::toDo(row == ZCHitRow::Nothing || row == ZCHitRow::Knob || row == ZCHitRow::LockedBody
                ? "CreateNewSymbol"
                : "EditText");
    case ZCMode::Create:
        return ::toDo("Create");
    case ZCMode::Zoom:
        return pf::Selector("dragZoomBox:");
    case ZCMode::Vertex:
        return ::toDo("vertexMode");
    default:
        return std::nullopt;
    }
}

PF_DEFINE_CLASS(ZCPaletteToDo, ZCToDoList);

std::optional<pf::Selector> ZCPaletteToDo::toDo(int, int row, int) const
{
    // There is no range check: a row other than these two, even one outside the canvas table,
    // gives the move. Selectors are case-sensitive, so the small p in one name and the capital P
    // in the other matter.
    return pf::Selector(row == ZCHitRow::Nothing || row == ZCHitRow::LockedBody ? "toDo_paletteNoMove:"
                                                                                : "toDo_PaletteMove:");
}
