/*
 * A radio matrix and a pop-up list that can stand for several objects at once. Between beginReset
 * and endReset their selection and enabled setters collect votes instead of acting, and endReset
 * applies the result. Where the votes differ, the matrix ends with no cell selected and the list
 * shows an extra item titled Multiple. Having no selection vote is treated differently: the matrix
 * clears its selection, while the list keeps the selected item and is disabled.
 */
#include <ZeltBase/ControlAdditions.h>
#include <ZeltBase/ViewAdditions.h>
#include <ZeltPanels/ZITriRadio.h>
#include <pf/Bundle.h>
#include <pf/Button.h>
#include <pf/Class.h>
#include <pf/Font.h>
#include <pf/FontManager.h>
#include <pf/Image.h>
#include <pf/Menu.h>

// ZITriRadio

pf::Ref<ZITriRadio> ZITriRadio::make(const pf::Rect& frame)
{
    pf::Ref<ZITriRadio> radio = pf::make<ZITriRadio>(frame);
    pf::Ref<pf::ButtonCell> prototype = pf::ButtonCell::make("Radio");
    prototype->setImage(pf::Image::named("NSRadioButton").get());
    prototype->setAlternateImage(pf::Image::named("NSHighlightedRadioButton").get());
    prototype->setImagePosition(pf::ImagePosition::ImageLeft);
    prototype->setBordered(false);
    prototype->setShowsStateBy(pf::cellmask::Contents);
    prototype->setHighlightsBy(pf::cellmask::Contents);
    radio->setMode(pf::MatrixMode::Radio);
    // The prototype must be in place before renewRows, which makes the cells from it. The sizing
    // comes last, once the number of cells and their spacing are known.
    radio->setPrototype(prototype.get());
    radio->renewRows(2, 1);
    radio->setIntercellSpacing({2, 2});
    radio->sizeToCells();
    return radio;
}

pf::Class& ZITriRadio::classObject()
{
    static pf::Class& defined = pf::Class::define(
        "ZITriRadio", &pf::Matrix::classObject(), [] { return pf::Ref<pf::Object>(pf::make<ZITriRadio>()); });
    return defined;
}

void ZITriRadio::vote(pf::Cell* cell)
{
    // A row, column or tag with no cell behind it casts no vote.
    if (!cell)
        return;
    // Cells are compared by identity. A, A keeps A; A, B marks several, and a further A does not
    // undo that.
    if (!m_resetSelectedCell)
        m_resetSelectedCell = cell;
    else if (m_resetSelectedCell.get() != cell)
        m_multipleSelection = true;
}

void ZITriRadio::selectCell(pf::Cell* cell)
{
    if (m_votes.resetting())
        vote(cell);
    else
        pf::Matrix::selectCell(cell);
}

void ZITriRadio::selectCellAtRow(int row, int column)
{
    if (m_votes.resetting())
        vote(cellAtRow(row, column));
    else
        pf::Matrix::selectCellAtRow(row, column);
}

bool ZITriRadio::selectCellWithTag(int tag)
{
    if (!m_votes.resetting())
        return pf::Matrix::selectCellWithTag(tag);
    // During a reset the answer is true even if no cell has the tag.
    vote(cellWithTag(tag));
    return true;
}

void ZITriRadio::setEnabled(bool enabled)
{
    if (m_votes.resetting())
        m_votes.vote(enabled);
    else
        pf::Matrix::setEnabled(enabled);
}

void ZITriRadio::beginReset()
{
    m_votes.begin();
    m_resetSelectedCell = nullptr;
    m_multipleSelection = false;
}

