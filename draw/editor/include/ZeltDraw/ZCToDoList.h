#pragma once

#include <ZeltBase/ZGObject.h>
#include <array>
#include <optional>
#include <pf/Selector.h>

// What a press does, as data: the action (a named method of the canvas view, taking the event) for
// a graphics mode, a hit row (0 to 8) and a modifier column (0 to 7: alternate 1, shift 2, command
// 4). One shared table serves documents and one palettes; a table of its own class can replace
// either behaviour.
class ZCToDoList : public ZGObject {
public:
    PF_CLASS();

    static ZCToDoList& document();
    static ZCToDoList& palette();

    // Nothing here.
    virtual std::optional<pf::Selector> toDo(int mode, int row, int column) const;
};

class ZCCanvasToDo : public ZCToDoList {
public:
    static constexpr int Rows = 9;
    static constexpr int Columns = 8;

    ZCCanvasToDo();
    PF_CLASS();

    std::optional<pf::Selector> toDo(int mode, int row, int column) const override;
    // Fills the arrow-mode table.
    void initArrowMode();
    // True: a plain press on an unselected connectable graphic draws a line.
    void setOldDiagramMode(bool);

private:
    std::array<std::array<std::optional<pf::Selector>, Columns>, Rows> m_arrowMode;
};

class ZCPaletteToDo : public ZCToDoList {
public:
    PF_CLASS();
    std::optional<pf::Selector> toDo(int mode, int row, int column) const override;
};
