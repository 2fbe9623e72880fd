/*
 * Holds pictures as Cairo image surfaces and moves them between files, drawing contexts and
 * memory. Reading picks a decoder by the leading bytes and yields one representation per decoded
 * picture; writing encodes the surface as PNG or TIFF into Data. Each BitmapImageRep owns its
 * surface and releases it on destruction. Code that touches pixel memory directly must flush the
 * surface before reading and call pixelsDidChange() after writing, because Cairo may hold drawing
 * or cached state of its own.
 */
#include "CairoSupport.h"
#include "ImageCodecs.h"

#include <cairo.h>
#include <cstring>
#include <fstream>
#include <pf/CairoContext.h>
#include <pf/Class.h>
#include <pf/Data.h>
#include <pf/Exception.h>
#include <pf/GraphicsContext.h>
#include <pf/ImageRep.h>
#include <pf/Log.h>

namespace pf {

PF_DEFINE_CLASS_WITHOUT_FACTORY(ImageRep, Object);

bool ImageRep::drawAtPoint(Point p)
{
    return drawInRect({p, m_size});
}

bool ImageRep::drawInRect(const Rect& r)
{
    return GraphicsContext::currentOrRaise().drawImage(*this, r);
}

// Takes over the caller's reference to the surface without adding one, so the caller must not
// destroy it afterwards. The pixel dimensions come from the surface, while size is the drawing
// size and may differ.
BitmapImageRep::BitmapImageRep(
    cairo_surface_t* surface, int bitsPerSample, int samplesPerPixel, bool hasAlpha, Size size)
    : m_surface(surface)
{
    m_size = size;
    m_pixelsWide = cairo_image_surface_get_width(surface);
    m_pixelsHigh = cairo_image_surface_get_height(surface);
    m_bitsPerSample = bitsPerSample;
    m_samplesPerPixel = samplesPerPixel;
    m_hasAlpha = hasAlpha;
}

BitmapImageRep::~BitmapImageRep()
{
    cairo_surface_destroy(m_surface);
}

Ref<BitmapImageRep> BitmapImageRep::make(int pixelsWide, int pixelsHigh, bool hasAlpha)
{
    // Checked before Cairo is asked for memory; both sides must lie between 1 and the maximum.
    if (pixelsWide <= 0 || pixelsHigh <= 0 || pixelsWide > detail::maximumImageSide
        || pixelsHigh > detail::maximumImageSide)
        raise(InvalidArgumentException, "a bitmap of %d by %d pixels cannot be made", pixelsWide, pixelsHigh);
    auto* surface = cairo_image_surface_create(
        hasAlpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, pixelsWide, pixelsHigh);
    // Cairo reports failure through the status of a surface it still returns, so that surface is
    // destroyed before raising.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        raise(GenericException, "no memory for a bitmap of %d by %d pixels", pixelsWide, pixelsHigh);
    }
    // A new surface is all zeros, which is transparent with alpha but black without it, so opaque
    // bitmaps are painted white.
    if (!hasAlpha) {
        auto* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    return pf::make<BitmapImageRep>(surface, 8, hasAlpha ? 4 : 3, hasAlpha,
        Size{static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh)});
}

std::vector<Ref<BitmapImageRep>> BitmapImageRep::fromData(const Data& data)
{
    std::string error;
    std::vector<Ref<BitmapImageRep>> reps;
    // Only PNG and TIFF are decoded here; a recognised EPS falls to the default case as well.
    // Failure is logged and gives an empty vector, not an exception.
    switch (detail::sniffImageFormat(data.view())) {
    case detail::ImageFormat::PNG:
        reps = detail::readPNG(data.view(), error);
        break;
    case detail::ImageFormat::TIFF:
        reps = detail::readTIFF(data.view(), error);
        break;
    default:
        error = "neither PNG nor TIFF";
        break;
    }
    if (reps.empty())
        log("Cannot read a bitmap from %zu bytes: %s.", data.length(), error.c_str());
    return reps;
}

