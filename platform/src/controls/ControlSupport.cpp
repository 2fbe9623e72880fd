/*
 * Draws bezels, borders and centred images, turns interface values into selectors and images, and
 * builds plain labels. The functions keep no state here, but imageValue reads the interface folder
 * and may register an image under its name.
 */
#include "ControlSupport.h"

#include <pf/Bundle.h>
#include <pf/Image.h>
#include <pf/PS.h>
#include <pf/TextField.h>

namespace pf::detail {

void drawBezel(const Rect& r, bool flipped, bool pressed, float fillGray)
{
    ps::setgray(fillGray);
    ps::rectfill(r);
    // Light falls from the top left: the top and left edges are light on a raised bezel, dark on a
    // pressed one.
    float light = pressed ? 1.0f / 3 : 1;
    float dark = pressed ? 1 : 1.0f / 3;
    Rect top = flipped ? makeRect(r.minX(), r.minY(), r.width(), 1)
                       : makeRect(r.minX(), r.maxY() - 1, r.width(), 1);
    Rect bottom = flipped ? makeRect(r.minX(), r.maxY() - 1, r.width(), 1)
                          : makeRect(r.minX(), r.minY(), r.width(), 1);
    // Dark goes first, so the light edges win the two corners they share with it.
    ps::setgray(dark);
    ps::rectfill(bottom);
    ps::rectfill(makeRect(r.maxX() - 1, r.minY(), 1, r.height()));
    ps::setgray(light);
    ps::rectfill(top);
    ps::rectfill(makeRect(r.minX(), r.minY(), 1, r.height()));
}

void drawBorder(const Rect& r)
{
    ps::setgray(0);
    frameRect(r, 1);
}

void drawImageCentred(Image& image, const Rect& r, bool flipped)
{
    Size size = image.size();
    float x = r.midX() - size.width / 2;
    // The point is the image's bottom edge, which has the larger y in a flipped view: with a
    // middle of 50 and a height of 20 it is 60 flipped and 40 otherwise.
    float y = flipped ? r.midY() + size.height / 2 : r.midY() - size.height / 2;
    image.compositeToPoint({x, y}, CompositingOperation::SourceOver);
}

std::optional<Selector> actionValue(const Object* value)
{
    std::string name = value ? interface::stringValue(value) : std::string();
    if (name.empty())
        return std::nullopt;
    return Selector(name);
}

Image* imageValue(const Object* value)
{
    std::string name = value ? interface::stringValue(value) : std::string();
    if (name.empty())
        return nullptr;
    if (Ref<Image> image = Image::named(name))
        return image.get();
    // No image is known by that name, so a file beside the interface is tried.
    Ref<Bundle> beside = interfaceFolder().empty() ? nullptr : Bundle::withPath(interfaceFolder());
    std::optional<std::string> path = beside ? beside->pathForImageResource(name) : std::nullopt;
    // Named, the image stays for the process as named images do.
    Ref<Image> image = path ? Image::fromFile(*path) : nullptr;
    // The caller gets a bare pointer, so the image must be held by its name; if naming fails, null
    // is returned.
    return image && image->setName(name) ? image.get() : nullptr;
}

// A text field with editing, selection, frame and background switched off.
Ref<TextField> label(const Rect& frame, std::string text, TextAlignment alignment)
{
    Ref<TextField> field = TextField::make(frame);
    field->setStringValue(std::move(text));
    field->setEditable(false);
    field->setSelectable(false);
    field->setBezeled(false);
    field->setBordered(false);
    field->setDrawsBackground(false);
    field->setAlignment(alignment);
    return field;
}

} // namespace pf::detail
