#pragma once

// Forward declarations of the platform layer, so headers can name types without including them.
namespace pf {

class Array;
class Class;
class Coder;
class Data;
class Date;
class Dictionary;
class Exception;
class MapTable;
class MutableArray;
class MutableDictionary;
class MutableSet;
class MutableString;
class Number;
class Object;
class Selector;
class Set;
class String;
template <class T> class Ref;
template <class T> class Weak;
struct Point;
struct Rect;
struct Size;

} // namespace pf