Ref<BitmapImageRep> BitmapImageRep::fromContext(GraphicsContext& context, const Rect& rect)
{
    // Pixels can be copied only from a Cairo context that draws into a bitmap; others give null,
    // as does a rectangle that covers no device pixels.
    auto* cairoContext = dynamic_cast<CairoContext*>(&context);
    if (!cairoContext || !cairoContext->bitmap())
        return nullptr;
    auto area
        = detail::deviceBounds(cairoContext->cairo(), rect.minX(), rect.minY(), rect.width(), rect.height());
    if (area.width <= 0 || area.height <= 0)
        return nullptr;
    auto copy = make(area.width, area.height, true);
    auto* source = cairoContext->bitmap()->surface();
    cairo_surface_flush(source);
    auto* cr = cairo_create(copy->surface());
    // The negative offset brings the area's corner to the copy's origin: with area.x at 10, source
    // column 10 lands in column 0. The SOURCE operator then copies colour and alpha unblended.
    cairo_set_source_surface(cr, source, -area.x, -area.y);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return copy;
}

PF_DEFINE_CLASS_WITHOUT_FACTORY(BitmapImageRep, ImageRep);

BitmapImageRep::Pixel BitmapImageRep::pixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_pixelsWide || y >= m_pixelsHigh)
        raise(RangeException, "pixel (%d, %d) lies outside a bitmap of %d by %d", x, y, m_pixelsWide,
            m_pixelsHigh);
    cairo_surface_flush(m_surface);
    // Rows are stepped by Cairo's stride in bytes, which may include padding, and only then
    // indexed as 32-bit pixels.
    auto* row = cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
    std::uint32_t value = reinterpret_cast<const std::uint32_t*>(row)[x];
    // The top byte of an RGB24 pixel is undefined, so it must not be read as alpha.
    bool opaque = cairo_image_surface_get_format(m_surface) == CAIRO_FORMAT_RGB24;
    unsigned alpha = opaque ? 255 : value >> 24;
    auto unpremultiply = [&](unsigned component) -> std::uint8_t {
        if (alpha == 0)
            return 0;
        // Cairo stores colour already multiplied by alpha. Adding half of alpha rounds the
        // division to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128.
        return static_cast<std::uint8_t>((component * 255 + alpha / 2) / alpha);
    };
    return {unpremultiply(value >> 16 & 0xFF), unpremultiply(value >> 8 & 0xFF), unpremultiply(value & 0xFF),
        static_cast<std::uint8_t>(alpha)};
}

