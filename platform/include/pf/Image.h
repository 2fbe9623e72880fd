#pragma once

#include <pf/Geometry.h>
#include <pf/GraphicsTypes.h>
#include <pf/Object.h>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

class BitmapImageRep;
class Data;
class Image;
class ImageRep;

// Told when an image fails to draw; may answer an image to draw in its place.
class ImageDelegate {
public:
    virtual ~ImageDelegate() = default;
    virtual Ref<Image> imageDidNotDraw(Image&, const Rect&) { return nullptr; }
};

// A picture with a size in points, held as one or more representations. On the screen an image is
// composited from a cache of its best representation at its size; drawing into it (lockFocus) goes
// into that cache, which is the picture itself for an image made empty.
class Image final : public Object {
public:
    static Ref<Image> make(Size = {});
    // Null, after a log line, when the file or data holds no picture that can be read.
    static Ref<Image> fromFile(const std::string& path);
    static Ref<Image> fromData(const Data&);
    // The image registered under the name; else the image resource of that name in the main bundle,
    // registered under the name once found. Null when there is neither.
    static Ref<Image> named(std::string_view name);
    // The file extensions images are read from.
    static const std::vector<std::string>& imageFileTypes();

    PF_CLASS();

    Image(Size);
    ~Image() override;

    const std::string& name() const { return m_name; }
    // Registers the image under the name, dropping its old name; the empty name only drops it. Answers
    // false, changing nothing, when another image holds the name.
    bool setName(std::string);

    Size size() const { return m_size; }
    void setSize(Size);
    bool scalesWhenResized() const { return m_scalesWhenResized; }
    void setScalesWhenResized(bool flag) { m_scalesWhenResized = flag; }
    // A flipped image is drawn into with its origin at the top left corner.
    bool isFlipped() const { return m_isFlipped; }
    void setFlipped(bool flag) { m_isFlipped = flag; }
    bool isDataRetained() const { return m_isDataRetained; }
    void setDataRetained(bool flag) { m_isDataRetained = flag; }
    bool isCachedSeparately() const { return m_isCachedSeparately; }
    void setCachedSeparately(bool flag) { m_isCachedSeparately = flag; }
    // Not owned: the owner clears it before it goes.
    ImageDelegate* delegate() const { return m_delegate; }
    void setDelegate(ImageDelegate* delegate) { m_delegate = delegate; }

    const std::vector<Ref<ImageRep>>& representations() const { return m_representations; }
    void addRepresentation(ImageRep&);
    void removeRepresentation(ImageRep&);
    // Adds what the file holds; false, after a log line, when it holds nothing readable.
    bool addRepresentationsFromFile(const std::string& path);
    // For the screen: the bitmap with the most pixels, else the first representation; null when none.
    ImageRep* bestRepresentation() const;

    // Makes the image's cache the current graphics context; unlockFocus restores the one before.
    void lockFocus();
    void unlockFocus();
    // Drops the cache, so that the next use draws it again from the representations.
    void recache();

    // Composites the image (or the part `from` of it, in its own points) so that its lower left corner
    // lands on the point, unscaled and unrotated.
    void compositeToPoint(Point, CompositingOperation);
    void compositeToPoint(Point, const Rect& from, CompositingOperation);
    // Blends the image over what lies under it with `fraction` of its strength.
    void dissolveToPoint(Point, float fraction);
    void dissolveToPoint(Point, const Rect& from, float fraction);
    // Draws one representation into a rectangle of user space; false when it could not.
    bool drawRepresentation(ImageRep&, const Rect&);

    // Every bitmap representation as TIFF (the cache, drawn from the best representation, when the
    // image has no bitmap); null when there is nothing to write.
    Ref<Data> TIFFRepresentation();

    // A new unnamed image with the same size, settings and representations.
    Ref<Image> copy() const;

private:
    BitmapImageRep& cache();
    void composite(Point, const Rect& from, CompositingOperation, float fraction);
    Ref<BitmapImageRep> renderCache(Size) const;

    std::string m_name;
    Size m_size;
    std::vector<Ref<ImageRep>> m_representations;
    Ref<BitmapImageRep> m_cache;
    bool m_cacheIsRepresentation{false};
    bool m_scalesWhenResized{false};
    bool m_isFlipped{false};
    bool m_isDataRetained{false};
    bool m_isCachedSeparately{false};
    int m_focusDepth{0};
    ImageDelegate* m_delegate{nullptr};
};

} // namespace pf
