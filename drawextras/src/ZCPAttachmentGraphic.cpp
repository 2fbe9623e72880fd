/*
 * Shows a file attachment on a canvas and keeps the attachment, the display style and the cached
 * picture in step. The initialisers set or restore the attachment; currentImage picks the picture
 * for the style, and updateAttachmentImage copies it into the holder that drawGraphic uses, or
 * only marks the holder stale while there is no view. A graphic read without an attachment manager
 * keeps the attachment's archive until setCanvas can resolve it. Adding and removing the graphic
 * moves the client count, which decides whether the file is marked for removal.
 */
#include "ExtrasSupport.h"

#include <ZeltBase/TextArchive.h>
#include <ZeltBase/ZGObjectIdentifier.h>
#include <ZeltDraw/ZCCanvasDisplayer.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCImage.h>
#include <ZeltDrawExtras/ZCPAttachmentGraphic.h>
#include <ZeltDrawExtras/ZCPCanvas.h>
#include <ZeltFolio/ZDAttachment.h>
#include <ZeltFolio/ZDFileResident.h>
#include <array>
#include <cstdlib>
#include <optional>
#include <pf/Assertion.h>
#include <pf/Bundle.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/GraphicsContext.h>
#include <pf/Image.h>
#include <pf/Log.h>
#include <pf/Number.h>
#include <pf/PS.h>
#include <pf/String.h>
#include <pf/UserDefaults.h>

namespace {

// The position of a name is the value of its style, so the order must follow ZCPDisplayStyle. The
// names are written to archives and cannot be changed without losing the style of existing ones.
constexpr std::array<std::string_view, 3> StyleNames{"Image", "Icon", "Button"};
constexpr std::string_view KeyStyle = "style";
constexpr std::string_view KeyAttachmentID = "attachmentID";
constexpr std::string_view KeyAttachment = "attachment";

// Anything but the three styles is the button.
int shownStyle(long style)
{
    // The range is tested before the value is narrowed to int, so where long has 64 bits
    // 4294967296 gives the button and does not wrap round to 0.
    return style >= ZCPDisplayStyle::Image && style <= ZCPDisplayStyle::Button ? static_cast<int>(style)
                                                                               : ZCPDisplayStyle::Button;
}

// A style written as a number, as older archives and defaults may hold it.
std::optional<int> numericStyle(const pf::Object* stored)
{
    if (auto* number = dynamic_cast<const pf::Number*>(stored))
        return shownStyle(number->longLongValue());
    auto* text = dynamic_cast<const pf::String*>(stored);
    if (!text || text->str().empty())
        return std::nullopt;
    char* end = nullptr;
    // Text that is not a number to its very end is refused: "1" gives the icon, "9" the button,
    // "1x" nothing.
    long value = std::strtol(text->str().c_str(), &end, 10);
    if (*end != '\0')
        return std::nullopt;
    return shownStyle(value);
}

int styleFromDefaults(bool hasContentImage)
{
    pf::Ref<pf::Object> stored = pf::UserDefaults::standard().objectForKey(
        hasContentImage ? ZCPImageFileDisplayStyleDefaultName : ZCPPlainFileDisplayStyleDefaultName);
    // With nothing usable stored the style is the picture, even for a plain file; currentImage
    // then lowers it to the icon.
    return numericStyle(stored.get()).value_or(ZCPDisplayStyle::Image);
}

const ZCPAttachmentGraphic* asAttachmentGraphic(const pf::Object& object)
{
    return dynamic_cast<const ZCPAttachmentGraphic*>(&object);
}

bool sameAttachment(const ZDAttachment* a, const ZDAttachment* b)
{
    return pf::isEqual(a, b);
}

bool isEmptyPicture(const pf::Image* image)
{
    return !image || image->size().width <= 0 || image->size().height <= 0;
}

// The picture of a link button: a raised square with an arrow pointing out of it.
pf::Ref<pf::Image> drawnLinkButton()
{
    pf::Ref<pf::Image> image = pf::Image::make({24, 24});
    image->lockFocus();
    pf::ps::setgray(pf::gray::LightGray);
    pf::ps::rectfill(1, 1, 22, 22);
    // White on the top and left edges and dark grey on the bottom and right give the raised look.
    // The dark edges are painted later and so win at the two corners they share with the white
    // ones.
    pf::ps::setgray(pf::gray::White);
    pf::ps::rectfill(1, 22, 22, 1);
    pf::ps::rectfill(1, 1, 1, 22);
    pf::ps::setgray(pf::gray::DarkGray);
    pf::ps::rectfill(1, 1, 22, 1);
    pf::ps::rectfill(22, 1, 1, 22);
    pf::ps::setgray(pf::gray::Black);
    pf::ps::setlinewidth(2);
    pf::ps::moveto(7, 7);
    pf::ps::lineto(16, 16);
    pf::ps::stroke();
    pf::ps::moveto(10, 17);
    pf::ps::lineto(17, 17);
    pf::ps::lineto(17, 10);
    pf::ps::closepath();
    pf::ps::fill();
    image->unlockFocus();
    return image;
}

} // namespace

