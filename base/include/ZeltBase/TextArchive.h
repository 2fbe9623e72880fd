#pragma once

#include <pf/Forward.h>
#include <pf/Geometry.h>
#include <pf/Ref.h>
#include <span>
#include <string>
#include <string_view>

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
// YES exactly for "YES", "yes", "Y" and "y".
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
