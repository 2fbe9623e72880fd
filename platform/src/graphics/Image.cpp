/*
 * Manages images as lists of representations, with a bitmap cache rendered at the image's size
 * from the best of them. Compositing draws that cache into the current context, and lockFocus
 * makes it the target of drawing. An image without representations adopts its cache as the only
 * one; m_cacheIsRepresentation marks this, and recache() then leaves the bitmap alone because it
 * is the picture itself. Named images are shared through one table that keeps them alive.
 */
#include "ImageCodecs.h"

#include <cairo.h>
#include <cmath>
#include <map>
#include <pf/Bundle.h>
#include <pf/CairoContext.h>
#include <pf/Class.h>
#include <pf/Data.h>
#include <pf/Exception.h>
#include <pf/FileManager.h>
#include <pf/Image.h>
#include <pf/ImageRep.h>
#include <pf/Log.h>

namespace pf {

namespace {

// Each key equals the m_name of its image, and setName keeps the two in step. The Ref keeps a
// named image alive until its name is changed or cleared.
std::map<std::string, Ref<Image>, std::less<>>& namedImages()
{
    static std::map<std::string, Ref<Image>, std::less<>> images;
    return images;
}

std::vector<Ref<ImageRep>> representationsFrom(const Data& data)
{
    std::vector<Ref<ImageRep>> reps;
    // Data recognized as EPS is never tried as a bitmap: if no EPS representation can be made of
    // it, the list is empty.
    if (detail::sniffImageFormat(data.view()) == detail::ImageFormat::EPS) {
        if (auto eps = EPSImageRep::fromData(data))
            reps.emplace_back(std::move(eps));
        return reps;
    }
    for (auto& bitmap : BitmapImageRep::fromData(data))
        reps.emplace_back(std::move(bitmap));
    return reps;
}

// Only a regular file's bytes: a folder or a named pipe under a picture's name is no picture, and is
// never waited on.
Ref<Data> contentsOfFile(const std::string& path)
{
    std::optional<std::string> bytes = FileManager::contentsOfFile(path);
    return bytes ? Data::withString(*bytes) : nullptr;
}

int pixelsFor(float points)
{
    // Rounds to the nearest pixel but never below one: 10.4 gives 10, 10.5 gives 11 and 0.2 gives
    // 1.
    return std::max(1, static_cast<int>(std::lround(points)));
}

// With scale the picture is stretched to the new pixels. Without it the pixels keep their size and
// the bottom edge stays in place: going from 10 to 15 rows shifts the picture down by 5 and leaves
// the new rows on top, while going to 6 rows cuts 4 off the top.
Ref<BitmapImageRep> copyBitmap(const BitmapImageRep& bitmap, int pixelsWide, int pixelsHigh, bool scale)
{
    auto copy = BitmapImageRep::make(pixelsWide, pixelsHigh, bitmap.hasAlpha());
    auto* cr = cairo_create(copy->surface());
    cairo_surface_flush(bitmap.surface());
    if (scale)
        cairo_scale(cr, static_cast<double>(pixelsWide) / bitmap.pixelsWide(),
            static_cast<double>(pixelsHigh) / bitmap.pixelsHigh());
    else
        cairo_translate(cr, 0, pixelsHigh - bitmap.pixelsHigh());
    cairo_set_source_surface(cr, bitmap.surface(), 0, 0);
    // The source operator copies alpha as it is instead of blending it with what the new bitmap
    // holds.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return copy;
}

} // namespace

Image::Image(Size size)
    : m_size(size)
{
}

Image::~Image() = default;

Ref<Image> Image::make(Size size)
{
    return pf::make<Image>(size);
}

Ref<Image> Image::fromFile(const std::string& path)
{
    auto image = make();
    if (!image->addRepresentationsFromFile(path))
        return nullptr;
    return image;
}

Ref<Image> Image::fromData(const Data& data)
{
    auto reps = representationsFrom(data);
    if (reps.empty()) {
        log("Cannot make an image of %zu bytes.", data.length());
        return nullptr;
    }
    // The first representation sets the image's size, even if a later one has more pixels.
    auto image = make(reps.front()->size());
    for (auto& rep : reps)
        image->addRepresentation(*rep);
    return image;
}

Ref<Image> Image::named(std::string_view name)
{
    auto& images = namedImages();
    // Registered images come before the bundle's files, so a loaded image is read once and then
    // shared. A file that can't be read is not registered and is tried again on the next call.
    if (auto found = images.find(name); found != images.end())
        return found->second;
    auto path = Bundle::main().pathForImageResource(name);
    if (!path)
        return nullptr;
    auto image = fromFile(*path);
    if (image)
        image->setName(std::string(name));
    return image;
}

const std::vector<std::string>& Image::imageFileTypes()
{
    static const std::vector<std::string> types{"tiff", "tif", "png", "eps"};
    return types;
}

PF_DEFINE_CLASS_WITHOUT_FACTORY(Image, Object);

bool Image::setName(std::string name)
{
    if (name == m_name)
        return true;
    auto& images = namedImages();
    // A name in use by another image is refused and nothing changes. An empty name is accepted and
    // takes the image out of the table.
    if (!name.empty() && images.contains(name))
        return false;
    // The table may hold the last reference to this image, and erasing its entry would then
    // destroy the object in the middle of this method.
    Ref<Image> protect(this);
    if (!m_name.empty())
        images.erase(m_name);
    m_name = std::move(name);
    if (!m_name.empty())
        images.emplace(m_name, protect);
    return true;
}

void Image::setSize(Size size)
{
    if (size == m_size)
        return;
    m_size = size;
    // Other images just render their cache again at the new size, but here the bitmap is the only
    // copy of the drawing, so its pixels have to be carried over.
    if (m_cacheIsRepresentation && m_cache && size.width > 0 && size.height > 0) {
        // The drawing made into an empty image is its picture: it goes along to the new size.
        auto resized
            = copyBitmap(*m_cache, pixelsFor(size.width), pixelsFor(size.height), m_scalesWhenResized);
        resized->setSize(size);
        // The list and m_cache have to refer to the same bitmap, so both are changed together.
        std::replace(m_representations.begin(), m_representations.end(), Ref<ImageRep>(m_cache),
            Ref<ImageRep>(resized));
        m_cache = resized;
        return;
    }
    recache();
}

void Image::addRepresentation(ImageRep& rep)
{
    m_representations.emplace_back(rep);
    recache();
}

void Image::removeRepresentation(ImageRep& rep)
{
    // Erasing may drop the last reference, and rep has to stay valid until the method ends.
    Ref<ImageRep> protect(rep);
    std::erase(m_representations, protect);
    // The flag is cleared along with the cache; left set, it would make recache() keep the next
    // rendered cache as if it were the picture.
    if (m_cache.get() == &rep) {
        m_cache = nullptr;
        m_cacheIsRepresentation = false;
    }
    recache();
}

bool Image::addRepresentationsFromFile(const std::string& path)
{
    auto data = contentsOfFile(path);
    auto reps = data ? representationsFrom(*data) : std::vector<Ref<ImageRep>>();
    if (reps.empty()) {
        log("Cannot read an image from %s.", path.c_str());
        return false;
    }
    // Only an image without a size takes one from the file; a size given earlier stays.
    if (m_size.width == 0 && m_size.height == 0)
        m_size = reps.front()->size();
    for (auto& rep : reps)
        addRepresentation(*rep);
    return true;
}

// The bitmap with the most pixels wins, and the earlier one on a tie. Without bitmaps the first
// representation of another kind is used, and an image with none gives null. Counting in long long
// matters: 50000 by 50000 pixels exceed a 32-bit int.
ImageRep* Image::bestRepresentation() const
{
    ImageRep* best = nullptr;
    long long most = -1;
    for (auto& rep : m_representations) {
        if (!dynamic_cast<BitmapImageRep*>(rep.get()))
            continue;
        long long pixels = static_cast<long long>(rep->pixelsWide()) * rep->pixelsHigh();
        if (pixels > most) {
            most = pixels;
            best = rep.get();
        }
    }
    if (!best && !m_representations.empty())
        best = m_representations.front().get();
    return best;
}

void Image::recache()
{
    // A dropped cache is rendered again by the next call of cache().
    if (!m_cacheIsRepresentation)
        m_cache = nullptr;
}

// Makes a bitmap of the given size and draws the best representation into it, stretched to fill it
// or at its own size from the origin, depending on m_scalesWhenResized. An image with no
// representation gets the bitmap undrawn, ready for lockFocus.
Ref<BitmapImageRep> Image::renderCache(Size size) const
{
    auto cache = BitmapImageRep::make(pixelsFor(size.width), pixelsFor(size.height), true);
    cache->setSize(size);
    auto* best = bestRepresentation();
    if (!best)
        return cache;
    auto context = CairoContext::forBitmap(*cache);
    GraphicsContext::Focus focus(*context);
    Rect whole{{}, size};
    bool drawn = m_scalesWhenResized ? best->drawInRect(whole) : best->drawAtPoint({});
    if (!drawn && m_delegate) {
        // If drawing fails, the delegate may offer another image, whose best representation fills
        // the whole area. The cast is needed because the delegate takes a mutable image while this
        // method is const.
        auto substitute = m_delegate->imageDidNotDraw(*const_cast<Image*>(this), whole);
        if (auto* rep = substitute ? substitute->bestRepresentation() : nullptr)
            rep->drawInRect(whole);
    }
    return cache;
}

BitmapImageRep& Image::cache()
{
    // Pixel counts decide, not points: a change from 10 to 10.2 points still needs 10 pixels and
    // keeps the cache.
    if (!m_cache || m_cache->pixelsWide() != pixelsFor(m_size.width)
        || m_cache->pixelsHigh() != pixelsFor(m_size.height)) {
        m_cache = renderCache(m_size);
        // From here on the blank bitmap counts as the image's picture, so what is drawn into it
        // survives recache().
        if (m_representations.empty()) {
            m_representations.emplace_back(m_cache);
            m_cacheIsRepresentation = true;
        }
    }
    return *m_cache;
}

void Image::lockFocus()
{
    // Raises before anything is pushed, so a failed call needs no unlockFocus. The negated test
    // refuses NaN too.
    if (!(m_size.width > 0 && m_size.height > 0))
        raise(InvalidArgumentException, "lockFocus on an image of size %g by %g",
            static_cast<double>(m_size.width), static_cast<double>(m_size.height));
    // If the image has representations of its own, the drawing lands only in the rendered cache
    // and is lost when recache() drops it.
    auto context = CairoContext::forBitmap(cache(), m_isFlipped);
    GraphicsContext::pushCurrent(*context);
    ++m_focusDepth;
}

void Image::unlockFocus()
{
    if (!m_focusDepth)
        raise(InternalInconsistencyException, "unlockFocus on an image without focus");
    --m_focusDepth;
    // This pops whatever context is on top, so images locked inside one another have to be
    // unlocked in reverse order.
    GraphicsContext::popCurrent();
}

void Image::composite(Point to, const Rect& from, CompositingOperation op, float fraction)
{
    // The context is asked for first, so a call without one raises even for an image of no size,
    // which otherwise draws nothing.
    auto& context = GraphicsContext::currentOrRaise();
    if (!(m_size.width > 0 && m_size.height > 0))
        return;
    context.compositeImage(cache(), from, to, op, fraction);
}

void Image::compositeToPoint(Point to, CompositingOperation op)
{
    composite(to, {{}, m_size}, op, 1);
}

void Image::compositeToPoint(Point to, const Rect& from, CompositingOperation op)
{
    composite(to, from, op, 1);
}

void Image::dissolveToPoint(Point to, float fraction)
{
    composite(to, {{}, m_size}, CompositingOperation::SourceOver, fraction);
}

void Image::dissolveToPoint(Point to, const Rect& from, float fraction)
{
    composite(to, from, CompositingOperation::SourceOver, fraction);
}

bool Image::drawRepresentation(ImageRep& rep, const Rect& rect)
{
    // The delegate is asked only after the representation has failed. The result is false when
    // there is no substitute or it fails as well.
    if (rep.drawInRect(rect))
        return true;
    auto substitute = m_delegate ? m_delegate->imageDidNotDraw(*this, rect) : nullptr;
    auto* other = substitute ? substitute->bestRepresentation() : nullptr;
    return other && other->drawInRect(rect);
}

Ref<Data> Image::TIFFRepresentation()
{
    std::vector<Ref<BitmapImageRep>> bitmaps;
    for (auto& rep : m_representations) {
        if (auto* bitmap = dynamic_cast<BitmapImageRep*>(rep.get()))
            bitmaps.emplace_back(bitmap);
    }
    // Without a bitmap, as with EPS alone, the rendered cache is written instead. For an image
    // with no representations, cache() also adopts the new bitmap, so this call can change the
    // image. Without a size there is nothing to render, and the result is null.
    if (bitmaps.empty()) {
        if (!(m_size.width > 0 && m_size.height > 0))
            return nullptr;
        bitmaps.emplace_back(cache());
    }
    return BitmapImageRep::TIFFRepresentation(bitmaps);
}

// The copy shares its representations with this image, except for an adopted cache, which gets its
// own pixels. A rendered cache is not carried over, since the copy makes one when needed. The name
// stays behind too, as the table allows one image per name.
Ref<Image> Image::copy() const
{
    auto image = make(m_size);
    for (auto& rep : m_representations) {
        if (rep == m_cache && m_cacheIsRepresentation) {
            // Drawing into the copy must not draw into this image.
            auto bitmap = copyBitmap(*m_cache, m_cache->pixelsWide(), m_cache->pixelsHigh(), false);
            bitmap->setSize(m_cache->size());
            // Added to the list directly, together with the cache and its flag, so that the copy
            // treats the bitmap as its picture just as this image does.
            image->m_representations.emplace_back(bitmap);
            image->m_cache = bitmap;
            image->m_cacheIsRepresentation = true;
        } else {
            image->m_representations.push_back(rep);
        }
    }
    image->m_scalesWhenResized = m_scalesWhenResized;
    image->m_isFlipped = m_isFlipped;
    image->m_isDataRetained = m_isDataRetained;
    image->m_isCachedSeparately = m_isCachedSeparately;
    image->m_delegate = m_delegate;
    return image;
}

} // namespace pf
