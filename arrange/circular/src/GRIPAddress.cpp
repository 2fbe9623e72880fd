/*
 * Stores an IPv4 address and its subnet mask as four octets each, and converts both from and to
 * dotted text. Parsing goes into a temporary array first, and the result is then written octet by
 * octet through octetValue, which passes each change to assignWithUpdate. The three derived
 * classes differ in how many leading octets make up the network: one, two or three. That count
 * fixes both their default mask and what sameNetwork compares.
 */
#include "gr/circular/GRIPAddress.h"

#include "gr/GRCopy.h"
#include "gr/GRText.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr unsigned char noAddress[4] = {0, 0, 0, 0};

bool sameOctets(const unsigned char* a, const unsigned char* b, int count)
{
    return std::memcmp(a, b, static_cast<std::size_t>(count)) == 0;
}

bool hasMask(const unsigned char* mask, unsigned char a, unsigned char b, unsigned char c)
{
    return mask[0] == a && mask[1] == b && mask[2] == c && mask[3] == 0;
}

} // namespace

GRIPAddress::GRIPAddress(GRDigraph* digraph)
    : GRUpdateOwner(digraph)
{
}

GRIPAddress::GRIPAddress(const GRIPAddress& other)
    : GRUpdateOwner(other)
{
    std::memcpy(address_, other.address_, 4);
    std::memcpy(mask_, other.mask_, 4);
}

GRIPAddress& GRIPAddress::operator=(const GRIPAddress& other)
{
    GRUpdateOwner::operator=(other);
    // The cast is needed only because copy takes a non-const pointer; it reads from `other` and
    // writes to this object alone.
    copy(const_cast<GRIPAddress*>(&other));
    return *this;
}

GRIPAddress::~GRIPAddress() = default;

void GRIPAddress::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

// The plain address has no class and so no mask to deviate from: it answers 1 whatever the mask
// holds.
int GRIPAddress::isDefaultSubnetMask()
{
    return 1;
}

// Clears the mask. The derived versions call this first and then set their leading octets to 255,
// so nothing of an earlier mask survives behind them.
void GRIPAddress::setDefaultSubnetMask()
{
    for (int i = 0; i < 4; ++i)
        octetValue(mask_, 0, i);
}

int GRIPAddress::sameNetwork(GRIPAddress*)
{
    return 0;
}

int GRIPAddress::isTBYTEEqual(const unsigned char* a, const unsigned char* b)
{
    return sameOctets(a, b, 4) ? 1 : 0;
}

const char* GRIPAddress::pRepresentTBYTEAsString(const unsigned char* octets, GRText* text)
{
    // Sixteen bytes hold the longest case: four octets of three digits, three dots and the
    // terminator.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d.%d.%d.%d", octets[0], octets[1], octets[2], octets[3]);
    return text->pString(buffer);
}

GRIPAddress* GRIPAddress::newIPAddress()
{
    return new GRIPAddress(nullptr);
}

unsigned char GRIPAddress::octetValue(unsigned char* octets, unsigned char v, int i)
{
    if (i < 0 || i > 3)
        return 0;
    // assignWithUpdate works on an int here, so the octet is widened, passed through and written
    // back; without the write back, only the local copy would change.
    int value = octets[i];
    octets[i] = static_cast<unsigned char>(assignWithUpdate(value, v));
    return octets[i];
}

unsigned char GRIPAddress::octetValue(const unsigned char* octets, int i)
{
    return i >= 0 && i <= 3 ? octets[i] : 0;
}

void GRIPAddress::reset(unsigned char* octets)
{
    std::memset(octets, 0, 4);
}

// Answers 1 and fills the octets, or answers 0 and leaves them all zero. "10.1" gives 10, 1, 0, 0
// and "10..3" gives 10, 0, 3, 0, while "10" is refused for want of a dot.
int GRIPAddress::loadFromString(const char* text, unsigned char* octets)
{
    reset(octets);
    // The longest full address, four three-digit parts with three dots, has 15 characters.
    if (!text || !std::strchr(text, '.') || std::strlen(text) > 15)
        return 0;
    // Four parts, each up to the next "." or the end: a missing or empty part
    // is 0, and whatever follows the fourth is ignored.
    unsigned char parsed[4];
    const char* p = text;
    for (int part = 0; part < 4; ++part) {
        // Values are bounded while they are read, so no digit string wraps.
        int value = 0;
        for (; *p != '\0' && *p != '.'; ++p) {
            if (*p < '0' || *p > '9')
                return 0;
            value = value * 10 + (*p - '0');
            if (value > 255)
                return 0;
        }
        // A first part of 0 is refused, which also covers text that starts with a dot.
        if (part == 0 && value == 0)
            return 0;
        parsed[part] = static_cast<unsigned char>(value);
        // At the end of the text p stays on the terminator, so the remaining parts read nothing
        // and become 0.
        if (*p == '.')
            ++p;
    }
    // The octets are written only after all four parts have passed, so a late error such as
    // "10.1.300" leaves no half-read address.
    std::memcpy(octets, parsed, 4);
    return 1;
}