void ZITriRadio::endReset()
{
    m_votes.end();
    // The votes stay until the next beginReset: an endReset without one
    // applies them again.
    pf::Cell* voted = m_resetSelectedCell.get();
    // No vote is handled like differing votes.
    bool multiple = m_multipleSelection || !voted;
    bool redisplay = false;
    // The first cell speaks for the whole matrix; an empty matrix skips the enabled state.
    pf::Cell* first = cells().empty() ? nullptr : cells().front().get();
    if (first && first->isEnabled() != m_votes.shouldBeEnabled()) {
        pf::Matrix::setEnabled(m_votes.shouldBeEnabled());
        redisplay = true;
    }
    if (multiple) {
        if (selectedCell()) {
            // Empty selection has to be allowed first, as a radio matrix otherwise holds on to one
            // selected cell.
            setAllowsEmptySelection(true);
            deselectAllCells();
            redisplay = true;
        }
    } else if (selectedCell() != voted) {
        // The order is the other way round here: once a cell is selected, empty selection can be
        // ruled out again.
        pf::Matrix::selectCell(voted);
        setAllowsEmptySelection(false);
        if (auto place = rowAndColumnOfCell(*voted))
            scrollCellToVisibleAtRow(place->first, place->second);
    }
    if (redisplay)
        setNeedsDisplay(true);
}

bool ZITriRadio::acceptsFirstMouse(pf::Event* event)
{
    return m_alwaysAcceptFirstMouse || pf::Matrix::acceptsFirstMouse(event);
}

// ZITriPopUpList

pf::Ref<ZITriPopUpList> ZITriPopUpList::make(const pf::Rect& frame, bool pullsDown)
{
    return pf::make<ZITriPopUpList>(frame, pullsDown);
}

void ZITriPopUpList::didInit()
{
    pf::PopUpButton::didInit();
    // Both fonts are settled here, and showFont switches between them. Without a normal font there
    // is no italic one either, and showFont ignores null.
    m_normalFont = font();
    if (m_normalFont)
        m_italicFont = pf::FontManager::shared().convertFont(*m_normalFont, pf::ItalicFontMask);
}

pf::Ref<ZITriPopUpList> ZITriPopUpList::replacing(pf::PopUpButton& button)
{
    // Taking the button out of its view may drop the last other reference to it, and its items are
    // still read after the swap.
    pf::Ref<pf::PopUpButton> keep(&button);
    pf::Ref<ZITriPopUpList> list = make(button.frame(), button.pullsDown());
    list->setTarget(button.target());
    list->setAction(button.action());
    list->addItemsWithTitles(button.itemTitles());
    list->setAutoenablesItems(button.autoenablesItems());
    list->setFont(button.font());
    // A negative index means that the button has nothing selected; the new list is then left as it
    // is.
    if (int selected = button.indexOfSelectedItem(); selected >= 0)
        list->selectItemAtIndex(selected);
    swapInView(button, *list);
    // Bounded by both counts, since the new list need not hold as many items as the button.
    for (int index = 0; index < button.numberOfItems() && index < list->numberOfItems(); ++index) {
        pf::MenuItem& from = *button.itemAtIndex(index);
        pf::MenuItem& to = *list->itemAtIndex(index);
        to.setTarget(from.target());
        to.setAction(from.action());
        to.setTag(from.tag());
        to.setEnabled(from.isEnabled());
        to.setKeyEquivalent(from.keyEquivalent());
        to.setKeyEquivalentModifierMask(from.keyEquivalentModifierMask());
    }
    return list;
}

pf::Class& ZITriPopUpList::classObject()
{
    static pf::Class& defined = pf::Class::define("ZITriPopUpList", &pf::PopUpButton::classObject(),
        [] { return pf::Ref<pf::Object>(pf::make<ZITriPopUpList>()); });
    return defined;
}

std::string ZITriPopUpList::multipleTitle()
{
    // The title is also how the extra item is found again, so no ordinary item may carry it:
    // selectItemAtIndex would remove that item as soon as another is selected.
    return pf::Bundle::main().localizedStringForKey("Multiple", "", "");
}

void ZITriPopUpList::showFont(pf::Font* wanted)
{
    if (wanted && wanted != font())
        setFont(wanted);
}