PF_DEFINE_CLASS(ZCPAttachmentGraphic, ZCGraphic);

ZCPAttachmentGraphic::ZCPAttachmentGraphic() = default;

// The client count is given back only by removal from the canvas: a graphic freed while it is still
// on a closing document's canvas must not release the files the document's last save holds.
ZCPAttachmentGraphic::~ZCPAttachmentGraphic() = default;

pf::Image& ZCPAttachmentGraphic::linkButtonImage()
{
    // Found or drawn on the first call and shared by all graphics from then on, so callers must
    // not alter it; updateAttachmentImage works on a copy.
    static pf::Ref<pf::Image> image = [] {
        // The host's picture of that name first, else the library's own.
        pf::Ref<pf::Image> found = pf::Image::named("NSLinkButton");
        if (!found)
            if (auto path
                = pf::Bundle::forType(typeid(ZCPAttachmentGraphic)).pathForImageResource("NSLinkButton"))
                found = pf::Image::fromFile(*path);
        // A picture that was found but has no area is refused too, because a new graphic may take
        // its size from it.
        return isEmptyPicture(found.get()) ? drawnLinkButton() : found;
    }();
    return *image;
}

pf::Ref<ZCPAttachmentGraphic> ZCPAttachmentGraphic::graphicWithCanvas(
    ZCCanvas* canvas, ZDAttachment& attachment)
{
    pf::Ref<ZCPAttachmentGraphic> graphic = pf::make<ZCPAttachmentGraphic>();
    graphic->initWithCanvas(canvas, attachment);
    return graphic;
}

void ZCPAttachmentGraphic::initWithCanvas(ZCCanvas* canvas, ZDAttachment& attachment)
{
    pf::assertion(
        dynamic_cast<ZCPCanvas*>(canvas) != nullptr, "Attachment graphics live only on attachment canvases");
    ZCGraphic::initWithCanvas(canvas, true, nilDictionary());
    m_attachment = &attachment;
    m_contentImage = m_iconImage = nullptr;
    m_attachmentImage = nullptr;
    m_displayStyle = styleFromDefaults(attachment.hasContentImage());
    updateAttachmentImage();
    // currentImage can lower the style on the way: for a file without a content picture style 0
    // becomes 1, and the frame gets the icon's size. No client is counted yet; addInChange does
    // that when the graphic joins the canvas.
    sizeTo(currentImage()->size());
}

