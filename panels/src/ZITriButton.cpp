/*
 * A button that shows off, on or mixed and can gather its state from several objects. Between
 * beginReset and endReset, calls to setState and setEnabled are votes and change nothing on
 * screen; endReset turns them into one state and one enabled flag and hands these to the cell.
 * Outside a reset the same setters act at once. The cell draws its looks by swapping images, while
 * the base cell underneath stays off.
 */
#include <ZeltPanels/ZITriButton.h>
#include <pf/Bundle.h>
#include <pf/Class.h>
#include <pf/Image.h>

// ZITriButtonCell

pf::Class& ZITriButtonCell::classObject()
{
    static pf::Class& defined = pf::Class::define("ZITriButtonCell", &pf::ButtonCell::classObject(),
        [] { return pf::Ref<pf::Object>(pf::make<ZITriButtonCell>()); });
    return defined;
}

pf::Image* ZITriButtonCell::dashImage()
{
    // Looked up once, in the bundle that holds this class; a missing image is remembered as null
    // as well.
    static const pf::Ref<pf::Image> dash = [] {
        auto path = pf::Bundle::forType(typeid(ZITriButtonCell)).pathForImageResource("ZITriDash");
        return path ? pf::Image::fromFile(*path) : nullptr;
    }();
    return dash.get();
}

pf::Ref<pf::Cell> ZITriButtonCell::copy() const
{
    // The copy is made as this class, so it keeps the three-state setState.
    return pf::Ref<pf::Cell>(pf::make<ZITriButtonCell>(*this));
}

void ZITriButtonCell::initTextCell(std::string title)
{
    pf::ButtonCell::initTextCell(std::move(title));
    setTitle("Switch");
    setImage(pf::Image::named("NSSwitch").get());
    setAlignment(pf::TextAlignment::Left);
    setAlternateImage(pf::Image::named("NSHighlightedSwitch").get());
    setButtonType(pf::ButtonType::Toggle);
    setShowsStateBy(pf::cellmask::Contents);
    setHighlightsBy(pf::cellmask::Contents);
    setBordered(false);
    setImagePosition(pf::ImagePosition::ImageLeft);
    m_shownState = pf::OffState;
    // The base setState is called directly, so this step does not take the image names, and the
    // images can still be replaced before the first setState.
    pf::ButtonCell::setState(pf::OffState);
}

void ZITriButtonCell::setState(int state)
{
    m_shownState = state;
    // The names must be taken before the first swap, since afterwards image() may be the alternate
    // or the dash. Later calls go back to these names.
    if (!m_namesTaken) {
        m_namesTaken = true;
        m_iconName = image() ? image()->name() : std::string();
        m_altIconName = alternateImage() ? alternateImage()->name() : std::string();
    }
    pf::View* view = controlView();
    bool neededDisplay = view && view->needsDisplay();
    // Without both names the images stay as they are, and just the recorded state changes.
    if (!m_iconName.empty() && !m_altIconName.empty()) {
        pf::Ref<pf::Image> icon = pf::Image::named(m_iconName);
        pf::Ref<pf::Image> alternate = pf::Image::named(m_altIconName);
        // With icon A and alternate B, off shows A with B as its alternate, on shows B with A, and
        // any other value shows the dash with B.
        if (state == pf::OffState) {
            setImage(icon.get());
            setAlternateImage(alternate.get());
        } else if (state == pf::OnState) {
            setImage(alternate.get());
            setAlternateImage(icon.get());
        } else {
            setImage(dashImage());
            setAlternateImage(alternate.get());
        }
    }
    // The cell always draws off: the on and mixed looks are the swapped images.
    pf::ButtonCell::setState(pf::OffState);
    // Swapping images alone leaves the view's need for display as it was.
    if (view && !neededDisplay)
        view->setNeedsDisplay(false);
}

// ZITriButton

pf::Ref<ZITriButton> ZITriButton::make(const pf::Rect& frame)
{
    return pf::make<ZITriButton>(frame);
}

pf::Class& ZITriButton::classObject()
{
    static pf::Class& defined = pf::Class::define("ZITriButton", &pf::Button::classObject(),
        [] { return pf::Ref<pf::Object>(pf::make<ZITriButton>()); });
    return defined;
}

const pf::Class* ZITriButton::cellClass() const
{
    return &ZITriButtonCell::classObject();
}

void ZITriButton::beginReset()
{
    m_votes.begin();
    // -1 stands for no vote yet, so it cannot serve as a voted state.
    m_desiredState = -1;
}

void ZITriButton::voteState(int state)
{
    // Votes of on and on leave on; on followed by off gives MixedState.
    if (m_desiredState == -1)
        m_desiredState = state;
    else if (m_desiredState != state)
        m_desiredState = ZITriButtonCell::MixedState;
}

void ZITriButton::setState(int state)
{
    if (m_votes.resetting())
        voteState(state);
    else
        pf::Button::setState(state);
}

void ZITriButton::setEnabled(bool enabled)
{
    if (m_votes.resetting())
        m_votes.vote(enabled);
    else
        pf::Button::setEnabled(enabled);
}

void ZITriButton::setEnabled(bool enabled, int state)
{
    if (!m_votes.resetting()) {
        pf::Button::setState(state);
        pf::Button::setEnabled(enabled);
        return;
    }
    // The pair is weighed before either half is voted. Ignore drops both halves. Forget wipes the
    // states voted so far, so that a following on counts as the first vote. Vote adds to what is
    // there.
    switch (m_votes.combined(enabled)) {
    case ZITriEnabledVotes::Combined::Ignore:
        return;
    case ZITriEnabledVotes::Combined::Forget:
        m_desiredState = -1;
        break;
    case ZITriEnabledVotes::Combined::Vote:
        break;
    }
    // A reset is running at this point, so both calls go in as votes.
    setState(state);
    setEnabled(enabled);
}

void ZITriButton::endReset()
{
    m_votes.end();
    // With no state voted the button shows off.
    if (m_desiredState == -1)
        m_desiredState = pf::OffState;
    pf::Cell* shown = cell();
    if (!shown)
        return;
    // Both values are compared with what the cell has, so a reset that ends where it began asks
    // for no redraw.
    if (shown->isEnabled() != m_votes.shouldBeEnabled()) {
        shown->setEnabled(m_votes.shouldBeEnabled());
        setNeedsDisplay(true);
    }
    if (shown->state() != m_desiredState) {
        // The cell's setState puts the view's need for display back to what it was, so the redraw
        // has to be asked for after it.
        shown->setState(m_desiredState);
        setNeedsDisplay(true);
    }
}
