#pragma once

#include <pf/Forward.h>
#include <pf/Geometry.h>
#include <pf/Ref.h>
#include <span>
#include <string>
#include <string_view>

namespace pf {
class Color;
class Font;
class RichText;
} // namespace pf

// Typed values in archive dictionaries. Every leaf of an archive is a string with a fixed encoding:
// integers "%d", floats "%.100g" (widened to double), doubles "%.100G", booleans "Y" and "N",
// enumerations by name, and points, sizes and rectangles as sub-dictionaries {x, y, w, h} of floats.
// These encodings are the on-disk format of every archive and must not change.
//
// Each setter has a variant with a default that stores nothing when the value equals the default;
// the getter with the same default answers it for the missing key, so archives keep only what
// differs from the defaults.

// The shared empty archive: an object read from it takes every default. Made once, never freed.
const pf::Dictionary& nilDictionary();

// Getters. A value of the wrong kind (a dictionary where a number belongs, a string where a
// sub-dictionary belongs) reads as absent.
pf::Object* objectForKey(const pf::Dictionary&, std::string_view key, pf::Object* dflt);
int intForKey(const pf::Dictionary&, std::string_view key, int dflt = 0);
float floatForKey(const pf::Dictionary&, std::string_view key, float dflt = 0);
double doubleForKey(const pf::Dictionary&, std::string_view key, double dflt = 0);
// True exactly for "YES", "yes", "Y" and "y".
bool boolForKey(const pf::Dictionary&, std::string_view key, bool dflt = false);
// The index of the stored name in `names`; 0 when the key is absent. A name that is not in the list
// raises the invalid-argument exception.
int enumForKey(const pf::Dictionary&, std::string_view key, std::span<const std::string_view> names);
// The default when the key is absent or names nothing in the list; never raises.
int enumForKey(
    const pf::Dictionary&, std::string_view key, std::span<const std::string_view> names, int dflt);
// The default when the sub-dictionary is absent; otherwise each member missing from it keeps the
// default's.
pf::Point pointForKey(const pf::Dictionary&, std::string_view key, pf::Point dflt = {});
pf::Size sizeForKey(const pf::Dictionary&, std::string_view key, pf::Size dflt = {});
pf::Rect rectForKey(const pf::Dictionary&, std::string_view key, const pf::Rect& dflt = {});
// A font from the sub-dictionary {"fontName", "fontSize"}; null when the key is absent or the
// platform knows no such font.
pf::Ref<pf::Font> fontForKey(const pf::Dictionary&, std::string_view key);
// The default when the key is absent, the name or the size is missing from the sub-dictionary and
// from the default, the size is 0, or the platform knows no such font.
pf::Ref<pf::Font> fontForKey(const pf::Dictionary&, std::string_view key, pf::Font* dflt);
// colorForKey with white as the default.
pf::Ref<pf::Color> colorForKey(const pf::Dictionary&, std::string_view key);
// The colour of the sub-dictionary: "colorSpace" names its space (when it is missing, the keys
// present tell: "r" an RGB colour, else "w" a white, else "c" a CMYK one, else "colorListName" a
// named colour), and its components missing from the sub-dictionary are the default's, converted
// to that space. The default when the key is absent or names an unknown colour, or when the
// default cannot be converted; black for an unknown space.
pf::Ref<pf::Color> colorForKey(const pf::Dictionary&, std::string_view key, pf::Color* dflt);

// Setters; each replaces what the key held.
void setObject(pf::MutableDictionary&, pf::Object* value, std::string_view key, const pf::Object* dflt);
void setInt(pf::MutableDictionary&, int value, std::string_view key);
void setInt(pf::MutableDictionary&, int value, std::string_view key, int dflt);
void setFloat(pf::MutableDictionary&, float value, std::string_view key);
void setFloat(pf::MutableDictionary&, float value, std::string_view key, float dflt);
void setDouble(pf::MutableDictionary&, double value, std::string_view key);
void setDouble(pf::MutableDictionary&, double value, std::string_view key, double dflt);
void setBool(pf::MutableDictionary&, bool value, std::string_view key);
void setBool(pf::MutableDictionary&, bool value, std::string_view key, bool dflt);
// A value outside the list raises the range exception.
void setEnum(
    pf::MutableDictionary&, int value, std::string_view key, std::span<const std::string_view> names);
void setEnum(pf::MutableDictionary&, int value, std::string_view key, std::span<const std::string_view> names,
    int dflt);
void setPoint(pf::MutableDictionary&, pf::Point value, std::string_view key);
void setPoint(pf::MutableDictionary&, pf::Point value, std::string_view key, pf::Point dflt);
void setSize(pf::MutableDictionary&, pf::Size value, std::string_view key);
void setSize(pf::MutableDictionary&, pf::Size value, std::string_view key, pf::Size dflt);
void setRect(pf::MutableDictionary&, const pf::Rect& value, std::string_view key);
void setRect(pf::MutableDictionary&, const pf::Rect& value, std::string_view key, const pf::Rect& dflt);
void setFont(pf::MutableDictionary&, const pf::Font& value, std::string_view key);
void setFont(pf::MutableDictionary&, pf::Font* value, std::string_view key, const pf::Font* dflt);
// The colour's space and its own components, unconverted.
void setColor(pf::MutableDictionary&, const pf::Color& value, std::string_view key);
void setColor(pf::MutableDictionary&, pf::Color* value, std::string_view key, const pf::Color* dflt);
// The RTF of the whole text, as a string of exactly its bytes. It is read back by the owner of the
// text, from the string.
void setRTF(pf::MutableDictionary&, const pf::RichText& value, std::string_view key);
void setRTF(
    pf::MutableDictionary&, const pf::RichText* value, std::string_view key, const pf::RichText* dflt);

// The dictionary's property-list text with every space, tab, newline and form feed outside quoted
// strings removed.
std::string descriptionWithoutWhitespace(const pf::Dictionary&);
// Writes the dictionary's property-list text, compacted unless `withWhitespace`; answers whether
// the file was written.
bool writeToFile(const pf::Dictionary&, const std::string& path, bool atomically, bool withWhitespace);

// The first 8 bytes of the data as two floats, the first 16 as four, in the machine's byte order;
// zero for shorter data.
pf::Point pointValue(const pf::Data&);
pf::Size sizeValue(const pf::Data&);
pf::Rect rectValue(const pf::Data&);