void ZCPAttachmentGraphic::initWithCanvas(ZCCanvas* canvas, bool assign, const pf::Dictionary& dictionary)
{
    ZCGraphic::initWithCanvas(canvas, assign, dictionary);
    m_attachment = nullptr;
    m_attachmentImage = nullptr;
    m_contentImage = m_iconImage = nullptr;
    m_cachedAttachmentDictionary = nullptr;
    m_cachedAttachmentID = -1;
    m_holdsReference = false;
    pf::Object* storedStyle = objectForKey(dictionary, KeyStyle, nullptr);
    // The name is tried first, and -1 means that none matched; only then is the value read as a
    // number. "Icon" gives 1, a stored 2 gives the button, and a missing key or an unknown word
    // gives the picture.
    int named = enumForKey(dictionary, KeyStyle, StyleNames, -1);
    m_displayStyle = named >= 0 ? named : numericStyle(storedStyle).value_or(ZCPDisplayStyle::Image);

    auto* archived = dynamic_cast<pf::Dictionary*>(objectForKey(dictionary, KeyAttachment, nullptr));
    int identifier = intForKey(dictionary, KeyAttachmentID, -1);
    if (!archived || identifier == -1)
        return;
    auto* shown = dynamic_cast<ZCPCanvas*>(canvas);
    // There is no manager to find the attachment in yet. The archive and its identifier are kept
    // as read, so that setCanvas can resolve them later and archiveDictionary can write them back
    // in the meantime.
    if (!shown || !shown->attachmentManager()) {
        m_cachedAttachmentDictionary = archived;
        m_cachedAttachmentID = identifier;
        m_attachmentImageDirty = true;
        return;
    }
    ZDAttachmentManager& manager = *shown->attachmentManager();
    auto* known = dynamic_cast<ZDAttachment*>(manager.attachmentIdentifier().objectForIdentifier(identifier));
    try {
        // An attachment already listed under the identifier is shared only if it matches the
        // archive, so two graphics of one file end up with the same object. If the number belongs
        // to a different attachment, a new identifier is requested whatever the caller asked for;
        // if the number is free, the caller's choice stands.
        if (known && known->matchAttachmentWithDictionary(*archived))
            m_attachment = known;
        else
            m_attachment = ZDAttachment::attachmentWithDictionary(*archived, known ? true : assign, manager);
    } catch (const pf::Exception& exception) {
        // The exception stops here, so one attachment that cannot be restored leaves this graphic
        // without one and does not break off the reading of the others.
        pf::log("An attachment graphic could not restore its attachment: %s", exception.reason().c_str());
    }
    updateAttachmentImage();
}

void ZCPAttachmentGraphic::setCanvas(ZCCanvas* canvas)
{
    ZCGraphic::setCanvas(canvas);
    auto* shown = dynamic_cast<ZCPCanvas*>(canvas);
    if (!shown)
        return;
    if (m_cachedAttachmentDictionary && shown->attachmentManager()) {
        pf::Ref<pf::Dictionary> archived = std::move(m_cachedAttachmentDictionary);
        try {
            // Asks for a new identifier, since the archived number may already be in use in this
            // manager. Unlike initWithCanvas, this path does not look for a listed attachment to
            // share.
            m_attachment
                = ZDAttachment::attachmentWithDictionary(*archived, true, *shown->attachmentManager());
        } catch (const pf::Exception& exception) {
            // A graphic pasted or dropped on the canvas: it is left out, and the person told why.
            pf::log("An attachment graphic could not restore its attachment: %s", exception.reason().c_str());
            auto* name = archived->objectForKeyAs<pf::String>("name");
            // The question mark stands in for a missing name, because the alert reports an empty
            // one as a picture from the pasteboard.
            extras::alertAttachmentFailures({{name ? name->str() : std::string("?"), exception.reason()}});
        }
        m_contentImage = m_iconImage = nullptr;
        updateAttachmentImage();
    }
    // Read with the canvas: in its list from now on, as a graphic added in a change is.
    if (!m_holdsReference && m_attachment) {
        const ZCGraphicsList& list = shown->graphicsList();
        // With a positive identifier the list is asked for that number and the result compared by
        // address, so another graphic with the same number does not pass for this one. Without an
        // identifier the list is searched for the object. A graphic that is not listed yet is left
        // for addInChange to count.
        bool listed = uniqueID() > 0 ? list.graphicWithID(uniqueID()) == this : list.containsObject(*this);
        if (listed)
            takeReference();
    }
}

pf::Ref<pf::MutableDictionary> ZCPAttachmentGraphic::archiveDictionary() const
{
    pf::Ref<pf::MutableDictionary> dictionary = ZCGraphic::archiveDictionary();
    setEnum(*dictionary, shownStyle(m_displayStyle), KeyStyle, StyleNames, ZCPDisplayStyle::Image);
    if (m_attachment) {
        setInt(*dictionary, m_attachment->uniqueID(), KeyAttachmentID, -1);
        dictionary->setObject(m_attachment->archiveDictionary(), std::string(KeyAttachment));
    } else if (m_cachedAttachmentDictionary) {
        // As read: the attachment's own "uniqueID" may be damaged, and an archive without this
        // key would read with no attachment at all.
        setInt(*dictionary, m_cachedAttachmentID, KeyAttachmentID, -1);
        dictionary->setObject(m_cachedAttachmentDictionary, std::string(KeyAttachment));
    }
    return dictionary;
}

bool ZCPAttachmentGraphic::isValid() const
{
    // A waiting archive counts as an attachment here, so a graphic read before it has a canvas is
    // not taken for a damaged one.
    return refersToAttachment() && ZCGraphic::isValid();
}

