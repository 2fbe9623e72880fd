#pragma once

#include "gr/GRUpdateOwner.h"

class GRText;

// An IPv4 address with its subnet mask, most significant octet first. All
// octets 0 means no address. A change marks the digraph for recalculation.
// The class subclasses know their class's network and default mask.
class GRIPAddress : public GRUpdateOwner {
public:
    explicit GRIPAddress(GRDigraph* digraph = nullptr);
    GRIPAddress(const GRIPAddress& other);
    GRIPAddress& operator=(const GRIPAddress& other);
    ~GRIPAddress() override;
    void vCopy(GRObject* other) override;

    virtual int isDefaultSubnetMask();
    virtual void setDefaultSubnetMask();
    // Compares address octets only, never masks.
    virtual int sameNetwork(GRIPAddress* other);
    virtual int isTBYTEEqual(const unsigned char* a, const unsigned char* b);
    virtual const char* pRepresentTBYTEAsString(const unsigned char* octets, GRText* text);
    // A new address of the same class, without digraph.
    virtual GRIPAddress* newIPAddress();

    // Stores v at i (0 to 3) and marks the digraph when it changes.
    unsigned char octetValue(unsigned char* octets, unsigned char v, int i);
    // 0 for i outside 0 to 3.
    static unsigned char octetValue(const unsigned char* octets, int i);
    unsigned char* pIPOctet() { return address_; }
    unsigned char* pSubnetMask() { return mask_; }
    static void reset(unsigned char* octets);

    int isClassA() const { return address_[0] < 128; }
    int isClassB() const { return address_[0] >= 128 && address_[0] < 192; }
    // Addresses from 224 up count as class C.
    int isClassC() const { return address_[0] >= 192; }
    static int isTBYTEValidNetworkingFormat(const unsigned char* octets) { return octets[0] != 0; }

    // A dotted quad of at most 15 characters with at least one ".": four
    // decimal parts, the first 1 to 255, the others 0 to 255. A missing or
    // empty part is 0 ("10.1" is 10.1.0.0) and text after the fourth part is
    // ignored. Answers 1, or 0 with the octets left 0.
    static int loadFromString(const char* text, unsigned char* octets);
    int setIPAddressFromString(const char* text);
    int setSubnetMaskFromString(const char* text);
    // The text is emptied when the address is 0.0.0.0; answers its string.
    const char* getIPAddressString(GRText* text);
    const char* getSubnetMaskString(GRText* text);

    // The eight octets one by one, so a change marks the digraph.
    void copy(GRIPAddress* other);

private:
    int loadInto(unsigned char* octets, const char* text);

    unsigned char address_[4] = {0, 0, 0, 0};
    unsigned char mask_[4] = {0, 0, 0, 0};
};

// Class A network: the first octet, mask 255.0.0.0.
class GRCAIPAddress : public GRIPAddress {
public:
    explicit GRCAIPAddress(GRDigraph* digraph);
    int isDefaultSubnetMask() override;
    void setDefaultSubnetMask() override;
    int sameNetwork(GRIPAddress* other) override;
    GRIPAddress* newIPAddress() override;
};

// Class B network: the first two octets, mask 255.255.0.0.
class GRCBIPAddress : public GRIPAddress {
public:
    explicit GRCBIPAddress(GRDigraph* digraph);
    int isDefaultSubnetMask() override;
    void setDefaultSubnetMask() override;
    int sameNetwork(GRIPAddress* other) override;
    GRIPAddress* newIPAddress() override;
};

// Class C network: the first three octets, mask 255.255.255.0.
class GRCCIPAddress : public GRIPAddress {
public:
    explicit GRCCIPAddress(GRDigraph* digraph);
    int isDefaultSubnetMask() override;
    void setDefaultSubnetMask() override;
    int sameNetwork(GRIPAddress* other) override;
    GRIPAddress* newIPAddress() override;
};

// A network address of the class of the given address's first octet (class C
// tested first), with that class's default mask; the address octets are not
// copied.
GRIPAddress* GRNewClassIPAddress(const GRIPAddress& like, GRDigraph* digraph);
