/*
 * Converts between TIFF data in memory and lists of bitmaps, one TIFF directory to a bitmap. Both
 * directions open libtiff on a Buffer, whose procedures stand in for a file. Reading lets libtiff
 * decode to RGBA and repacks the result into a Cairo surface; writing unpacks surfaces into
 * uncompressed scanlines. Error messages reach the reader through a per-thread string that it
 * clears before opening.
 */
#include "ImageCodecs.h"

#include <algorithm>
#include <cairo.h>
#include <cstdarg>
#include <cstring>
#include <tiffio.h>

namespace pf::detail {

namespace {

// TIFF data in memory, read or written through libtiff's client procedures.
struct Buffer {
    // Output grows in bytes, while input only views the caller's data, which must outlive the
    // Buffer; writing chooses between them.
    std::vector<std::uint8_t> bytes;
    std::string_view input;
    toff_t at{0};
    bool writing{false};

    std::size_t size() const { return writing ? bytes.size() : input.size(); }
    const std::uint8_t* data() const
    {
        return writing ? bytes.data() : reinterpret_cast<const std::uint8_t*>(input.data());
    }
};

// Answers a short count near the end: with 10 bytes, position 8 and a request for 4, it copies 2.
// The end test must come before the subtraction, which is unsigned and would wrap.
tmsize_t readProc(thandle_t handle, void* data, tmsize_t length)
{
    auto* buffer = static_cast<Buffer*>(handle);
    if (length < 0 || buffer->at >= buffer->size())
        return 0;
    auto count = std::min<std::size_t>(static_cast<std::size_t>(length), buffer->size() - buffer->at);
    std::memcpy(data, buffer->data() + buffer->at, count);
    buffer->at += count;
    return static_cast<tmsize_t>(count);
}

// libtiff seeks back to patch offsets it wrote earlier, so a write may overwrite; the vector grows
// only when the write ends past it, and a gap left by a seek is filled with zeros.
tmsize_t writeProc(thandle_t handle, void* data, tmsize_t length)
{
    auto* buffer = static_cast<Buffer*>(handle);
    if (!buffer->writing || length < 0)
        return 0;
    auto end = buffer->at + static_cast<std::size_t>(length);
    if (end > buffer->bytes.size())
        buffer->bytes.resize(end);
    std::memcpy(buffer->bytes.data() + buffer->at, data, static_cast<std::size_t>(length));
    buffer->at = end;
    return length;
}

// The offset is unsigned, so a negative one arrives wrapped and comes out right in the modular
// sum. The position may lie past the end: reads then give 0 and writes grow the buffer.
toff_t seekProc(thandle_t handle, toff_t offset, int whence)
{
    auto* buffer = static_cast<Buffer*>(handle);
    toff_t base = whence == SEEK_CUR ? buffer->at : whence == SEEK_END ? buffer->size() : 0;
    buffer->at = base + offset;
    return buffer->at;
}

// The Buffer belongs to the function that opened it, so there is nothing to release.
int closeProc(thandle_t)
{
    return 0;
}
toff_t sizeProc(thandle_t handle)
{
    return static_cast<Buffer*>(handle)->size();
}
// Zero declines mapping, which leaves libtiff to use readProc.
int mapProc(thandle_t, void**, toff_t*)
{
    return 0;
}
void unmapProc(thandle_t, void*, toff_t)
{
}

// Kept per thread so that simultaneous reads do not mix their messages; a later error replaces an
// earlier one.
thread_local std::string lastTIFFError;

// Returning 1 tells libtiff the error is handled, so its global handler stays silent. Longer
// messages are cut to fit the array.
int errorHandler(TIFF*, void*, const char* module, const char* format, va_list arguments)
{
    char message[512];
    std::vsnprintf(message, sizeof message, format, arguments);
    lastTIFFError = std::string(module ? module : "TIFF") + ": " + message;
    return 1;
}

int warningHandler(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

// libtiff keeps the Buffer's address, so the Buffer must outlive the handle; the options are
// copied and can be freed at once.
TIFF* openBuffer(Buffer& buffer, const char* mode)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, errorHandler, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, warningHandler, nullptr);
    TIFF* tiff = TIFFClientOpenExt("memory", mode, &buffer, readProc, writeProc, seekProc, closeProc,
        sizeProc, mapProc, unmapProc, options);
    TIFFOpenOptionsFree(options);
    return tiff;
}

// The size in points from the resolution tags; 72 pixels to the inch when there are none.
Size pointSize(TIFF* tiff, std::uint32_t width, std::uint32_t height)
{
    float xResolution = 0, yResolution = 0;
    std::uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    // Turns pixels per centimetre into pixels per inch. At 300 to the inch, 300 pixels make 300 *
    // 72 / 300 = 72 points.
    double perInch = unit == RESUNIT_CENTIMETER ? 2.54 : 1;
    auto toPoints = [&](std::uint32_t pixels, float resolution) {
        // Written as a negation so that a NaN resolution is caught along with zero and negative
        // ones.
        if (unit == RESUNIT_NONE || !(resolution > 0))
            return static_cast<float>(pixels);
        return static_cast<float>(pixels * 72.0 / (resolution * perInch));
    };
    TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &xResolution);
    TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &yResolution);
    return {toPoints(width, xResolution), toPoints(height, yResolution)};
}

