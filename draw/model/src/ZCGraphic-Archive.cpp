/*
 * Turns graphics into dictionaries or coder streams and back, and maps registered type names to
 * classes. A dictionary's type picks the class, a fresh instance is made from it, and that
 * instance reads its own values, with its identifier tagged on the canvas if there is one. The
 * coder path restores the same state from a fixed sequence of values and touches neither canvas
 * nor delegates. Classes have to be registered before dictionaries naming them can be resolved.
 */
#include "FiniteNumbers.h"

#include <ZeltBase/TextArchive.h>
#include <ZeltBase/ZGObjectIdentifier.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCGraphic.h>
#include <pf/Archiver.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/String.h>
#include <utility>
#include <vector>

namespace {

struct Registration {
    const pf::Class* graphicClass;
    std::string typeName;
};

// The registered classes in registration order; the first of a name wins.
std::vector<Registration>& registry()
{
    // Built on first use, so a registration made during static initialisation finds the list
    // ready.
    static std::vector<Registration> classes;
    return classes;
}

} // namespace

void ZCGraphic::registerClass(const pf::Class& graphicClass, std::string typeName)
{
    registry().push_back({&graphicClass, std::move(typeName)});
}

std::string_view ZCGraphic::nameOfClass(const pf::Class& graphicClass)
{
    // An unregistered subclass takes the name of its nearest registered ancestor. The base class
    // is tested before the list, so the walk ends there with the fixed name.
    for (const pf::Class* c = &graphicClass; c; c = c->superclass()) {
        if (c == &classObject())
            return "abstract graphic";
        for (const Registration& entry : registry())
            if (entry.graphicClass == c)
                return entry.typeName;
    }
    return "abstract graphic";
}

const pf::Class* ZCGraphic::classForDictionary(const pf::Dictionary& dictionary)
{
    // A missing type, or one that is not a string, ends in null just as an unknown name does.
    auto* type = dynamic_cast<pf::String*>(objectForKey(dictionary, "type", nullptr));
    if (!type)
        return nullptr;
    for (const Registration& entry : registry())
        if (entry.typeName == type->view())
            return entry.graphicClass;
    return nullptr;
}

pf::Ref<ZCGraphic> ZCGraphic::graphicOfClass(
    const pf::Class& graphicClass, ZCCanvas* canvas, bool assignUniqueID, const pf::Dictionary& dictionary)
{
    if (!graphicClass.isSubclassOf(classObject()))
        pf::raise(pf::InvalidArgumentException, "%s is not a graphic class", graphicClass.name().c_str());
    pf::Ref<ZCGraphic> graphic = pf::dynamicCast<ZCGraphic>(graphicClass.instantiate());
    if (graphic)
        graphic->initWithCanvas(canvas, assignUniqueID, dictionary);
    return graphic;
}

void ZCGraphic::initWithCanvas(ZCCanvas* canvas, bool assign, const pf::Dictionary& dictionary)
{
    ZGObject::initWithDictionary(dictionary);
    m_canvas = canvas;
    m_delegates.clear();
    // Assigning the whole word drops flags from earlier use. FirstSetBounds has to be set before
    // the setBounds below, which records the original size on seeing it.
    m_flags = FirstSetBounds | CalcExtendedBound;
    setFlag(Locked, boolForKey(dictionary, "locked", false));
    setFlag(HorizontalFlip, boolForKey(dictionary, "horizontalFlip", false));
    setFlag(VerticalFlip, boolForKey(dictionary, "verticalFlip", false));
    // Without the key FirstSetBounds stays set, so the first later frame with a positive side
    // still counts as the original one.
    if (dictionary.objectForKey("bounds"))
        setBounds(zc::finiteRectForKey(dictionary, "bounds"));
    // Taken as archived, not reduced modulo 360.
    takeRotationAngle(intForKey(dictionary, "rotation", 0));
    m_originalSize = m_bounds.size;
    assignUniqueID(assign, dictionary);
    loadMarkerCollection();
}

void ZCGraphic::initWithDictionary(const pf::Dictionary& dictionary)
{
    initWithCanvas(nullptr, false, dictionary);
}

void ZCGraphic::assignUniqueID(bool assign, const pf::Dictionary& dictionary)
{
    ZCCanvas* canvas = m_canvas.get();
    // The shared nil dictionary is recognised by address; an ordinary empty one goes through the
    // lookup and yields -1.
    if (&dictionary != &nilDictionary()) {
        std::int32_t identifier = intForKey(dictionary, "id", -1);
        if (identifier == 0)
            identifier = -1;
        // An archived identifier is kept even without a canvas and whatever `assign` says. With 0
        // or -1 the graphic holds -1 and may get a new tag below.
        m_uniqueID = identifier;
        if (identifier != -1) {
            if (canvas)
                canvas->objectIdentifier().tagObject(*this, identifier);
            return;
        }
    }
    if (assign && canvas)
        m_uniqueID = canvas->objectIdentifier().tagObject(*this);
}

pf::Ref<pf::MutableDictionary> ZCGraphic::archiveDictionary() const
{
    pf::Ref<pf::MutableDictionary> dictionary = pf::MutableDictionary::withCapacity(8);
    dictionary->setObject(pf::String::make(std::string(typeName())), "type");
    setInt(*dictionary, m_uniqueID, "id", -1);
    setRect(*dictionary, m_bounds, "bounds", defaultBounds());
    setInt(*dictionary, m_rotationAngle, "rotation", 0);
    setBool(*dictionary, isGraphicLocked(), "locked", false);
    setBool(*dictionary, isFlippedHorizontal(), "horizontalFlip", false);
    setBool(*dictionary, isFlippedVertical(), "verticalFlip", false);
    return dictionary;
}

bool ZCGraphic::awakeWithIdentifier(ZGObjectIdentifier&)
{
    positionMarkerCollection();
    return true;
}

void ZCGraphic::encodeWithCoder(pf::Coder& coder) const
{
    // The order here is the format: initWithCoder reads the four values back in the same sequence.
    coder.encodeRect(m_bounds);
    coder.encodeInt(m_uniqueID);
    coder.encodeInt(static_cast<std::int32_t>(m_flags));
    coder.encodeInt(m_rotationAngle);
}

void ZCGraphic::initWithCoder(pf::Coder& coder)
{
    m_bounds = coder.decodeRect();
    m_uniqueID = coder.decodeInt32();
    // Only nine flags exist; the higher bits are always clear.
    m_flags = static_cast<std::uint32_t>(coder.decodeInt32()) & 0x1FFu;
    int angle = coder.decodeInt32();
    m_originalSize = m_bounds.size;
    setFlag(CalcExtendedBound, true);
    // Sine and cosine are not in the stream, so they are rebuilt from the angle.
    takeRotationAngle(angle);
}