void ZCPAttachmentGraphic::takeReference()
{
    // Both setCanvas and addInChange can get here for the same graphic; the flag makes sure that
    // it counts once. Without an attachment the flag stays down, so a later call can still count.
    if (m_holdsReference || !m_attachment)
        return;
    m_attachment->retainReference();
    m_holdsReference = true;
    // Back on the canvas, as by undoing its removal: its file is in the next saved tree again.
    m_attachment->unmarkForRemoval();
}

void ZCPAttachmentGraphic::dropReference()
{
    // Without this test, a graphic that never counted would take away the count of another one
    // showing the same file.
    if (!m_holdsReference)
        return;
    m_holdsReference = false;
    if (m_attachment)
        m_attachment->releaseReference();
}

void ZCPAttachmentGraphic::setAttachment(ZDAttachment* attachment)
{
    if (sameAttachment(attachment, m_attachment.get()))
        return;
    bool held = m_holdsReference;
    // The old count must be given back while m_attachment still names the old attachment; the new
    // one is counted after the switch. With one client on the canvas the old attachment goes from
    // 1 to 0 and the new one from 0 to 1. A count that reaches 0 here does not mark the file for
    // removal, as removeInChange would.
    dropReference();
    m_attachment = attachment;
    if (held)
        takeReference();
    m_attachmentImageDirty = true;
    // These pictures came from the old attachment, and currentImage would go on returning them.
    // The style is kept, so a graphic that fell back to the icon shows the icon of the new file
    // too.
    m_iconImage = m_contentImage = nullptr;
    updateAttachmentImage();
}

void ZCPAttachmentGraphic::setDisplayStyle(int style)
{
    // The pictures already fetched stay cached, so switching back needs no new fetch. With a view
    // the style can drop again at once: asking for the picture of a file that has none ends at the
    // icon.
    m_displayStyle = shownStyle(style);
    updateAttachmentImage();
}

bool ZCPAttachmentGraphic::makeAttachmentResident()
{
    if (!m_attachment || extras::attachmentTypeOf(*m_attachment) == ZDAttachmentResidentType)
        return false;
    ZDAttachmentManager* manager = m_attachment->manager();
    if (!manager)
        return false;
    // The copy is made from the link's path before the graphic changes, so a refusal leaves the
    // link in place.
    pf::Ref<ZDAttachment> resident = extras::makeAttachment(
        ZDFileResident::classObject(), m_attachment->attachmentPath(), ZDAttachmentResidentType, *manager);
    if (!resident)
        return false;
    setAttachment(resident.get());
    return true;
}

pf::Image* ZCPAttachmentGraphic::currentImage()
{
    // Each step down from picture to icon to button is stored in m_displayStyle, and fetched
    // pictures are kept. For a file with no content picture and an icon of 0 by 0, the style goes
    // from 0 to 1 to 2 and the link button is returned. Without an attachment the button is
    // returned as well, but the style stays as it was.
    if (m_displayStyle == ZCPDisplayStyle::Image) {
        if (!m_contentImage && m_attachment) {
            if (m_attachment->hasContentImage())
                m_contentImage = m_attachment->contentImage();
            else
                m_displayStyle = ZCPDisplayStyle::Icon;
            // A picture without area cannot be shown: the icon stands in for it.
            if (m_contentImage && isEmptyPicture(m_contentImage.get())) {
                m_contentImage = nullptr;
                m_displayStyle = ZCPDisplayStyle::Icon;
            }
        }
        if (m_contentImage)
            return m_contentImage.get();
    }
    if (m_displayStyle == ZCPDisplayStyle::Image || m_displayStyle == ZCPDisplayStyle::Icon) {
        if (!m_iconImage && m_attachment) {
            if (m_attachment->hasIconImage())
                m_iconImage = m_attachment->iconImage();
            else
                m_displayStyle = ZCPDisplayStyle::Button;
            if (m_iconImage && isEmptyPicture(m_iconImage.get())) {
                m_iconImage = nullptr;
                m_displayStyle = ZCPDisplayStyle::Button;
            }
        }
        if (m_iconImage)
            return m_iconImage.get();
    }
    return &linkButtonImage();
}

