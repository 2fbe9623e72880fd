/*
 * Writes objects as indented property-list text that the reader accepts, appending to one string.
 * Writer::value() chooses the form by the object's type and comes back to itself for the contents
 * of dictionaries and arrays; an object of another type is replaced by its representation or,
 * without one, by its description as a string. propertyListText() starts with any object, while
 * stringsFileText() writes the entries of a dictionary at level 0 with no braces around them.
 * Nesting objects count the levels, so a cycle ends in an exception and not in endless recursion.
 */
#include "PropertyListCharacters.h"

#include <algorithm>
#include <array>
#include <pf/Array.h>
#include <pf/Data.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/PropertyList.h>
#include <pf/Set.h>
#include <pf/String.h>

namespace pf {

void raisePropertyListTooDeep()
{
    raise(InvalidArgumentException, "A property list nests more than %u levels deep (a cycle?)",
        PropertyListMaximumDepth);
}

namespace {

// Each character here must also be one the reader takes in unquoted strings, or the text would not
// read back.
constexpr std::array<bool, 256> bareCharacters = detail::bareCharacterTable("_$/:.-");

constexpr std::array<bool, 256> needsEscape = [] {
    std::array<bool, 256> table{};
    // Control characters, DEL, the backslash and the quote are escaped. Bytes above 0x7F make a
    // string quoted, but are copied as they are.
    for (int c = 0; c < 0x20; ++c)
        table[c] = true;
    table[0x7F] = table['\\'] = table['"'] = true;
    return table;
}();

bool canBeBare(std::string_view text)
{
    // An empty string written bare would leave nothing to read, so it becomes "".
    if (text.empty())
        return false;
    // The reader would take these for the start of a comment.
    if (text.starts_with("//") || text.starts_with("/*"))
        return false;
    for (char c : text) {
        if (!bareCharacters[static_cast<unsigned char>(c)])
            return false;
    }
    return true;
}

class Writer {
public:
    std::string take() { return std::move(m_out); }

    // Arrays and dictionaries nest as deep as the reader takes them, and no deeper; objects that
    // stand for others by their representation count too, so one that answers itself stops.
    class Nesting {
    public:
        explicit Nesting(unsigned& depth)
            : m_depth(depth)
        {
            if (++m_depth > PropertyListMaximumDepth) {
                // The destructor does not run for an object whose constructor throws, so the count
                // is taken back by hand.
                --m_depth;
                raisePropertyListTooDeep();
            }
        }
        ~Nesting() { --m_depth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        unsigned& m_depth;
    };

    void value(const Object& object, unsigned level)
    {
        if (auto* string = dynamic_cast<const String*>(&object))
            return this->string(string->view());
        if (auto* dictionary = dynamic_cast<const Dictionary*>(&object))
            return this->dictionary(*dictionary, level);
        if (auto* array = dynamic_cast<const Array*>(&object))
            return this->array(array->objects(), level);
        if (auto* data = dynamic_cast<const Data*>(&object)) {
            m_out += data->description();
            return;
        }
        // A set takes the form of an array, and so reads back as one.
        if (auto* set = dynamic_cast<const Set*>(&object))
            return this->array(set->objects(), level);
        // The level stays the same, because the representation takes the object's place and adds
        // no container of its own.
        if (auto representation = object.propertyListRepresentation()) {
            Nesting nesting(m_representations);
            return value(*representation, level);
        }
        string(object.description());
    }

    void string(std::string_view text)
    {
        if (canBeBare(text)) {
            m_out += text;
            return;
        }
        m_out += '"';
        std::size_t run = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            auto byte = static_cast<unsigned char>(text[i]);
            if (!needsEscape[byte])
                continue;
            // Plain characters go in runs; only the escaped ones are written one by one.
            m_out.append(text.substr(run, i - run));
            // The next run starts after the escaped character, so that it is not copied a second
            // time.
            run = i + 1;
            switch (byte) {
            case '\\':
                m_out += "\\\\";
                break;
            case '"':
                m_out += "\\\"";
                break;
            case '\n':
                m_out += "\\n";
                break;
            case '\t':
                m_out += "\\t";
                break;
            case '\r':
                m_out += "\\r";
                break;
            default:
                m_out += '\\';
                // All three octal digits are written: 0x1B gives \033. With fewer, a digit
                // following in the text would be read as part of the escape.
                m_out += static_cast<char>('0' + (byte >> 6));
                m_out += static_cast<char>('0' + ((byte >> 3) & 7));
                m_out += static_cast<char>('0' + (byte & 7));
            }
        }
        m_out.append(text.substr(run));
        m_out += '"';
    }

    void entries(const Dictionary& dictionary, unsigned level)
    {
        auto write = [&](const Dictionary::Entry& entry) {
            // The closing brace of a dictionary is indented by its caller; only whole entry lines
            // are handled here, so a strings file can use the same code.
            indent(level);
            string(entry.key);
            m_out += " = ";
            value(*entry.value, level);
            m_out += ";\n";
        };
        // Dictionaries read from our own files are in order already; they need no sorted copy.
        auto& entries = dictionary.entries();
        // Both ways write the entries in key order, so the order of insertion does not show in the
        // text.
        if (std::ranges::is_sorted(entries, {}, &Dictionary::Entry::key)) {
            std::ranges::for_each(entries, write);
            return;
        }
        for (auto* entry : dictionary.sortedEntries())
            write(*entry);
    }

private:
    void indent(unsigned level) { m_out.append(4 * static_cast<std::size_t>(level), ' '); }

    void dictionary(const Dictionary& dictionary, unsigned level)
    {
        Nesting nesting(m_depth);
        if (dictionary.isEmpty()) {
            m_out += "{}";
            return;
        }
        // The opening brace is not indented, as it may follow "key = " on the same line. At level
        // 1 the entries get eight spaces and the closing brace four.
        m_out += "{\n";
        entries(dictionary, level + 1);
        indent(level);
        m_out += '}';
    }

    void array(const std::vector<Ref<Object>>& objects, unsigned level)
    {
        Nesting nesting(m_depth);
        if (objects.empty()) {
            m_out += "()";
            return;
        }
        m_out += "(\n";
        for (std::size_t i = 0; i < objects.size(); ++i) {
            indent(level + 1);
            value(*objects[i], level + 1);
            // The last element gets no comma, though the reader would accept one.
            m_out += i + 1 < objects.size() ? ",\n" : "\n";
        }
        indent(level);
        m_out += ')';
    }

    std::string m_out;
    unsigned m_depth{0};
    // Counted apart from m_depth, against the same limit: an object that represents itself opens
    // no container, so m_depth would never grow.
    unsigned m_representations{0};
};
} // namespace

std::string propertyListText(const Object& root, unsigned indentLevel)
{
    Writer writer;
    // indentLevel is the level of the line on which the text will be placed; it moves the inner
    // and closing lines, not the first.
    writer.value(root, indentLevel);
    return writer.take();
}

std::string stringsFileText(const Dictionary& dictionary)
{
    Writer writer;
    writer.entries(dictionary, 0);
    return writer.take();
}

} // namespace pf
