#pragma once

#include <ZeltBase/ZGObject.h>
#include <pf/Geometry.h>
#include <pf/Image.h>
#include <pf/Weak.h>
#include <string>

class ZCCanvasDisplayer;
class ZCGraphic;
namespace pf {
class BitmapImageRep;
class Pasteboard;
class CairoContext;
class Data;
} // namespace pf

// A graphic that draws the picture of its ZCImage itself (the picture is then a cache of that
// drawing) adopts this.
class ZCImageSource {
public:
    virtual void drawInRect(const pf::Rect&) = 0;

protected:
    ~ZCImageSource() = default;
};

// The picture drawn inside a graphic's frame, kept ready at its size on the screen: a large and a
// small image, so that zooming by big factors does not redraw at every step, and for rotated or
// flipped graphics an offscreen rendering of the turned picture. The picture is either an image
// given at creation or whatever the delegate draws. Printing draws the source at full resolution.
class ZCImage : public ZGObject, public pf::ImageDelegate {
public:
    ZCImage();
    ~ZCImage() override;
    PF_CLASS();

    // Null when no usable picture results: an image of zero width or height, or data or a file the
    // platform cannot read. A null image makes a ZCImage whose delegate draws the picture.
    static pf::Ref<ZCImage> imageWithImage(pf::Image*);
    static pf::Ref<ZCImage> imageWithData(const pf::Data&);
    static pf::Ref<ZCImage> imageWithContentsOfFile(const std::string& path);
    static pf::Ref<ZCImage> imageWithPasteboard(pf::Pasteboard&);

    // Only the original size, as "width" and "height" in whole points.
    void initWithDictionary(const pf::Dictionary&) override;
    pf::Ref<pf::MutableDictionary> archiveDictionary() const override;
    // The original size, then the large image as TIFF data.
    void encodeWithCoder(pf::Coder&) const override;
    void initWithCoder(pf::Coder&) override;

    // Replaces the picture in place, keeping the scale the old one was shown at, and refreshes the
    // view's inspectors. Answers false, changing nothing, for a missing or empty image, an empty
    // original size or a view at zoom 0.
    bool reinitFromImage(pf::Image*, ZCCanvasDisplayer& view);
    bool reinitFromFile(const std::string& path, ZCCanvasDisplayer& view);
    bool reinitFromPasteboard(pf::Pasteboard&, ZCCanvasDisplayer& view);

    // Not retained: the graphic that owns the image.
    void setDelegate(ZCGraphic* delegate) { m_delegate = delegate; }
    ZCGraphic* delegate() const { return m_delegate.get(); }
    bool useDelegateAsSource() const { return m_useDelegateAsSource; }
    void setUseDelegateAsSource(bool flag) { m_useDelegateAsSource = flag; }
    pf::Size originalSize() const { return m_originalSize; }
    void setOriginalSize(pf::Size size) { m_originalSize = size; }
    pf::Size size() const;
    pf::Image* cache() const { return m_cache.get(); }
    pf::Image* smallCache() const { return m_smallCache.get(); }
    bool needSaved() const { return m_cacheNeedsSaving; }
    void setCacheNeedsSaving(bool flag) { m_cacheNeedsSaving = flag; }
    // The delegate's drawing changed.
    void dirtyCache() { m_cacheDirty = m_smallCacheDirty = true; }
    // The graphic's rotation or flips changed.
    void dirtyTransformCache() { m_transformCacheDirty = true; }
    // The offscreen rendering of a rotated or flipped graphic in use, or null.
    pf::CairoContext* transformCache() const;

    // Composites the prepared picture on the screen; draws the source when printing.
    void drawForGraphic(ZCGraphic&);

    // A picture that failed to draw is dropped, with an alert.
    pf::Ref<pf::Image> imageDidNotDraw(pf::Image&, const pf::Rect&) override;

private:
    // An offscreen rendering: a bitmap and its flipped context.
    struct Offscreen {
        pf::Ref<pf::BitmapImageRep> bitmap;
        pf::Ref<pf::CairoContext> context;
        pf::Size size() const;
    };

    void takeSource(pf::Image&);
    void setCache(pf::Ref<pf::Image>);
    static pf::Ref<pf::Image> emptyImage();
    pf::Image& prepareCacheForBounds(const pf::Rect& bounds);
    pf::CairoContext& prepareTransformCacheForGraphic(ZCGraphic&);
    ZCImageSource* source() const;

    pf::Weak<ZCGraphic> m_delegate;
    bool m_useDelegateAsSource{true};
    pf::Ref<pf::Image> m_cache;
    pf::Ref<pf::Image> m_smallCache;
    pf::Size m_originalSize{1, 1};
    bool m_cacheNeedsSaving{false};
    bool m_transformCacheDirty{false};
    bool m_cacheDirty{false};
    bool m_smallCacheDirty{false};
    Offscreen m_transformCache;
    Offscreen m_smallTransformCache;
    bool m_usingSmallTransformCache{false};
};
