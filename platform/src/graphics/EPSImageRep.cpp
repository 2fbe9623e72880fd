/*
 * Reads EPS pictures and draws them through Ghostscript, by way of libspectre, at the pixel size
 * asked for. fromData() only checks the header and finds the bounding box; nothing is interpreted
 * until renderedSurface() first needs a picture. That call creates the Renderer, which writes the
 * PostScript to a temporary file, opens it and later caches the drawn surfaces. A document that
 * fails to open is remembered as failed, so later calls return null at once.
 */
#include "ImageCodecs.h"

#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <libspectre/spectre.h>
#include <optional>
#include <pf/Class.h>
#include <pf/Data.h>
#include <pf/ImageRep.h>
#include <pf/Log.h>
#include <unistd.h>

namespace pf {

namespace {

// The PostScript part of an EPS file, without the binary header of the DOS form.
std::string_view postscriptOf(std::string_view bytes)
{
    // These four bytes open the DOS form, whose binary header is 30 bytes long. Other input is
    // returned whole and judged by the caller; a header that is cut short gives an empty view,
    // which fromData() rejects.
    if (!bytes.starts_with("\xC5\xD0\xD3\xC6"))
        return bytes;
    if (bytes.size() < 30)
        return {};
    // Reads four bytes with the least significant first, whatever the byte order of the machine:
    // 1E 00 00 00 gives 30.
    auto u32 = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
        return value;
    };
    // The length is compared with what remains after start rather than adding the two, since a
    // 32-bit sum could wrap round and pass the test.
    std::uint32_t start = u32(4), length = u32(8);
    if (start > bytes.size() || length > bytes.size() - start)
        return {};
    return bytes.substr(start, length);
}

// The %%HiResBoundingBox, else the %%BoundingBox, of the header comments.
std::optional<Rect> boundingBoxOf(std::string_view postscript)
{
    // Without %%EndComments, find() gives npos and the whole text is searched. A key whose value
    // is not four numbers, such as "(atend)", or whose box is empty falls through to the next key.
    // "10 20 110 70" gives origin (10, 20) and size 100 by 50.
    auto header = postscript.substr(0, postscript.find("%%EndComments"));
    for (std::string_view key : {"%%HiResBoundingBox:", "%%BoundingBox:"}) {
        auto at = header.find(key);
        if (at == std::string_view::npos)
            continue;
        auto end = header.find_first_of("\r\n", at);
        // The line is copied because sscanf needs a terminating null, and so that it cannot read
        // numbers from the lines after it.
        std::string line(
            header.substr(at + key.size(), end == std::string_view::npos ? end : end - at - key.size()));
        double llx, lly, urx, ury;
        if (std::sscanf(line.c_str(), "%lf %lf %lf %lf", &llx, &lly, &urx, &ury) == 4 && urx > llx
            && ury > lly)
            return makeRect(static_cast<float>(llx), static_cast<float>(lly), static_cast<float>(urx - llx),
                static_cast<float>(ury - lly));
    }
    return std::nullopt;
}

} // namespace

// Ghostscript reads documents from files: the PostScript is written to a temporary file for the life of
// the representation. The last two pictures drawn are kept.
struct EPSImageRep::Renderer {
    std::string path;
    SpectreDocument* document{nullptr};
    bool failed{false};
    struct Picture {
        int width, height;
        cairo_surface_t* surface;
    };
    std::vector<Picture> pictures;

    // Copes with an open() that stopped at any step: only what was created is released. The
    // document is freed before its file is removed.
    ~Renderer()
    {
        for (auto& picture : pictures)
            cairo_surface_destroy(picture.surface);
        if (document)
            spectre_document_free(document);
        if (!path.empty())
            unlink(path.c_str());
    }

    bool open(std::string_view postscript)
    {
        const char* folder = std::getenv("TMPDIR");
        std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/pf-eps-XXXXXX";
        int file = mkstemp(pattern.data());
        if (file < 0)
            return false;
        // Stored as soon as the file exists, so that the destructor removes it even when the write
        // or the load fails.
        path = pattern;
        bool written
            = ::write(file, postscript.data(), postscript.size()) == static_cast<ssize_t>(postscript.size());
        close(file);
        if (!written)
            return false;
        document = spectre_document_new();
        spectre_document_load(document, path.c_str());
        return spectre_document_status(document) == SPECTRE_STATUS_SUCCESS
            && spectre_document_get_n_pages(document) > 0;
    }
};

