#pragma once

#include <pf/GraphicsContext.h>
#include <string>
#include <vector>

namespace pf {

// One operator a recording context received.
struct RecordedOperation {
    // The PostScript name: "moveto", "setdash", "rectfill", "ustroke", "composite", "show"...
    std::string name;
    std::vector<double> operands;
    // User paths only: the operators; their operands hold the bounding box, then the coordinates.
    std::vector<UserPathOp> pathOperators;
    // The text shown, the font set, or what a composite took its pixels from.
    std::string text;
    // The current transformation matrix when the operator ran.
    AffineTransform matrix;
};

// A context that draws nothing and keeps a log of the operators it receives, with their operands and
// the current matrix, so that tests can check exact coordinates, dash patterns, line widths and
// composite points that a bitmap would blur.
class RecordingContext final : public GraphicsContext {
public:
    static Ref<RecordingContext> make(Destination = Destination::Screen);

    PF_CLASS();

    const std::vector<RecordedOperation>& operations() const { return m_operations; }
    // The names of the operators, in order.
    std::vector<std::string> operatorNames() const;
    void clear() { m_operations.clear(); }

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
    AffineTransform currentmatrix() const override { return m_matrix; }
    AffineTransform defaultmatrix() const override { return {}; }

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

    explicit RecordingContext(Destination destination)
        : GraphicsContext(destination)
    {
    }

protected:
    void userpath(const UserPath&) override;

private:
    RecordedOperation& record(std::string name, std::initializer_list<double> operands = {});

    std::vector<RecordedOperation> m_operations;
    AffineTransform m_matrix;
    std::vector<AffineTransform> m_savedMatrices;
};

} // namespace pf
