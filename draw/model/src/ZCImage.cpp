/*
 * Holds a picture for a graphic and draws it from caches fitted to the size in device pixels. The
 * pixels come either from a delegate that draws on request or from the image kept in m_cache;
 * source() tells which. Upright drawing on screen uses a large and a small image, chosen and
 * resized by prepareCacheForBounds. Rotated or flipped drawing goes through an offscreen bitmap
 * that already contains the transformation, and printing bypasses these caches. m_originalSize
 * keeps the picture's natural size, while the cached images change size with the view.
 */
#include <ZeltBase/TextArchive.h>
#include <ZeltDraw/ZCCanvasDisplayer.h>
#include <ZeltDraw/ZCGraphic.h>
#include <ZeltDraw/ZCImage.h>
#include <cmath>
#include <pf/Alert.h>
#include <pf/Archiver.h>
#include <pf/CairoContext.h>
#include <pf/Class.h>
#include <pf/Data.h>
#include <pf/Dictionary.h>
#include <pf/ImageRep.h>
#include <pf/PS.h>
#include <pf/Pasteboard.h>
#include <utility>

namespace {

// A size in the current context's device pixels.
pf::Size deviceSize(pf::Size s)
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!context)
        return s;
    pf::Size d = context->currentmatrix().applyToSize(s);
    // A matrix that flips an axis yields a negative length there, so the signs are dropped.
    return {std::abs(d.width), std::abs(d.height)};
}

float wholePixels(float v)
{
    v = std::floor(v);
    return v > 0 ? v : 1;
}

bool isEmptySize(pf::Size s)
{
    return s.width == 0 || s.height == 0;
}

} // namespace

PF_DEFINE_CLASS(ZCImage, ZGObject);

ZCImage::ZCImage() = default;

// The images can outlive this object, and their delegate would then point at something gone. A
// delegate set to another object is left alone.
ZCImage::~ZCImage()
{
    for (pf::Image* image : {m_cache.get(), m_smallCache.get()})
        if (image && image->delegate() == this)
            image->setDelegate(nullptr);
}

pf::Size ZCImage::Offscreen::size() const
{
    return bitmap ? bitmap->size() : pf::ZeroSize;
}

pf::Ref<pf::Image> ZCImage::emptyImage()
{
    pf::Ref<pf::Image> image = pf::Image::make();
    image->setScalesWhenResized(true);
    image->setCachedSeparately(true);
    image->setFlipped(true);
    return image;
}

// Marks the image as needing to be saved, which initWithCoder avoids by assigning m_cache
// directly.
void ZCImage::setCache(pf::Ref<pf::Image> image)
{
    m_cache = std::move(image);
    m_cacheNeedsSaving = true;
}

// The small image is copied last, so that it takes over the settings made on the large one.
void ZCImage::takeSource(pf::Image& image)
{
    setCache(pf::Ref<pf::Image>(&image));
    m_originalSize = image.size();
    image.setScalesWhenResized(true);
    image.setDataRetained(true);
    image.setCachedSeparately(true);
    m_smallCache = image.copy();
}

// A null image gives an object without a picture, which can still draw through its delegate; an
// image with a zero side gives null, as later size ratios divide by its sides.
pf::Ref<ZCImage> ZCImage::imageWithImage(pf::Image* image)
{
    if (image && isEmptySize(image->size()))
        return nullptr;
    pf::Ref<ZCImage> made = pf::make<ZCImage>();
    if (image) {
        made->takeSource(*image);
        made->m_useDelegateAsSource = false;
    }
    return made;
}

// A source image read by the factories keeps its graphic as delegate.
static pf::Ref<ZCImage> adoptImage(pf::Image& image)
{
    pf::Ref<ZCImage> made = ZCImage::imageWithImage(&image);
    if (made)
        image.setDelegate(made.get());
    return made;
}

pf::Ref<ZCImage> ZCImage::imageWithData(const pf::Data& data)
{
    pf::Ref<pf::Image> image = pf::Image::fromData(data);
    if (!image)
        return nullptr;
    return adoptImage(*image);
}