void ZCPAttachmentGraphic::updateAttachmentImage()
{
    ZCCanvasDisplayer* shownIn = view();
    // Nothing is rendered without a view; the flag makes attachmentImage try again when the
    // picture is next needed.
    if (!shownIn) {
        m_attachmentImageDirty = true;
        return;
    }
    // Invalidated both before and after the change: the extended bounds are calculated anew in
    // between, and the old area has to be redrawn as well as the new one.
    invalidateExtendedBounds();
    // The holder takes the picture over and resizes it: it gets a copy of its own.
    pf::Ref<pf::Image> picture = currentImage()->copy();
    // An existing holder is reused when it accepts the new picture; otherwise a new one takes its
    // place.
    if (!m_attachmentImage || !m_attachmentImage->reinitFromImage(picture.get(), *shownIn)) {
        m_attachmentImage = ZCImage::imageWithImage(picture.get());
        if (m_attachmentImage)
            m_attachmentImage->setUseDelegateAsSource(false);
    }
    pf::assertion(m_attachmentImage != nullptr, "Attachment graphic has no picture to show");
    setCalcExtendedBound(true);
    invalidateExtendedBounds();
    m_attachmentImageDirty = false;
}

ZCImage* ZCPAttachmentGraphic::attachmentImage()
{
    // While there is no view the flag stays set, so the caller gets the earlier holder or null,
    // and the next call tries again.
    if (m_attachmentImageDirty)
        updateAttachmentImage();
    return m_attachmentImage.get();
}

bool ZCPAttachmentGraphic::willGraphicResize() const
{
    // Only the picture style can be resized. A fallback to the icon or button therefore also takes
    // away the knobs in drawKnobs and knobHit.
    return m_displayStyle == ZCPDisplayStyle::Image && ZCGraphic::willGraphicResize();
}

float ZCPAttachmentGraphic::naturalAspectRatio() const
{
    if (m_displayStyle != ZCPDisplayStyle::Image)
        return 1.0f;
    // The const is cast away because asking for the ratio may first have to rebuild a stale
    // holder.
    ZCImage* holder = const_cast<ZCPAttachmentGraphic*>(this)->attachmentImage();
    // A height of zero would make the division below meaningless, so the base class answers
    // instead.
    if (!holder || holder->originalSize().height <= 0)
        return ZCGraphic::naturalAspectRatio();
    return holder->originalSize().width / holder->originalSize().height;
}

void ZCPAttachmentGraphic::sizeToNaturalAspectRatio()
{
    if (!attachmentImage())
        return;
    invalidateExtendedBounds();
    float height = bounds().size.height;
    // The height is kept and the width follows: at height 100 a picture of 300 by 200 becomes 150
    // by 100, while an icon or button becomes 100 by 100.
    sizeTo({height * naturalAspectRatio(), height});
    invalidateExtendedBounds();
}

void ZCPAttachmentGraphic::sizeToOriginalSize()
{
    if (ZCImage* holder = attachmentImage())
        sizeTo(holder->originalSize());
}

int ZCPAttachmentGraphic::knobHit(pf::Point point, bool selected) const
{
    return willGraphicResize() ? ZCGraphic::knobHit(point, selected) : 0;
}

void ZCPAttachmentGraphic::setHorizontalFlip(bool flip)
{
    if (flip == isFlippedHorizontal())
        return;
    ZCGraphic::setHorizontalFlip(flip);
    // The holder keeps a turned rendering for the screen, which would still show the old
    // orientation if it were not marked stale.
    if (ZCImage* holder = attachmentImage())
        holder->dirtyTransformCache();
}

void ZCPAttachmentGraphic::setVerticalFlip(bool flip)
{
    if (flip == isFlippedVertical())
        return;
    ZCGraphic::setVerticalFlip(flip);
    if (ZCImage* holder = attachmentImage())
        holder->dirtyTransformCache();
}

void ZCPAttachmentGraphic::setRotationAngle(int degrees)
{
    int before = rotationAngle();
    ZCGraphic::setRotationAngle(degrees);
    // Compares the angle actually stored, not the argument, so the rendering is kept when the base
    // class leaves the angle unchanged.
    if (rotationAngle() != before)
        if (ZCImage* holder = attachmentImage())
            holder->dirtyTransformCache();
}

void ZCPAttachmentGraphic::doubleClick(pf::Object*)
{
    if (m_attachment)
        m_attachment->open(this);
}

