#pragma once

#include <cstdio>
#include <pf/Geometry.h>
#include <string>
#include <vector>

// The headless main job of the example host: a user's session with one diagram, played through the
// commands the user's gestures and menus reach. It writes into the output directory a PNG of the
// window after each step, the saved document, and the printed PDF and PostScript, and reports one
// line per step (what was done, how long it took, its picture).
struct HostJobRecord {
    // One line per graphic: class, identifier, bounds and what it shows.
    using Diagram = std::vector<std::string>;

    // What one picture shows: the part of the canvas in the window, and the bounds of every graphic
    // drawn there (their extended bounds, lines' arrowheads and labels included).
    struct Shown {
        pf::Rect visible;
        pf::Rect drawing;
    };
    // After one clean-up: the bounds of the laid-out graphics and of the graphic left out of it.
    struct LaidOut {
        pf::Rect chart;
        pf::Rect leftOut;
    };

    std::string outputDirectory;
    std::vector<std::string> pictures;
    std::vector<Shown> shown; // one a picture
    std::vector<LaidOut> cleanUps;
    std::vector<std::string> panels; // pictures of the panels shown
    std::string documentPath;
    std::string pdfPath;
    std::string postScriptPath;
    std::string imagePath; // the picture the diagram attaches
    Diagram saved;
    Diagram reopened;
    // The positions before a clean-up and after its undo; empty when no clean-up ran.
    Diagram beforeCleanUp;
    Diagram afterUndo;
    // The canvas's pages across and down when it was printed.
    int printedPagesAcross{0};
    int printedPagesDown{0};
};

// Raises (pf::Exception) when a step fails.
HostJobRecord runHostJob(const std::string& outputDirectory, std::FILE* report);

// The second job: the nodes and edges of an engine model file drawn as named rectangles and arrows,
// cleaned up in one style (hierarchical, circular, symmetric or orthogonal, or 0 to 3), pictured
// and saved as "<model>.zdiagram". Raises for an unknown style or a file that is not a model.
HostJobRecord runLayoutJob(const std::string& modelPath, const std::string& style,
    const std::string& outputDirectory, std::FILE* report);

// The description of every graphic of a canvas, front first, as the record keeps it.
class ZCCanvas;
HostJobRecord::Diagram describeDiagram(const ZCCanvas&);