pf::Ref<ZCImage> ZCImage::imageWithContentsOfFile(const std::string& path)
{
    pf::Ref<pf::Image> image = pf::Image::make();
    image->addRepresentationsFromFile(path);
    if (!image->bestRepresentation())
        return nullptr;
    // Must come before adoptImage, which records the image's size as the original size and refuses
    // an empty one.
    image->setSize(image->bestRepresentation()->size());
    return adoptImage(*image);
}

pf::Ref<ZCImage> ZCImage::imageWithPasteboard(pf::Pasteboard& pasteboard)
{
    pf::Ref<pf::Image> image = pf::imageFromPasteboard(pasteboard);
    if (!image)
        return nullptr;
    return adoptImage(*image);
}

void ZCImage::initWithDictionary(const pf::Dictionary& d)
{
    m_useDelegateAsSource = false;
    m_originalSize
        = {static_cast<float>(intForKey(d, "width", 0)), static_cast<float>(intForKey(d, "height", 0))};
}

pf::Ref<pf::MutableDictionary> ZCImage::archiveDictionary() const
{
    pf::Ref<pf::MutableDictionary> d = ZGObject::archiveDictionary();
    setInt(*d, static_cast<int>(m_originalSize.width), "width");
    setInt(*d, static_cast<int>(m_originalSize.height), "height");
    return d;
}

// Writes the original size and then the picture as TIFF, or no bytes if there is none.
// initWithCoder reads in the same order and leaves the caches alone when the bytes are empty.
void ZCImage::encodeWithCoder(pf::Coder& coder) const
{
    coder.encodeSize(m_originalSize);
    pf::Ref<pf::Data> tiff = m_cache ? m_cache->TIFFRepresentation() : nullptr;
    coder.encodeBytes(tiff ? tiff->bytes() : std::span<const std::uint8_t>{});
}

void ZCImage::initWithCoder(pf::Coder& coder)
{
    m_originalSize = coder.decodeSize();
    std::vector<std::uint8_t> bytes = coder.decodeBytes();
    if (!bytes.empty())
        if (pf::Ref<pf::Image> image = pf::Image::fromData(*pf::Data::make(bytes))) {
            m_cache = image;
            m_smallCache = image->copy();
            m_useDelegateAsSource = false;
        }
}

// Replaces the picture but keeps the scale at which the old one was shown. With an original size
// of 100 by 50 and a cache of 100 by 50 at zoom 2, the old picture showed at 50 by 25, half its
// size, so a new one of 300 by 200 is set to 150 by 100. The shown size is worked out before
// takeSource, which overwrites both m_cache and m_originalSize.
bool ZCImage::reinitFromImage(pf::Image* image, ZCCanvasDisplayer& view)
{
    float zoom = view.zoom();
    if (!image || isEmptySize(image->size()) || isEmptySize(m_originalSize) || zoom == 0)
        return false;
    m_transformCacheDirty = true;
    pf::Size shown
        = m_cache ? pf::Size{m_cache->size().width / zoom, m_cache->size().height / zoom} : pf::Size{1, 1};
    pf::Size now = image->size();
    pf::Size display{
        shown.width / m_originalSize.width * now.width, shown.height / m_originalSize.height * now.height};
    takeSource(*image);
    image->setSize(display);
    m_smallCache = image->copy();
    m_useDelegateAsSource = false;
    view.sendInspectorUpdate();
    return true;
}

bool ZCImage::reinitFromFile(const std::string& path, ZCCanvasDisplayer& view)
{
    pf::Ref<pf::Image> image = pf::Image::make();
    image->addRepresentationsFromFile(path);
    if (!image->bestRepresentation())
        return false;
    image->setSize(image->bestRepresentation()->size());
    if (!reinitFromImage(image.get(), view))
        return false;
    image->setDelegate(this);
    return true;
}

bool ZCImage::reinitFromPasteboard(pf::Pasteboard& pasteboard, ZCCanvasDisplayer& view)
{
    pf::Ref<pf::Image> image = pf::imageFromPasteboard(pasteboard);
    if (!image || !reinitFromImage(image.get(), view))
        return false;
    image->setDelegate(this);
    return true;
}

// The size of the large cached image, which prepareCacheForBounds changes, and not the picture's
// original size.
pf::Size ZCImage::size() const
{
    return m_cache ? m_cache->size() : pf::ZeroSize;
}

