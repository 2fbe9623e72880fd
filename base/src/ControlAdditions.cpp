/*
 * Finds and selects pop-up items by tag, makes the controls in a box refuse first responder, and
 * sizes a matrix from its first cell. The tag lookups share one linear search, whose -1 for a
 * missing tag becomes a null pointer in one caller and an unchanged selection in the other.
 */
#include <ZeltBase/ControlAdditions.h>
#include <pf/Box.h>
#include <pf/Cell.h>
#include <pf/Image.h>
#include <pf/Log.h>
#include <pf/Matrix.h>
#include <pf/PopUp.h>
#include <pf/TextField.h>

int indexOfItemWithTag(const pf::PopUpButton& popUp, int tag)
{
    const auto& items = popUp.itemArray();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i]->tag() == tag)
            return static_cast<int>(i);
    return -1;
}

pf::MenuItem* itemWithTag(const pf::PopUpButton& popUp, int tag)
{
    int index = indexOfItemWithTag(popUp, tag);
    return index < 0 ? nullptr : popUp.itemAtIndex(index);
}

void selectItemWithTag(pf::PopUpButton& popUp, int tag)
{
    int index = indexOfItemWithTag(popUp, tag);
    if (index >= 0)
        popUp.selectItemAtIndex(index);
}

void refuseFirst(pf::Box& box)
{
    pf::View* content = box.contentView();
    if (!content)
        return;
    for (const pf::Ref<pf::View>& view : content->subviews()) {
        // Boxes are tested first so that nested boxes are entered; controls inside other kinds of
        // container are not reached. Text fields are skipped and can still take the focus.
        if (auto* inner = dynamic_cast<pf::Box*>(view.get()))
            refuseFirst(*inner);
        else if (auto* control = dynamic_cast<pf::Control*>(view.get());
                 control && !dynamic_cast<pf::TextField*>(control))
            control->setRefusesFirstResponder(true);
    }
}

void sizeToFitToWorkAroundOrrinBug(pf::Matrix& matrix)
{
    if (matrix.cells().empty())
        return;
    static bool logged = false;
    auto logOnce = [](const char* message) {
        // The exchange sets the flag and hands back its old value. Both messages share the flag,
        // so one process logs at most one of them.
        if (!std::exchange(logged, true))
            pf::log("%s", message);
    };
    pf::Cell& first = *matrix.cells().front();
    pf::Image* image = first.image();
    pf::Size cellSize = first.cellSize();
    if (image && image->size().width != 0 && image->size().height != 0
        && (cellSize.width == 0 || cellSize.height == 0)) {
        // A first cell reporting 0 by 16 with a 20 by 16 image makes the cell size 20 by 16; the
        // matrix is then sized from that.
        matrix.setCellSize(image->size());
        matrix.sizeToCells();
        logOnce("Orrin bug #1262069 & 1262070 remains unfixed, using workaround...");
        return;
    }
    logOnce(
        "Orrin bug #1262069 & 1262070 have been fixed, remove this workaround method, and replace calls to "
        "it with a simple \"sizeToFit\"...");
    // The qualified call runs Control's version even where Matrix overrides it.
    matrix.pf::Control::sizeToFit();
}
