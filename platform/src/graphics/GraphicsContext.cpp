/*
 * Keeps the stack of focused graphics contexts and reduces general drawing calls to simpler
 * operators. The top of the stack is the current context, and each push needs its own pop.
 * setcolor chooses the operator by color space, while both douserpath forms check their operands,
 * widen them to double and pass them to userpath. The checks in detail raise on malformed input
 * before anything is drawn.
 */
#include "UserPathCheck.h"

#include <pf/Class.h>
#include <pf/Color.h>
#include <pf/Exception.h>
#include <pf/GraphicsContext.h>
#include <vector>

namespace pf {

namespace {
// The stack holds references, so a context stays alive at least until it is popped.
std::vector<Ref<GraphicsContext>>& focusStack()
{
    static std::vector<Ref<GraphicsContext>> stack;
    return stack;
}
} // namespace

GraphicsContext* GraphicsContext::current()
{
    auto& stack = focusStack();
    return stack.empty() ? nullptr : stack.back().get();
}

GraphicsContext& GraphicsContext::currentOrRaise()
{
    auto* context = current();
    if (!context)
        raise(GenericException, "no current graphics context");
    return *context;
}

void GraphicsContext::pushCurrent(GraphicsContext& context)
{
    focusStack().emplace_back(context);
}

void GraphicsContext::popCurrent()
{
    auto& stack = focusStack();
    // pop_back on an empty vector is undefined, so an unmatched pop has to raise first.
    if (stack.empty())
        raise(InternalInconsistencyException, "popCurrent with no current graphics context");
    stack.pop_back();
}

PF_DEFINE_CLASS_WITHOUT_FACTORY(GraphicsContext, Object);

void GraphicsContext::setcolor(const Color& color)
{
    // A named color has no operator of its own and is turned into device RGB first. The Ref has to
    // outlive paint, which refers to the color inside it.
    Ref<Color> resolved
        = color.colorSpace() == ColorSpace::Named ? color.usingColorSpace(ColorSpace::DeviceRGB) : nullptr;
    const Color& paint = resolved ? *resolved : color;
    switch (paint.colorSpace()) {
    case ColorSpace::CalibratedWhite:
    case ColorSpace::DeviceWhite:
        setgray(paint.whiteAlpha().white);
        break;
    case ColorSpace::CalibratedRGB:
    case ColorSpace::DeviceRGB: {
        auto c = paint.rgba();
        setrgbcolor(c.red, c.green, c.blue);
        break;
    }
    case ColorSpace::DeviceCMYK: {
        auto c = paint.cmyka();
        setcmykcolor(c.cyan, c.magenta, c.yellow, c.black);
        break;
    }
    // Reached when the name could not be resolved: the color set before stays, and only the alpha
    // below changes.
    case ColorSpace::Named:
        break;
    }
    setalpha(paint.alpha());
}

void GraphicsContext::douserpath(std::span<const float> coordinates, std::span<const UserPathOp> operators,
    std::span<const float, 4> box, UserPathAction action)
{
    // Checking comes first, so userpath never receives operators and coordinates that don't match.
    // MoveTo, LineTo and ClosePath take 2 + 2 + 0 = 4 coordinates.
    detail::checkUserPath(coordinates.size(), operators);
    std::vector<double> wide(coordinates.begin(), coordinates.end());
    userpath({wide, operators, {box[0], box[1], box[2], box[3]}, action});
}

void GraphicsContext::douserpath(std::span<const std::int16_t> coordinates,
    std::span<const UserPathOp> operators, std::span<const float, 4> box, UserPathAction action)
{
    detail::checkUserPath(coordinates.size(), operators);
    // Every 16-bit integer is exact as a double, so both forms meet in the same userpath call
    // without loss.
    std::vector<double> wide(coordinates.begin(), coordinates.end());
    userpath({wide, operators, {box[0], box[1], box[2], box[3]}, action});
}

namespace detail {

int userPathOperandCount(UserPathOp op)
{
    switch (op) {
    case UserPathOp::SetBBox:
        return 4;
    case UserPathOp::MoveTo:
    case UserPathOp::RMoveTo:
    case UserPathOp::LineTo:
    case UserPathOp::RLineTo:
        return 2;
    case UserPathOp::CurveTo:
    case UserPathOp::RCurveTo:
        return 6;
    case UserPathOp::Arc:
    case UserPathOp::ArcN:
    case UserPathOp::ArcT:
        return 5;
    case UserPathOp::ClosePath:
        return 0;
    }
    // An enum variable can hold a number that no enumerator has; such a value passes the switch
    // and is reported as -1, which checkUserPath turns into an exception.
    return -1;
}

void checkUserPath(std::size_t count, std::span<const UserPathOp> operators)
{
    std::size_t needed = 0;
    for (auto op : operators) {
        int operands = userPathOperandCount(op);
        if (operands < 0)
            raise(
                RangeException, "user path operator %d is not one the platform knows", static_cast<int>(op));
        needed += static_cast<std::size_t>(operands);
    }
    // The counts have to be equal: leftover coordinates are refused just like missing ones. MoveTo
    // and CurveTo need 2 + 6 = 8, so 7 and 9 both raise.
    if (needed != count)
        raise(RangeException, "user path operators take %zu coordinates, %zu given", needed, count);
}

void checkDashPattern(std::span<const float> pattern)
{
    bool allZero = true;
    for (float element : pattern) {
        // The negated comparison catches NaN as well as negative numbers.
        if (!(element >= 0))
            raise(InvalidArgumentException, "setdash: element %g is negative", static_cast<double>(element));
        allZero = allZero && element == 0;
    }
    // An empty pattern passes. Zeros are fine next to a positive element, so 0 3 passes and 0 0
    // raises.
    if (!pattern.empty() && allZero)
        raise(InvalidArgumentException, "setdash: every element of the pattern is 0");
}

} // namespace detail

} // namespace pf