pf::CairoContext* ZCImage::transformCache() const
{
    const Offscreen& used = m_usingSmallTransformCache ? m_smallTransformCache : m_transformCache;
    return used.context.get();
}

ZCImageSource* ZCImage::source() const
{
    return m_useDelegateAsSource ? dynamic_cast<ZCImageSource*>(m_delegate.get()) : nullptr;
}

// Picks an image for the wanted pixel size, comparing widths where neither fits exactly. With a
// large image 400 wide, a target of 90 uses the small one, since 4 * 90 is below 400; a target of
// 1700 exceeds 4 * 400, so the two images swap roles; a target of 300 resizes the large one. The
// small image thus spares the large one from being shrunk far down.
pf::Image& ZCImage::prepareCacheForBounds(const pf::Rect& b)
{
    if (!m_cache)
        setCache(emptyImage());
    pf::Size wanted = b.size.width == 0 && b.size.height == 0 ? m_originalSize : b.size;
    wanted = deviceSize(wanted);
    pf::Size target{wholePixels(wanted.width), wholePixels(wanted.height)};
    pf::Size large = m_cache->size();
    pf::Size small = m_smallCache ? m_smallCache->size() : pf::ZeroSize;

    bool useSmall = false;
    bool resize = true;
    if (large == pf::ZeroSize) {
    } else if (large == target) {
        resize = false;
    } else if (small == target && m_smallCache) {
        useSmall = true;
        resize = false;
    } else if (4 * target.width < large.width) {
        useSmall = true;
    } else if (4 * large.width < target.width) {
        // Zoomed in far: the small image becomes the large one.
        std::swap(m_cache, m_smallCache);
        std::swap(m_cacheDirty, m_smallCacheDirty);
        if (!m_cache)
            m_cache = emptyImage();
        if (!m_smallCache)
            m_smallCache = emptyImage();
        m_cacheNeedsSaving = true;
    }
    if (useSmall && !m_smallCache)
        m_smallCache = emptyImage();
    pf::Image& chosen = useSmall ? *m_smallCache : *m_cache;
    bool& dirty = useSmall ? m_smallCacheDirty : m_cacheDirty;
    if (resize)
        chosen.setSize(target);
    // A delegate has to redraw after a resize or when the image is marked dirty. Without one, the
    // image is just scaled to its new size.
    if (ZCImageSource* drawer = source(); drawer && (resize || dirty)) {
        chosen.lockFocus();
        drawer->drawInRect({{0, 0}, chosen.size()});
        chosen.unlockFocus();
        dirty = false;
    }
    return chosen;
}