void ZCPAttachmentGraphic::drawGraphic()
{
    const pf::Rect frame = bounds();
    if (isResizing() || isRotating()) {
        // True means that a graphics state was saved and must be restored before returning. An
        // unpaired grestore would undo the caller's state instead. While the frame is being
        // resized or turned only its outline is drawn, and the holder is left alone.
        bool saved = applyTransformationsInRect(frame);
        pf::ps::setgray(pf::gray::DarkGray);
        pf::ps::setlinewidth(0.15f);
        pf::ps::rectstroke(frame);
        if (saved)
            pf::ps::grestore();
        return;
    }
    // On the screen the holder draws its own turned rendering.
    bool saved
        = !pf::GraphicsContext::currentOrRaise().isDrawingToScreen() && applyTransformationsInRect(frame);
    if (ZCImage* holder = attachmentImage())
        holder->drawForGraphic(*this);
    if (saved)
        pf::ps::grestore();
}

void ZCPAttachmentGraphic::drawKnobs(const pf::Rect& damaged)
{
    if (isMoving() || isResizing() || isRotating() || !pf::intersectsRect(extendedBounds(), damaged))
        return;
    if (willGraphicResize()) {
        ZCGraphic::drawKnobs(damaged);
        return;
    }
    // An icon or button has no knobs to show, so a light outline, turned with the graphic, takes
    // their place.
    const pf::Rect frame = bounds();
    bool saved = applyTransformationsInRect(frame);
    pf::ps::setgray(pf::gray::LightGray);
    pf::ps::setlinewidth(1.0f);
    pf::ps::rectstroke(frame);
    if (saved)
        pf::ps::grestore();
}

void ZCPAttachmentGraphic::copyValuesFrom(const pf::Object& source)
{
    ZCGraphic::copyValuesFrom(source);
    // A source of another class passes on its base values only.
    const ZCPAttachmentGraphic* state = asAttachmentGraphic(source);
    if (!state)
        return;
    if (state->m_displayStyle != m_displayStyle)
        setDisplayStyle(state->m_displayStyle);
    // Goes through setAttachment so that the client count moves to the other attachment and the
    // old pictures are dropped; a plain assignment would leave both behind.
    if (!sameAttachment(state->m_attachment.get(), m_attachment.get()))
        setAttachment(state->m_attachment.get());
}

std::string ZCPAttachmentGraphic::changeTitle(
    const pf::Object& before, const pf::Object& after, bool undo) const
{
    const ZCPAttachmentGraphic* b = asAttachmentGraphic(before);
    const ZCPAttachmentGraphic* a = asAttachmentGraphic(after);
    if (b && a) {
        // The style is compared first, so a change of both style and attachment is named after the
        // appearance. When neither differs, the base class names the change.
        if (b->m_displayStyle != a->m_displayStyle)
            return extras::localized(undo ? "Undo Apperance Change" : "Redo Apperance Change");
        if (!sameAttachment(b->m_attachment.get(), a->m_attachment.get()))
            return extras::localized(undo ? "Undo filename change" : "Redo filename change");
    }
    return undo ? ZCGraphic::undoChangeNameForChangeFrom(before, after)
                : ZCGraphic::redoChangeNameForChangeFrom(before, after);
}

std::string ZCPAttachmentGraphic::undoChangeNameForChangeFrom(
    const pf::Object& before, const pf::Object& after) const
{
    return changeTitle(before, after, true);
}

std::string ZCPAttachmentGraphic::redoChangeNameForChangeFrom(
    const pf::Object& before, const pf::Object& after) const
{
    return changeTitle(before, after, false);
}

void ZCPAttachmentGraphic::addInChange(CMExistenceChange& change)
{
    // Has no effect if setCanvas has already counted this graphic.
    takeReference();
    ZCGraphic::addInChange(change);
}

void ZCPAttachmentGraphic::removeInChange(CMExistenceChange& change)
{
    // Must come before the test below, so that the count no longer includes this graphic. With two
    // graphics of one file, removing the first leaves 1 and no mark; removing the second leaves 0
    // and marks the file.
    dropReference();
    // The last graphic deleted: the saves from now on leave the file out of their trees, keeping it
    // only for undo, which takes the mark back. A graphic that leaves the canvas to join a group
    // still shows its file.
    if (m_attachment && m_attachment->clientCount() <= 0 && !ownerGroup())
        m_attachment->markForRemoval();
    ZCGraphic::removeInChange(change);
}
