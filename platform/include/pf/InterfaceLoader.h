#pragma once

#include <map>
#include <pf/Geometry.h>
#include <pf/Object.h>
#include <pf/Selector.h>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

// Interface files are property-list files named after their owner's class with this extension
// ("Info.interface"), kept in the owner's bundle. docs/ARCHITECTURE.md describes their format.
inline constexpr std::string_view InterfaceFileType = "interface";

// The name by which an interface file refers to the object that loads it.
inline constexpr std::string_view InterfaceOwnerName = "NSOwner";

// Objects outside the file that it may refer to by name, the owner among them.
using InterfaceNameTable = std::map<std::string, Object*, std::less<>>;

// Loads an interface file: makes its objects through the class registry, sets their attributes,
// builds their containment, connects outlets and actions, then sends "awakeFromNib" to every object
// that answers it, in the file's order, and last to the owner. Answers false, after logging why,
// when the file cannot be read or describes something that cannot be built; objects made so far
// are dropped. The objects made are handed to `objects` when given; otherwise the loader keeps them
// for the life of the process, as interface files always have.
bool loadInterfaceFile(
    const std::string& path, const InterfaceNameTable&, std::vector<Ref<Object>>* objects = nullptr);
bool loadInterfaceFile(const std::string& path, Object& owner, std::vector<Ref<Object>>* objects = nullptr);

// What an outlet's setter does with the destination the loader sends it: keeps it when it is a T,
// and otherwise (another kind, or no destination) clears the outlet. An outlet that only keeps its
// destination needs no setter: Class::addOutlet registers one for the member. A setter that does
// more starts with this:
//
//     void Owner::setPanel(Object* o) { setOutlet(m_panel, o); m_panel->setDelegate(this); }
template <class T> void setOutlet(Ref<T>& outlet, Object* destination)
{
    outlet = dynamic_cast<T*>(destination);
}

// Defines the classes of the application kit (responders, the application, events, windows and
// panels, views, clip and scroll views, menus and their items) in the class registry; the loader
// does it before it reads a file.
void registerApplicationKitClasses();

// Containment keys of object entries: each lists object names that the loader adds to the entry's
// object with the selector, in order. "subviews" (addSubview:) and "items" (addItem:) are known;
// other libraries add theirs (a matrix's cells).
void addInterfaceContainerKey(std::string key, Selector);

// Reading attribute values, which the file holds as property-list strings. Each raises the
// invalid-argument exception, naming the text, for a value it cannot read.
namespace interface {
std::string stringValue(const Object*);
// A decimal integer.
int intValue(const Object*);
float floatValue(const Object*);
// "YES" or "NO" (also "Y", "N", "yes", "no").
bool boolValue(const Object*);
// Numbers separated by spaces: "x y", "width height", "x y width height".
Point pointValue(const Object*);
Size sizeValue(const Object*);
Rect rectValue(const Object*);
} // namespace interface

} // namespace pf
