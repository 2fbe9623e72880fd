#pragma once

#include "gr/files/GRModelFile.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class GRDListOb;
class GRPSControl;

// What a read changes, noted as it goes, so that a read that fails can give
// the digraph back as it was: the nodes and edges added (to the digraph and
// its fold digraph), the names changed, the PostScript settings, each style's
// settings and the layout style.
class GRModelFile::Journal {
public:
    explicit Journal(GRModelFile& file);
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    void beforeRename(GRView* view);
    void beforePostScript();
    void beforeStyle(int style);
    void beforeFold();
    void rollback();

private:
    struct Marks {
        GRDListOb* lastNode = nullptr;
        GRDListOb* lastEdge = nullptr;
    };
    static Marks marksOf(GRDigraph* digraph);
    static void discardAfter(GRDigraph* digraph, const Marks& marks);

    GRDigraph* digraph_;
    int layoutStyle_;
    Marks marks_;
    std::vector<std::pair<GRView*, std::optional<std::string>>> names_;
    std::unique_ptr<GRPSControl> postScript_;
    std::unique_ptr<GRDigraph> styles_;
    std::array<bool, 4> styleNoted_{};
    bool foldNoted_ = false;
    bool foldExisted_ = false;
    Marks foldMarks_;
};
