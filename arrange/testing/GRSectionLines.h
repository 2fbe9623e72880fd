#pragma once

// Feeding a style's model-file section key and value pairs, and reading back
// the lines it writes.

#include "gr/files/GRASCIIFile.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// A text file whose kept key line the test sets, as the model file does.
class KeyedFile : public GRASCIIFile {
public:
    using GRASCIIFile::doubleSlashText;
};

// Hands key and value pairs to the section; answers how many it recognised.
template <class Section> int readPairs(Section& section, const std::vector<std::string>& lines)
{
    KeyedFile file;
    section.bind(&file, 0);
    int recognised = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        file.doubleSlashText(lines[i]);
        recognised += section.readCurrentLine(lines[i + 1].c_str()) ? 1 : 0;
    }
    return recognised;
}

// The lines of the file at `path` as the section writes them: write(section)
// runs with the section bound to the file.
template <class Section, class Write>
std::vector<std::string> writtenLines(const std::string& path, Section& section, int coordinates, Write write)
{
    KeyedFile file;
    EXPECT_EQ(file.open(path.c_str(), 1), 0);
    section.bind(&file, coordinates);
    write(section);
    file.close();
    std::vector<std::string> lines;
    KeyedFile in;
    EXPECT_EQ(in.open(path.c_str(), 0), 0);
    std::string line;
    // Each line whole, as the model file reads it.
    while (in.readRecord(line))
        lines.push_back(line);
    return lines;
}