Ref<BitmapImageRep> readDirectory(TIFF* tiff, std::string& error)
{
    std::uint32_t width = 0, height = 0;
    std::uint16_t bitsPerSample = 1, samplesPerPixel = 1, extraCount = 0;
    std::uint16_t* extraSamples = nullptr;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bitsPerSample);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samplesPerPixel);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraSamples);
    // Tested before anything is allocated. 16384 by 16384 is exactly the pixel limit and passes;
    // 32767 by 32767 passes the side test but not the product.
    if (width == 0 || height == 0 || width > maximumImageSide || height > maximumImageSide
        || static_cast<long long>(width) * height > maximumImagePixels) {
        error = "the picture's size is out of range";
        return nullptr;
    }
    char message[1024] = "";
    if (!TIFFRGBAImageOK(tiff, message)) {
        error = message;
        return nullptr;
    }
    auto* surface
        = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
    // Cairo reports failure through the status, not by a null pointer.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        error = "no memory for the picture";
        return nullptr;
    }
    std::vector<std::uint32_t> raster(static_cast<std::size_t>(width) * height);
    // The top-left orientation makes row 0 the top one, as in Cairo. The final 0 asks libtiff to
    // carry on past decoding errors where it can.
    if (!TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 0)) {
        cairo_surface_destroy(surface);
        error = lastTIFFError.empty() ? "the pixels cannot be read" : lastTIFFError;
        return nullptr;
    }
    // libtiff answers premultiplied components, as Cairo keeps them.
    auto* pixels = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (std::uint32_t y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + y * stride);
        for (std::uint32_t x = 0; x < width; ++x) {
            // The raster is packed without gaps, while Cairo's rows lie stride bytes apart.
            // libtiff keeps red in the low byte and Cairo blue: opaque red goes from 0xFF0000FF to
            // 0xFFFF0000.
            std::uint32_t p = raster[y * width + x];
            row[x] = TIFFGetA(p) << 24 | TIFFGetR(p) << 16 | TIFFGetG(p) << 8 | TIFFGetB(p);
        }
    }
    // Cairo must be told that its pixels were changed directly.
    cairo_surface_mark_dirty(surface);
    // Only the first extra sample is examined, and one of unspecified meaning does not count as
    // alpha.
    bool hasAlpha = extraCount > 0
        && (extraSamples[0] == EXTRASAMPLE_ASSOCALPHA || extraSamples[0] == EXTRASAMPLE_UNASSALPHA);
    return make<BitmapImageRep>(
        surface, bitsPerSample, samplesPerPixel, hasAlpha, pointSize(tiff, width, height));
}

} // namespace

std::vector<Ref<BitmapImageRep>> readTIFF(std::string_view bytes, std::string& error)
{
    Buffer buffer;
    buffer.input = bytes;
    lastTIFFError.clear();
    TIFF* tiff = openBuffer(buffer, "rm");
    if (!tiff) {
        error = lastTIFFError.empty() ? "not TIFF" : lastTIFFError;
        return {};
    }
    std::vector<Ref<BitmapImageRep>> reps;
    // A directory that cannot be read is passed over; the others still count.
    int directories = 0;
    // Opening has already loaded the first directory, so each pass reads before it advances, for
    // at most 64 directories. The error may therefore be set even when some bitmaps are returned;
    // an empty list is what marks failure.
    do {
        if (auto rep = readDirectory(tiff, error))
            reps.push_back(std::move(rep));
    } while (++directories < 64 && TIFFReadDirectory(tiff));
    TIFFClose(tiff);
    return reps;
}

std::vector<std::uint8_t> writeTIFF(const std::vector<Ref<BitmapImageRep>>& reps)
{
    Buffer buffer;
    buffer.writing = true;
    TIFF* tiff = openBuffer(buffer, "w");
    if (!tiff)
        return {};
    for (auto& rep : reps) {
        auto* surface = rep->surface();
        // Finishes pending drawing before the pixels are read directly.
        cairo_surface_flush(surface);
        auto width = static_cast<std::uint32_t>(rep->pixelsWide());
        auto height = static_cast<std::uint32_t>(rep->pixelsHigh());
        bool alpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
        std::uint16_t samples = alpha ? 4 : 3;
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
        // The default strip size is worked out from the width, depth and sample tags, so those
        // must be set first.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        // The inverse of pointSize: 300 pixels shown at 72 points give 300 to the inch.
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(72.0 * width / rep->size().width));
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(72.0 * height / rep->size().height));
        if (alpha) {
            // Cairo's components are already multiplied by alpha and are written unchanged, so the
            // alpha is declared as associated.
            std::uint16_t extra[] = {EXTRASAMPLE_ASSOCALPHA};
            TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
        }
        auto* pixels = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        std::vector<std::uint8_t> line(static_cast<std::size_t>(width) * samples);
        for (std::uint32_t y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<const std::uint32_t*>(pixels + y * stride);
            for (std::uint32_t x = 0; x < width; ++x) {
                std::uint32_t p = row[x];
                auto* out = &line[x * samples];
                // Shifts make the byte order independent of the machine: 0x80402010 is written as
                // 40 20 10 80.
                out[0] = p >> 16 & 0xFF;
                out[1] = p >> 8 & 0xFF;
                out[2] = p & 0xFF;
                if (alpha)
                    out[3] = p >> 24;
            }
            if (TIFFWriteScanline(tiff, line.data(), y, 0) < 0) {
                TIFFClose(tiff);
                return {};
            }
        }
        // Ends this picture and starts a fresh directory, which is why every tag is set again for
        // each bitmap.
        TIFFWriteDirectory(tiff);
    }
    // Closing can still write through the Buffer, so the bytes are taken only afterwards.
    TIFFClose(tiff);
    return std::move(buffer.bytes);
}

} // namespace pf::detail
