#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>

// A model file of the nodes, named n0, n1 and so on, each of the given width and joined to the next.
inline void writeChain(const std::filesystem::path& path, std::size_t nodes, long width)
{
    std::ofstream out(path);
    out << "// Nodes\n";
    for (std::size_t i = 0; i < nodes; ++i)
        out << "// Node\n// name\nn" << i << "\n// width\n" << width << "\n";
    out << "// Edges\n";
    for (std::size_t i = 1; i < nodes; ++i)
        out << "// Edge\n// fromNodeName\nn" << i - 1 << "\n// toNodeName\nn" << i << "\n";
}

// A model file of the nodes alone, named n0, n1 and so on, without edges: large, yet quick to lay out.
inline void writeNodes(const std::filesystem::path& path, std::size_t nodes)
{
    std::ofstream out(path);
    out << "// Nodes\n";
    for (std::size_t i = 0; i < nodes; ++i)
        out << "// Node\n// name\nn" << i << "\n";
}