EPSImageRep::EPSImageRep(Ref<Data> data, Rect boundingBox)
    : m_data(std::move(data))
    , m_boundingBox(boundingBox)
{
    // The size is that of the bounding box. The pixel counts and sample fields stay zero because
    // the picture has no pixel grid until one is asked for.
    m_size = boundingBox.size;
    m_pixelsWide = m_pixelsHigh = 0;
    m_bitsPerSample = 0;
    m_samplesPerPixel = 0;
    m_hasAlpha = false;
}

// Defined here because the owning pointer to Renderer needs the complete type to delete it.
EPSImageRep::~EPSImageRep() = default;

Ref<EPSImageRep> EPSImageRep::fromData(const Data& data)
{
    auto postscript = postscriptOf(data.view());
    if (!postscript.starts_with("%!PS-Adobe")) {
        log("Cannot read EPS from %zu bytes: not PostScript.", data.length());
        return nullptr;
    }
    auto box = boundingBoxOf(postscript);
    if (!box) {
        log("Cannot read EPS from %zu bytes: no bounding box.", data.length());
        return nullptr;
    }
    return make<EPSImageRep>(Data::make(data.bytes()), *box);
}

PF_DEFINE_CLASS_WITHOUT_FACTORY(EPSImageRep, ImageRep);

// The surface belongs to the cache and must not be destroyed by the caller. Drawing further sizes
// can evict it, so a caller that keeps it longer needs its own Cairo reference. Null means a size
// out of range or a failure in Ghostscript.
cairo_surface_t* EPSImageRep::renderedSurface(int pixelsWide, int pixelsHigh)
{
    if (pixelsWide <= 0 || pixelsHigh <= 0 || pixelsWide > detail::maximumImageSide
        || pixelsHigh > detail::maximumImageSide)
        return nullptr;
    if (!m_renderer) {
        m_renderer = std::make_unique<Renderer>();
        if (!m_renderer->open(postscriptOf(m_data->view()))) {
            log("Ghostscript cannot read the EPS picture.");
            m_renderer->failed = true;
        }
    }
    if (m_renderer->failed)
        return nullptr;
    auto& pictures = m_renderer->pictures;
    for (auto& picture : pictures) {
        if (picture.width == pixelsWide && picture.height == pixelsHigh)
            return picture.surface;
    }

    SpectrePage* page = spectre_document_get_page(m_renderer->document, 0);
    if (!page)
        return nullptr;
    int pageWidth = 0, pageHeight = 0;
    spectre_page_get_size(page, &pageWidth, &pageHeight);
    SpectreRenderContext* context = spectre_render_context_new();
    // The axes scale separately, so the picture fills the requested size even if its proportions
    // change: a box 100 by 50 drawn at 200 by 200 pixels uses scales 2 and 4.
    double scaleX = pixelsWide / static_cast<double>(m_boundingBox.width());
    double scaleY = pixelsHigh / static_cast<double>(m_boundingBox.height());
    spectre_render_context_set_scale(context, scaleX, scaleY);
    spectre_render_context_set_antialias_bits(context, 4, 4);
    unsigned char* data = nullptr;
    int rowLength = 0;
    spectre_page_render(page, context, &data, &rowLength);
    bool rendered = spectre_page_status(page) == SPECTRE_STATUS_SUCCESS && data;
    spectre_render_context_free(context);
    spectre_page_free(page);
    if (!rendered) {
        std::free(data);
        log("Ghostscript cannot draw the EPS picture.");
        return nullptr;
    }
    // Ghostscript draws the page opaque, four bytes a pixel in Cairo's RGB24 order.
    int renderedWidth = std::min(pixelsWide, rowLength / 4);
    int renderedHeight = std::min(pixelsHigh, static_cast<int>(std::lround(pageHeight * scaleY)));
    auto* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixelsWide, pixelsHigh);
    auto* pixels = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    // Starts from white, so that pixels the rendered page does not reach look like blank paper.
    // Rows are then copied one at a time because the two buffers may have different row lengths.
    std::memset(pixels, 0xFF, static_cast<std::size_t>(stride) * pixelsHigh);
    for (int y = 0; y < renderedHeight; ++y)
        std::memcpy(pixels + y * stride, data + y * rowLength, static_cast<std::size_t>(renderedWidth) * 4);
    std::free(data);
    // The pixels were written behind Cairo's back, and it must be told before the surface is used
    // as a source.
    cairo_surface_mark_dirty(surface);

    // Evicts the picture drawn first, even if it was the one used last, since a cache hit does not
    // reorder the list.
    if (pictures.size() == 2) {
        cairo_surface_destroy(pictures.front().surface);
        pictures.erase(pictures.begin());
    }
    pictures.push_back({pixelsWide, pixelsHigh, surface});
    return surface;
}

} // namespace pf
