#pragma once

#include <memory>
#include <pf/GraphicsContext.h>

typedef struct _cairo cairo_t;
typedef struct cairo_path cairo_path_t;

namespace pf {

class BitmapImageRep;
class Data;

// The context that draws for real, through Cairo: into the pixels of a bitmap (the screen, windows,
// images) or into a PostScript, EPS or PDF document.
class CairoContext final : public GraphicsContext {
public:
    // Draws into the bitmap's pixels, one point a pixel. A flipped context has its origin at the top
    // left corner, with y growing downward.
    static Ref<CairoContext> forBitmap(BitmapImageRep&, bool flipped = false);
    // A document whose first page is `pageSize` points.
    static Ref<CairoContext> forDocument(DocumentFormat, Size pageSize);
    ~CairoContext() override;

    PF_CLASS();

    // The bitmap drawn into; null for documents.
    BitmapImageRep* bitmap() const { return m_bitmap.get(); }
    // For the platform's own drawing code (text layout, windows).
    cairo_t* cairo() const { return m_cairo; }

    // Documents only: ends the current page; the next one has the size given last.
    void showPage();
    void setPageSize(Size);
    // Ends the document and answers its bytes; the context draws nothing afterwards. The bounding
    // box of an EPS document is its page.
    Ref<Data> finishDocument();

    void gsave() override;
    void grestore() override;
    void setlinewidth(float) override;
    void setlinejoin(LineJoin) override;
    void setlinecap(LineCap) override;
    void setmiterlimit(float) override;
    void setdash(std::span<const float> pattern, float offset) override;
    void setgray(float) override;
    void setrgbcolor(float red, float green, float blue) override;
    void setcmykcolor(float cyan, float magenta, float yellow, float black) override;
    void setalpha(float) override;
    void setfont(const Font&) override;

    void translate(float x, float y) override;
    void rotate(float degrees) override;
    void scale(float sx, float sy) override;
    void concat(const AffineTransform&) override;
    void setmatrix(const AffineTransform&) override;
    AffineTransform currentmatrix() const override;
    AffineTransform defaultmatrix() const override { return m_defaultMatrix; }

    void newpath() override;
    void moveto(float x, float y) override;
    void rmoveto(float dx, float dy) override;
    void lineto(float x, float y) override;
    void rlineto(float dx, float dy) override;
    void curveto(float x1, float y1, float x2, float y2, float x3, float y3) override;
    void rcurveto(float dx1, float dy1, float dx2, float dy2, float dx3, float dy3) override;
    void arc(float x, float y, float radius, float angle1, float angle2) override;
    void arcn(float x, float y, float radius, float angle1, float angle2) override;
    void arct(float x1, float y1, float x2, float y2, float radius) override;
    void closepath() override;

    void fill() override;
    void eofill() override;
    void stroke() override;
    void clip() override;
    void eoclip() override;
    void initclip() override;
    void rectfill(const Rect&) override;
    void rectstroke(const Rect&) override;
    void rectclip(const Rect&) override;

    void show(std::string_view text) override;

    void compositerect(const Rect&, CompositingOperation) override;
    void composite(const Rect& from, GraphicsContext& source, Point to, CompositingOperation) override;
    void compositeImage(ImageRep&, const Rect& from, Point to, CompositingOperation, float fraction) override;
    bool drawImage(ImageRep&, const Rect& in) override;

    void flush() override;

    struct Document;
    struct PaintState {
        double red{0};
        double green{0};
        double blue{0};
        double alpha{1};
        float lineWidth{1};
        const Font* font{nullptr};
    };

    CairoContext(Destination, cairo_t*, Ref<BitmapImageRep>, std::unique_ptr<Document>, AffineTransform);

protected:
    void userpath(const UserPath&) override;

private:
    void preparePaint();
    void strokeCurrentPath(bool preserve);
    void applyDefaultMatrix();

    cairo_t* m_cairo;
    Ref<BitmapImageRep> m_bitmap;
    std::unique_ptr<Document> m_document;
    AffineTransform m_defaultMatrix;
    PaintState m_state;
    std::vector<PaintState> m_savedStates;
    // The current path at each gsave: PostScript keeps it with the graphics state, Cairo does not.
    std::vector<std::unique_ptr<cairo_path_t, void (*)(cairo_path_t*)>> m_savedPaths;
};

} // namespace pf