void ZITriPopUpList::selectItemAtIndex(int index)
{
    if (m_votes.resetting()) {
        // -1 means no vote. Indexes 2 and 2 leave 2; 2 and 5 give MultipleTag, which is no index
        // but a mark for endReset.
        if (m_desiredItemIndex == -1)
            m_desiredItemIndex = index;
        else if (m_desiredItemIndex != index)
            m_desiredItemIndex = MultipleTag;
        return;
    }
    pf::PopUpButton::selectItemAtIndex(index);
    std::string multiple = multipleTitle();
    int multipleIndex = indexOfItemWithTitle(multiple);
    // The extra item goes once another is selected. With Multiple at 3, selecting 1 removes item
    // 3, while selecting 3 itself keeps it. The new selection is made first, so the selected item
    // is not the one removed.
    if (multipleIndex >= 0 && multipleIndex != index)
        removeItemAtIndex(multipleIndex);
    // Read after the removal, so the font follows the item selected now: italic for Multiple,
    // normal for the others.
    pf::MenuItem* selected = selectedItem();
    showFont(selected && selected->title() == multiple ? m_italicFont.get() : m_normalFont.get());
}

void ZITriPopUpList::selectMultipleItems()
{
    if (m_votes.resetting()) {
        m_desiredItemIndex = MultipleTag;
        return;
    }
    std::string multiple = multipleTitle();
    int index = indexOfItemWithTitle(multiple);
    // The item is made on demand and goes to the end, so the indexes of the other items do not
    // move.
    if (index < 0) {
        addItemWithTitle(multiple);
        index = numberOfItems() - 1;
        pf::MenuItem& item = *itemAtIndex(index);
        item.setTag(MultipleTag);
        item.setAction(std::nullopt);
    }
    selectItemAtIndex(index);
}

void ZITriPopUpList::selectItemWithTag(int tag)
{
    // NoTag, like a tag that no item has, neither selects nor votes.
    if (tag == NoTag)
        return;
    if (tag == MultipleTag) {
        selectMultipleItems();
        return;
    }
    if (int index = indexOfItemWithTag(*this, tag); index >= 0)
        selectItemAtIndex(index);
}

bool ZITriPopUpList::selectCellWithTag(int tag)
{
    selectItemWithTag(tag);
    // True in every case, even if the tag was not found.
    return true;
}

void ZITriPopUpList::setEnabled(bool enabled)
{
    if (m_votes.resetting())
        m_votes.vote(enabled);
    else if (enabled != isEnabled())
        pf::PopUpButton::setEnabled(enabled);
}

void ZITriPopUpList::setEnabled(bool enabled, int tag)
{
    if (m_votes.resetting()) {
        // Ignore returns before the selection as well, so an ignored object votes for neither item
        // nor enabled state. Forget drops the items voted so far, and this one then counts as the
        // first.
        switch (m_votes.combined(enabled)) {
        case ZITriEnabledVotes::Combined::Ignore:
            return;
        case ZITriEnabledVotes::Combined::Forget:
            m_desiredItemIndex = -1;
            break;
        case ZITriEnabledVotes::Combined::Vote:
            break;
        }
    }
    selectCellWithTag(tag);
    setEnabled(enabled);
}

void ZITriPopUpList::beginReset()
{
    m_votes.begin();
    m_desiredItemIndex = -1;
}

void ZITriPopUpList::endReset()
{
    // The votes are closed first, or the calls below would be taken as votes.
    m_votes.end();
    if (m_desiredItemIndex == MultipleTag)
        selectMultipleItems();
    else if (m_desiredItemIndex == -1)
        m_votes.disable();
    else
        selectItemAtIndex(m_desiredItemIndex);
    setEnabled(m_votes.shouldBeEnabled());
    // Unlike the matrix, the list forgets its vote here. A second endReset without a beginReset
    // finds none and disables the list.
    m_desiredItemIndex = -1;
}