int GRIPAddress::loadInto(unsigned char* octets, const char* text)
{
    unsigned char parsed[4];
    const int ok = loadFromString(text, parsed);
    // Runs after a failed parse too: `parsed` is then all zeros, as loadFromString clears it
    // before its first test, and the target is cleared with it.
    for (int i = 0; i < 4; ++i)
        octetValue(octets, parsed[i], i);
    return ok;
}

int GRIPAddress::setIPAddressFromString(const char* text)
{
    return loadInto(address_, text);
}

int GRIPAddress::setSubnetMaskFromString(const char* text)
{
    return loadInto(mask_, text);
}

const char* GRIPAddress::getIPAddressString(GRText* text)
{
    if (sameOctets(address_, noAddress, 4))
        return text->pString(nullptr);
    return pRepresentTBYTEAsString(address_, text);
}

const char* GRIPAddress::getSubnetMaskString(GRText* text)
{
    if (sameOctets(address_, noAddress, 4))
        return text->pString(nullptr);
    return pRepresentTBYTEAsString(mask_, text);
}

// Goes through octetValue instead of copying the bytes in one go, so each octet passes through
// assignWithUpdate. The copy constructor, which fills a new object, copies them directly.
void GRIPAddress::copy(GRIPAddress* other)
{
    if (!other || other == this)
        return;
    for (int i = 0; i < 4; ++i)
        octetValue(address_, other->address_[i], i);
    for (int i = 0; i < 4; ++i)
        octetValue(mask_, other->mask_[i], i);
}

GRCAIPAddress::GRCAIPAddress(GRDigraph* digraph)
    : GRIPAddress(digraph)
{
    setDefaultSubnetMask();
}

int GRCAIPAddress::isDefaultSubnetMask()
{
    return hasMask(pSubnetMask(), 255, 0, 0) ? 1 : 0;
}

void GRCAIPAddress::setDefaultSubnetMask()
{
    GRIPAddress::setDefaultSubnetMask();
    octetValue(pSubnetMask(), 255, 0);
}

int GRCAIPAddress::sameNetwork(GRIPAddress* other)
{
    return other && sameOctets(pIPOctet(), other->pIPOctet(), 1) ? 1 : 0;
}

// Gives an empty address of the same class, owned by the caller and tied to no digraph. The subnet
// clustering uses this to get a copy without knowing the class.
GRIPAddress* GRCAIPAddress::newIPAddress()
{
    return new GRCAIPAddress(nullptr);
}

GRCBIPAddress::GRCBIPAddress(GRDigraph* digraph)
    : GRIPAddress(digraph)
{
    setDefaultSubnetMask();
}

int GRCBIPAddress::isDefaultSubnetMask()
{
    return hasMask(pSubnetMask(), 255, 255, 0) ? 1 : 0;
}

void GRCBIPAddress::setDefaultSubnetMask()
{
    GRIPAddress::setDefaultSubnetMask();
    octetValue(pSubnetMask(), 255, 0);
    octetValue(pSubnetMask(), 255, 1);
}

int GRCBIPAddress::sameNetwork(GRIPAddress* other)
{
    return other && sameOctets(pIPOctet(), other->pIPOctet(), 2) ? 1 : 0;
}

GRIPAddress* GRCBIPAddress::newIPAddress()
{
    return new GRCBIPAddress(nullptr);
}

GRCCIPAddress::GRCCIPAddress(GRDigraph* digraph)
    : GRIPAddress(digraph)
{
    setDefaultSubnetMask();
}

int GRCCIPAddress::isDefaultSubnetMask()
{
    return hasMask(pSubnetMask(), 255, 255, 255) ? 1 : 0;
}

void GRCCIPAddress::setDefaultSubnetMask()
{
    GRIPAddress::setDefaultSubnetMask();
    for (int i = 0; i < 3; ++i)
        octetValue(pSubnetMask(), 255, i);
}

int GRCCIPAddress::sameNetwork(GRIPAddress* other)
{
    return other && sameOctets(pIPOctet(), other->pIPOctet(), 3) ? 1 : 0;
}

GRIPAddress* GRCCIPAddress::newIPAddress()
{
    return new GRCCIPAddress(nullptr);
}

// Only the class is taken from `like`; its octets and mask are not copied. Whatever is neither
// class C nor class B becomes a GRCAIPAddress. The caller owns the result.
GRIPAddress* GRNewClassIPAddress(const GRIPAddress& like, GRDigraph* digraph)
{
    if (like.isClassC())
        return new GRCCIPAddress(digraph);
    if (like.isClassB())
        return new GRCBIPAddress(digraph);
    return new GRCAIPAddress(digraph);
}
