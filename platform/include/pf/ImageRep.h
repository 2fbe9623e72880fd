#pragma once

#include <cstdint>
#include <memory>
#include <pf/Geometry.h>
#include <pf/Object.h>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace pf {

class Data;
class GraphicsContext;

// One form of an image's picture: pixels, or PostScript drawn at whatever scale it is needed.
class ImageRep : public Object {
public:
    PF_CLASS();

    // The size in points; a bitmap's pixels may be finer or coarser.
    Size size() const { return m_size; }
    void setSize(Size size) { m_size = size; }
    int pixelsWide() const { return m_pixelsWide; }
    int pixelsHigh() const { return m_pixelsHigh; }
    int bitsPerSample() const { return m_bitsPerSample; }
    int samplesPerPixel() const { return m_samplesPerPixel; }
    int bitsPerPixel() const { return m_bitsPerSample * m_samplesPerPixel; }
    bool hasAlpha() const { return m_hasAlpha; }

    // Draws the representation into the current graphics context at its size, upright in a
    // coordinate system whose y grows upward. Answer false when it could not draw.
    bool drawAtPoint(Point);
    bool drawInRect(const Rect&);

protected:
    ImageRep() = default;
    Size m_size;
    int m_pixelsWide{0};
    int m_pixelsHigh{0};
    int m_bitsPerSample{8};
    int m_samplesPerPixel{4};
    bool m_hasAlpha{true};
};

// Pixels in memory, premultiplied by their alpha. PNG and TIFF data read into bitmaps; a bitmap writes
// itself as PNG or TIFF.
class BitmapImageRep final : public ImageRep {
public:
    // Transparent pixels (opaque white without alpha), one point a pixel.
    static Ref<BitmapImageRep> make(int pixelsWide, int pixelsHigh, bool hasAlpha = true);
    // Every picture that PNG or TIFF data holds (a TIFF file may hold several); empty, after a log line,
    // when the data holds none that can be read.
    static std::vector<Ref<BitmapImageRep>> fromData(const Data&);
    // The pixels of a context under a rectangle of its user space; null when the context has no pixels.
    static Ref<BitmapImageRep> fromContext(GraphicsContext&, const Rect&);
    ~BitmapImageRep() override;

    PF_CLASS();

    struct Pixel {
        std::uint8_t red, green, blue, alpha;
        friend constexpr bool operator==(const Pixel&, const Pixel&) = default;
    };
    // Row 0 is the top row; components are not premultiplied. Raises the range exception outside.
    Pixel pixelAt(int x, int y) const;

    Ref<Data> PNGRepresentation() const;
    bool writePNG(const std::string& path) const;
    // Uncompressed RGB or RGBA with associated alpha, 72 pixels to the inch.
    Ref<Data> TIFFRepresentation() const;
    // Several bitmaps as one TIFF file, one directory each.
    static Ref<Data> TIFFRepresentation(const std::vector<Ref<BitmapImageRep>>&);

    // For the platform's drawing code: the Cairo image surface holding the pixels.
    cairo_surface_t* surface() const { return m_surface; }
    // Tells the bitmap that its pixels were changed through the surface.
    void pixelsDidChange();

    BitmapImageRep(cairo_surface_t*, int bitsPerSample, int samplesPerPixel, bool hasAlpha, Size);

private:
    cairo_surface_t* m_surface;
};

// Encapsulated PostScript, drawn through Ghostscript at the scale it is needed and kept at the last
// scales drawn.
class EPSImageRep final : public ImageRep {
public:
    // Null, after a log line, when the data is not EPS with a bounding box.
    static Ref<EPSImageRep> fromData(const Data&);
    ~EPSImageRep() override;

    PF_CLASS();

    const Data& EPSRepresentation() const { return *m_data; }
    // From the %%BoundingBox comment: llx, lly as origin, the extent as size.
    Rect boundingBox() const { return m_boundingBox; }
    // The picture at a pixel size; null when Ghostscript could not draw it.
    cairo_surface_t* renderedSurface(int pixelsWide, int pixelsHigh);

    EPSImageRep(Ref<Data>, Rect boundingBox);

private:
    struct Renderer;
    Ref<Data> m_data;
    Rect m_boundingBox;
    std::unique_ptr<Renderer> m_renderer;
};

} // namespace pf
