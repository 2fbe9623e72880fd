#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

// Runs Ghostscript on PostScript the tests wrote: the bounding box of each page
// as its bbox device finds it, and a page rendered at one pixel a point.
namespace gs {

inline bool available()
{
    return std::system("gs --version > /dev/null 2>&1") == 0;
}

struct Run {
    int status = -1;
    std::string output;
};

inline Run run(const std::string& arguments)
{
    Run result;
    const std::string command = "gs -q -dBATCH -dNOPAUSE -dSAFER " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, read);
    result.status = ::pclose(pipe);
    return result;
}

using Box = std::array<double, 4>;

// One box per page; none when Ghostscript reports an error.
inline std::optional<std::vector<Box>> boundingBoxes(const std::string& file)
{
    const Run bbox = run("-sDEVICE=bbox " + file);
    if (bbox.status != 0 || bbox.output.find("Error") != std::string::npos)
        return std::nullopt;
    std::vector<Box> boxes;
    const std::string key = "%%HiResBoundingBox:";
    for (std::size_t at = bbox.output.find(key); at != std::string::npos;
         at = bbox.output.find(key, at + 1)) {
        Box box{};
        if (std::sscanf(
                bbox.output.c_str() + at + key.size(), "%lf %lf %lf %lf", &box[0], &box[1], &box[2], &box[3])
            == 4)
            boxes.push_back(box);
    }
    return boxes;
}

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;

    // The colour at a point of the page, y growing upward as in PostScript.
    std::array<int, 3> at(double x, double y) const
    {
        const int column = static_cast<int>(x);
        const int row = height - 1 - static_cast<int>(y);
        const std::size_t index = (static_cast<std::size_t>(row) * width + column) * 3;
        return {pixels[index], pixels[index + 1], pixels[index + 2]};
    }
};

// Every page rendered on a 612 by 792 point sheet, into files named by the
// prefix and the page number.
inline bool render(const std::string& file, const std::string& prefix)
{
    return run("-sDEVICE=ppmraw -r72 -g612x792 -sOutputFile=" + prefix + "%d.ppm " + file).status == 0;
}

inline std::optional<Image> page(const std::string& prefix, int number)
{
    std::ifstream in(prefix + std::to_string(number) + ".ppm", std::ios::binary);
    // The header's fields, past any comment lines between them.
    auto field = [&in] {
        std::string token;
        while (in >> token && token[0] == '#')
            std::getline(in, token);
        return token;
    };
    Image image;
    const std::string magic = field();
    image.width = std::atoi(field().c_str());
    image.height = std::atoi(field().c_str());
    const int maximum = std::atoi(field().c_str());
    in.get();
    if (magic != "P6" || maximum != 255)
        return std::nullopt;
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    in.read(reinterpret_cast<char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size()));
    return image;
}

} // namespace gs