pf::CairoContext& ZCImage::prepareTransformCacheForGraphic(ZCGraphic& g)
{
    pf::Size frame = deviceSize(g.frameBounds().size);
    pf::Size window{std::floor(frame.width + 0.5f), std::floor(frame.height + 0.5f)};
    // A new bitmap has no picture yet, hence the dirty flag. Sides are at least one pixel, even
    // for a tiny frame.
    auto make = [&](Offscreen& offscreen) {
        offscreen.bitmap = pf::BitmapImageRep::make(
            std::max(1, static_cast<int>(window.width)), std::max(1, static_cast<int>(window.height)), true);
        offscreen.context = pf::CairoContext::forBitmap(*offscreen.bitmap, true);
        m_transformCacheDirty = true;
    };
    if (!m_transformCache.bitmap)
        make(m_transformCache);
    if (m_transformCache.size() == window) {
        m_usingSmallTransformCache = false;
    } else if (m_smallTransformCache.bitmap && m_smallTransformCache.size() == window) {
        m_usingSmallTransformCache = true;
    } else {
        // Read before the reset below, because the new window is compared with it: 100 by 100
        // against 800 by 800 takes the small slot.
        pf::Size main = m_transformCache.size();
        m_transformCache = {};
        m_smallTransformCache = {};
        m_usingSmallTransformCache = 4 * window.width < main.width && 4 * window.height < main.height;
        make(m_usingSmallTransformCache ? m_smallTransformCache : m_transformCache);
    }
    pf::CairoContext& context = *transformCache();
    if (m_transformCacheDirty) {
        // Must be worked out before the focus changes, since deviceSize uses the matrix of the
        // current context. The bounds are centred in the window: 100 in a window of 140 gives an
        // offset of 20.
        pf::Size bounds = deviceSize(g.bounds().size);
        pf::Point offset{(window.width - bounds.width) / 2, (window.height - bounds.height) / 2};
        pf::GraphicsContext::Focus focus(context);
        pf::ImageRep* best = m_cache ? m_cache->bestRepresentation() : nullptr;
        auto* bitmap = dynamic_cast<pf::BitmapImageRep*>(best);
        // Opaque pictures of one or two bits a pixel go over white, everything else over nothing.
        if (bitmap && !bitmap->hasAlpha() && bitmap->bitsPerPixel() <= 2) {
            pf::ps::setgray(pf::gray::White);
            pf::ps::rectfill(0, 0, window.width, window.height);
        } else {
            pf::ps::compositerect({{0, 0}, window}, pf::CompositingOperation::Clear);
        }
        bool saved = g.applyTransformationsInRect({{0, 0}, window}, {offset, bounds});
        pf::Rect r{{std::floor(offset.x + 0.5f), std::floor(offset.y + 0.5f)}, bounds};
        if (ZCImageSource* drawer = source()) {
            drawer->drawInRect(r);
        } else if (best) {
            // The offscreen view is flipped; representations draw upright in unflipped space.
            pf::ps::translate(0, 2 * r.minY() + bounds.height);
            // With the translation above, y becomes 2 * minY + height - y, which turns the
            // rectangle over in its own place: for minY 10 and height 40, 10 goes to 50 and 50 to
            // 10.
            pf::ps::scale(1, -1);
            m_cache->drawRepresentation(*best, r);
        }
        if (saved)
            pf::ps::grestore();
        m_transformCacheDirty = false;
    }
    return context;
}

void ZCImage::drawForGraphic(ZCGraphic& g)
{
    pf::ps::gsave();
    const pf::Rect& b = g.bounds();
    if (pf::GraphicsContext::currentOrRaise().isDrawingToScreen()) {
        if (g.isRotated() || g.isFlippedHorizontal() || g.isFlippedVertical()) {
            if (source()) {
                // With a delegate as source these images can be drawn again at need, so they are
                // let go. Otherwise m_cache holds the picture itself and must stay.
                m_cache = nullptr;
                m_smallCache = nullptr;
            }
            pf::CairoContext& rendering = prepareTransformCacheForGraphic(g);
            pf::Rect fb = g.frameBounds();
            pf::Size size = rendering.bitmap()->size();
            pf::ps::composite(
                {{0, 0}, size}, rendering, {fb.minX(), fb.maxY()}, pf::CompositingOperation::SourceOver);
        } else {
            m_transformCache = {};
            m_smallTransformCache = {};
            // Held: an image that fails to draw drops itself as the large image.
            pf::Ref<pf::Image> image(&prepareCacheForBounds(b));
            image->compositeToPoint({std::floor(b.minX() + 0.5f), std::floor(b.maxY() + 0.5f)},
                pf::CompositingOperation::SourceOver);
        }
    } else {
        // The y origin is negated to suit the scale by -1 below. Bounds from y 30 to 80 give a
        // rectangle from -80 to -30, which the scale turns back into 30 to 80.
        pf::Rect r{{std::floor(b.minX() + 0.5f), -std::floor(b.maxY() + 0.5f)}, b.size};
        if (ZCImageSource* drawer = source()) {
            // Printing bypasses the caches: the delegate draws at full resolution in place.
            drawer->drawInRect(b);
        } else if (pf::ImageRep* best = m_cache ? m_cache->bestRepresentation() : nullptr) {
            pf::ps::scale(1, -1);
            m_cache->drawRepresentation(*best, r);
        }
    }
    pf::ps::grestore();
}

// Drops the image just if it is the large one, tells the user, and returns null, so no substitute
// is offered.
pf::Ref<pf::Image> ZCImage::imageDidNotDraw(pf::Image& image, const pf::Rect&)
{
    if (&image == m_cache.get())
        m_cache = nullptr;
    pf::runAlertPanel("Import Image", "Unable to import image into Application.", "");
    return nullptr;
}
