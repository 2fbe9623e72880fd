#pragma once

#include <cstdint>
#include <memory>
#include <pf/Forward.h>
#include <pf/Geometry.h>
#include <pf/Ref.h>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

// The stream of typed values an object writes in encodeWithCoder() and reads back, in the same order
// and of the same types, in initWithCoder(). Objects are written once; later references to the same
// object, including cycles, come back as that one object.
class Coder {
public:
    virtual ~Coder();

    virtual bool isEncoding() const = 0;

    virtual void encodeObject(const Object*) = 0;
    // Written as a reference only when the object is also written unconditionally somewhere in the
    // archive; otherwise it decodes as null.
    virtual void encodeConditionalObject(const Object*) = 0;
    virtual void encodeInt(std::int64_t) = 0;
    virtual void encodeFloat(float) = 0;
    virtual void encodeDouble(double) = 0;
    virtual void encodeString(std::string_view) = 0;
    virtual void encodeBytes(std::span<const std::uint8_t>) = 0;
    void encodeBool(bool value) { encodeInt(value); }
    void encodePoint(Point);
    void encodeSize(Size);
    void encodeRect(const Rect&);

    // Reading raises the invalid-argument exception when the archive holds a value of another type
    // there, or no more values.
    virtual Ref<Object> decodeObject() = 0;
    virtual std::int64_t decodeInt() = 0;
    virtual float decodeFloat() = 0;
    virtual double decodeDouble() = 0;
    virtual std::string decodeString() = 0;
    virtual std::vector<std::uint8_t> decodeBytes() = 0;
    int decodeInt32();
    bool decodeBool() { return decodeInt() != 0; }
    Point decodePoint();
    Size decodeSize();
    Rect decodeRect();
    // Reads an object and checks its kind; null stays null.
    template <class T> Ref<T> decodeObjectOf()
    {
        Ref<Object> object = decodeObject();
        if (!object)
            return nullptr;
        auto* cast = dynamic_cast<T*>(object.get());
        if (!cast)
            wrongKind(*object);
        return Ref<T>(cast);
    }

    // The version of the named class as it was when the archive was written (its Class::version()
    // while encoding); 0 for a class the archive does not hold.
    virtual int versionForClassName(std::string_view name) const = 0;

protected:
    [[noreturn]] static void wrongKind(const Object&);
};

// Writes an object graph as data: property-list text that names each object's class, its class
// version, and the values the object encoded. Raises for objects that cannot be archived.
Ref<Data> archivedDataWithRootObject(const Object& root);
// Reads the graph back, making each object through the class registry and its initWithCoder().
// Raises the invalid-argument exception for data that is not such an archive, names an unknown
// class or does not hold what the objects read.
Ref<Object> unarchiveObjectWithData(const Data&);

} // namespace pf