Ref<Data> BitmapImageRep::PNGRepresentation() const
{
    std::vector<std::uint8_t> bytes;
    // Cairo takes a plain function pointer, so the lambda captures nothing and reaches the vector
    // through the closure argument. It is called repeatedly, each time appending a piece.
    auto write = [](void* closure, const unsigned char* data, unsigned int length) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
        out->insert(out->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    };
    cairo_surface_flush(m_surface);
    if (cairo_surface_write_to_png_stream(m_surface, write, &bytes) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return Data::make(std::move(bytes));
}

bool BitmapImageRep::writePNG(const std::string& path) const
{
    auto png = PNGRepresentation();
    if (!png)
        return false;
    // If the file cannot be opened, the stream is already in a failed state, the write does
    // nothing and the result is false.
    std::ofstream file(path, std::ios::binary);
    file.write(
        reinterpret_cast<const char*>(png->bytes().data()), static_cast<std::streamsize>(png->length()));
    return static_cast<bool>(file);
}

Ref<Data> BitmapImageRep::TIFFRepresentation() const
{
    // Ref needs a non-const object; the cast lets this bitmap go through the list version as its
    // single picture.
    return TIFFRepresentation({Ref<BitmapImageRep>(const_cast<BitmapImageRep*>(this))});
}

Ref<Data> BitmapImageRep::TIFFRepresentation(const std::vector<Ref<BitmapImageRep>>& reps)
{
    auto bytes = detail::writeTIFF(reps);
    // An empty encoding means failure and is turned into null, as for PNG.
    if (bytes.empty())
        return nullptr;
    return Data::make(std::move(bytes));
}

void BitmapImageRep::pixelsDidChange()
{
    cairo_surface_mark_dirty(m_surface);
}

namespace detail {

ImageFormat sniffImageFormat(std::string_view bytes)
{
    if (bytes.starts_with("\x89PNG\r\n\x1a\n"))
        return ImageFormat::PNG;
    // The explicit length keeps the zero byte in each signature; a plain literal would be cut off
    // at it.
    if (bytes.starts_with(std::string_view("II*\0", 4)) || bytes.starts_with(std::string_view("MM\0*", 4)))
        return ImageFormat::TIFF;
    if (bytes.starts_with("%!PS") || bytes.starts_with("\xC5\xD0\xD3\xC6"))
        return ImageFormat::EPS;
    return ImageFormat::Unknown;
}

std::vector<Ref<BitmapImageRep>> readPNG(std::string_view bytes, std::string& error)
{
    // The header's own depth and colour type, for what the bitmap reports of itself.
    if (bytes.size() < 33 || bytes.substr(12, 4) != "IHDR") {
        error = "the PNG header is missing";
        return {};
    }
    // PNG stores its numbers with the highest byte first, so the bytes 0, 0, 1, 0 make 256. The
    // unsigned char casts prevent sign extension of bytes above 127.
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24
            | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16
            | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8
            | static_cast<unsigned char>(bytes[at + 3]);
    };
    std::uint32_t width = u32(16), height = u32(20);
    // The limits are tested on the header, before Cairo decodes anything. The product is formed in
    // long long so that it cannot wrap at 32 bits.
    if (width == 0 || height == 0 || width > maximumImageSide || height > maximumImageSide
        || static_cast<long long>(width) * height > maximumImagePixels) {
        error = "the picture's size is out of range";
        return {};
    }
    int depth = static_cast<unsigned char>(bytes[24]);
    int colorType = static_cast<unsigned char>(bytes[25]);
    // Indexed by colour type: grey, RGB, palette, grey with alpha, and RGB with alpha have
    // entries; the zeros mark types PNG does not define. A palette pixel counts as one sample.
    static constexpr int samples[] = {1, 0, 3, 1, 2, 0, 4};
    int samplesPerPixel = colorType <= 6 ? samples[colorType] : 0;
    if (!samplesPerPixel) {
        error = "the PNG colour type is unknown";
        return {};
    }

    struct Reader {
        std::string_view bytes;
        std::size_t at;
    } reader{bytes, 0};
    auto read = [](void* closure, unsigned char* data, unsigned int length) {
        auto* r = static_cast<Reader*>(closure);
        // Comparing with the bytes left avoids an overflowing sum, and at never passes the end.
        // Truncated data thus becomes a read error.
        if (r->bytes.size() - r->at < length)
            return CAIRO_STATUS_READ_ERROR;
        std::memcpy(data, r->bytes.data() + r->at, length);
        r->at += length;
        return CAIRO_STATUS_SUCCESS;
    };
    auto* surface = cairo_image_surface_create_from_png_stream(read, &reader);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        return {};
    }
    // A palette, grey or RGB picture can carry transparency outside its colour type, so the format
    // Cairo chose is consulted too.
    bool hasAlpha
        = colorType == 4 || colorType == 6 || cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    Size size{static_cast<float>(width), static_cast<float>(height)};
    std::vector<Ref<BitmapImageRep>> reps;
    // The new object now owns the surface, so it is not destroyed here. Depth and sample count
    // describe the file: a 16-bit PNG reports 16 whatever the surface holds.
    reps.push_back(pf::make<BitmapImageRep>(surface, depth, samplesPerPixel, hasAlpha, size));
    return reps;
}

} // namespace detail

} // namespace pf
