#pragma once

#include <optional>
#include <pf/Forward.h>
#include <pf/Ref.h>
#include <string>
#include <string_view>

// The text form of property lists: dictionaries "{ key = value; }", arrays "( a, b )", strings
// quoted or bare, data "<0fbd7769 1c>", with comments on reading.
//
// Writing: a string is bare when it is not empty and made only of letters, digits and "_$/:.-";
// otherwise it is quoted, with the escapes \\ \" \n \t \r and \0xx (three octal digits) for the other
// control characters; bytes from 0x80 on are written as they are (UTF-8). Dictionaries list their
// keys sorted (byte order), one entry a line, indented by four spaces a level; arrays list one
// element a line. An object that is neither string, data, array nor dictionary is written as its
// propertyListRepresentation(), or else as its description, a string.
//
// Reading gives strings, data, arrays and dictionaries (mutable, so callers can edit what they
// read). Malformed text raises ParseErrorException naming the line.
namespace pf {

inline constexpr std::string_view ParseErrorException = "NSParseErrorException";

// How deep arrays and dictionaries may nest. The reader refuses deeper text and the writer deeper
// lists, so that whatever is written can be read again.
inline constexpr unsigned PropertyListMaximumDepth = 512;
// The writer's refusal of a list that nests deeper, or holds itself: the invalid-argument exception.
// Code that walks a list on its way to the writer raises the same.
[[noreturn]] void raisePropertyListTooDeep();

std::string propertyListText(const Object& root, unsigned indentLevel = 0);
Ref<Object> propertyListFromText(std::string_view text);

// The strings-file form: the entries of a dictionary without the enclosing braces.
std::string stringsFileText(const Dictionary&);
Ref<MutableDictionary> dictionaryFromStringsFileText(std::string_view text);

// Reads a file that holds a dictionary's text; null when the file cannot be read, is malformed or
// holds something else, and then, unless the file does not exist, logs why.
Ref<MutableDictionary> dictionaryWithContentsOfFile(const std::string& path);

// Whole-file text, for the property-list files: nothing when the file cannot be read or is no
// regular file (one that could keep the reader waiting is never opened to read).
std::optional<std::string> readTextFile(const std::string& path);
// Answers whether the text was written; atomically writes a temporary file beside the path and
// renames it over the path, flushing the file and its directory to the disk, so that after a crash
// the path holds the old text or the new.
bool writeTextFile(const std::string& path, std::string_view text, bool atomically);

} // namespace pf
