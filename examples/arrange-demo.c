/* Lays out one model file in one style and writes the result as a model file
   with coordinates and as PostScript. It uses the layout engine only through
   its plain C functions, as a client that cannot use the engine's classes
   does, so it is also a small guide to driving the engine on its own.

   usage: arrange-demo MODEL STYLE OUT-MODEL OUT-POSTSCRIPT
   STYLE: 0 hierarchical, 1 circular, 2 symmetric, 3 orthogonal.
   An output name ending in ".eps" gives a single-page EPS file.

   It prints one "key: value" line per fact. A model of 10,000 nodes or more
   reports the progress of its long steps on standard error, leaving those
   lines as they are. Exit status: 0 when the outputs
   were written, whatever the layout answered; 1 for bad arguments; 2 when the
   model cannot be read or holds a node larger than the demo draws; 3 when an
   output cannot be written. Every error line names the argument at fault. */
#include "gr/files/GRFileStatus.h"
#include "gr/files/plain/GRPSControl.h"
#include "gr/plain/GRBDigraph.h"
#include "gr/plain/GRCodes.h"
#include "gr/plain/GRDList.h"
#include "gr/plain/GRDigraph.h"
#include "gr/plain/GREdge.h"
#include "gr/plain/GRGeometry.h"
#include "gr/plain/GRNode.h"
#include "gr/plain/GRView.h"

#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

/* The widest and highest node the demo lays out. Larger ones would carry the
   drawing past the engine's 32-bit coordinates, or past what PostScript pages
   can hold, only after the layout had run. */
#define NODE_SIZE_LIMIT 1000000L

/* Models of this many nodes or more report the progress of their long steps. */
#define LARGE_MODEL 10000L

static const char* const styleNames[GR_STYLE_COUNT] = {"hierarchical", "circular", "symmetric", "orthogonal"};

static const char* layoutMeaning(int result)
{
    switch (result) {
    case GR_LAYOUT_NOT_INSTALLED:
        return "not installed";
    case GR_LAYOUT_DONE:
        return "laid out";
    case GR_LAYOUT_UNCHANGED:
        return "unchanged";
    case GR_LAYOUT_TOPOLOGY_NOT_VALID:
        return "topology not valid";
    case GR_LAYOUT_NO_MEMORY:
        return "out of memory";
    default:
        return "unknown answer";
    }
}

/* What a status of the engine's files means, for reading a model, writing one
   and writing PostScript: the same number says different things. */
enum { READING, WRITING_MODEL, WRITING_POSTSCRIPT };

static const char* fileMeaning(int what, int status)
{
    switch (status) {
    case GR_FILE_CANNOT_OPEN:
        if (what == READING)
            return "cannot be opened";
        return what == WRITING_MODEL ? "cannot be created (is its folder there, and writable?)"
                                     : "could not be written completely";
    case GR_FILE_CANNOT_CLOSE:
        return what == WRITING_POSTSCRIPT ? "cannot be created (is its folder there, and writable?)"
                                          : "could not be written completely";
    case GR_FILE_MISSING_ARGUMENT:
        return "cannot be drawn: the PostScript settings give no page to draw on";
    case GR_FILE_BAD_CONTENT:
        return what == READING
            ? "refused: a coordinate or size is out of range, or the file refers back to itself"
            : "refused: the file would refer back to itself";
    case GR_FILE_NO_NAME:
        return "no file name";
    case GR_FILE_NO_MEMORY:
        return "out of memory";
    default:
        return "failed";
    }
}

typedef struct {
    long x, y;
} Point;

typedef struct {
    Point from, to;
    GREdge* edge;
} Segment;

typedef struct {
    Segment* items;
    size_t count, capacity;
} Segments;

static void addSegment(Segments* segments, Point from, Point to, GREdge* edge)
{
    if (segments->count == segments->capacity) {
        size_t capacity = segments->capacity ? 2 * segments->capacity : 64;
        Segment* grown = realloc(segments->items, capacity * sizeof *grown);
        if (!grown) {
            fputs("arrange-demo: out of memory\n", stderr);
            exit(EXIT_FAILURE);
        }
        segments->items = grown;
        segments->capacity = capacity;
    }
    segments->items[segments->count].from = from;
    segments->items[segments->count].to = to;
    segments->items[segments->count].edge = edge;
    ++segments->count;
}

/* Why a model file the engine could not open was not opened. */
static void reportUnreadable(const char* model, int status)
{
    struct stat info;
    FILE* file;

    if (stat(model, &info) != 0) {
        fprintf(stderr, "arrange-demo: %s: cannot be opened: %s (reading status %d)\n", model,
            strerror(errno), status);
        return;
    }
    if (S_ISDIR(info.st_mode)) {
        fprintf(stderr, "arrange-demo: %s: is a directory, not a model file (reading status %d)\n", model,
            status);
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        fprintf(stderr, "arrange-demo: %s: is not a regular file; only files are read (reading status %d)\n",
            model, status);
        return;
    }
    file = fopen(model, "r");
    if (!file) {
        fprintf(stderr, "arrange-demo: %s: cannot be opened: %s (reading status %d)\n", model,
            strerror(errno), status);
        return;
    }
    fclose(file);
    fprintf(
        stderr, "arrange-demo: %s: %s (reading status %d)\n", model, fileMeaning(READING, status), status);
}

/* The first node wider or higher than the demo draws, or null. */
static GRNode* oversizedNode(GRBDigraph* basic)
{
    GRDListOb* cell;
    for (cell = pFirstDListOb(pNodeDList(basic)); cell; cell = pNextDListOb(cell)) {
        GRNode* node = GRNodeCastDown(pObject(cell));
        if (getNodeWidth(node) > NODE_SIZE_LIMIT || getNodeHeight(node) > NODE_SIZE_LIMIT)
            return node;
    }
    return NULL;
}

/* Whether the PostScript settings leave room to draw inside the page border. */
static int pageHasRoom(GRDigraph* digraph)
{
    GRPSControl* control = pPSControl(digraph);
    double border = getPageBorder(control);
    return border >= 0 && getPageWidth(control) - 2 * border > 0 && getPageHeight(control) - 2 * border > 0;
}

static Point padPoint(GRPad* pad)
{
    Point point = {getPadX(pad), getPadY(pad)};
    return point;
}

static Point nodeCentre(GRNode* node)
{
    Point point = {getNodeX(node), getNodeY(node)};
    return point;
}

/* An edge is drawn from its from-pad through the centres of its bend nodes to
   its to-pad; a bent edge's segments are kept in chain order. */
static void addEdgeSegments(Segments* segments, GREdge* edge)
{
    GRPathDigraph* path = pChildPathDigraph(edge);
    GRDListOb* cell;
    Point last;

    if (!path) {
        addSegment(segments, padPoint(pFromPad(edge)), padPoint(pToPad(edge)), edge);
        return;
    }
    cell = pFirstDListOb(pEdgeDList(GRBDigraphCastDown(path)));
    if (!cell)
        return;
    last = padPoint(pFromPad(GREdgeCastDown(pObject(cell))));
    for (; cell; cell = pNextDListOb(cell)) {
        GREdge* piece = GREdgeCastDown(pObject(cell));
        GRNode* to = pToNode(piece);
        Point next = isPathNode(to) ? nodeCentre(to) : padPoint(pToPad(piece));
        addSegment(segments, last, next, edge);
        last = next;
    }
}

static double millisecondsSince(const struct timespec* start)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)(now.tv_sec - start->tv_sec) * 1e3 + (double)(now.tv_nsec - start->tv_nsec) / 1e6;
}

/* The progress of the long step going on, on standard error: a line when its
   percentage reaches a new tenth, and one every ten seconds while it does not,
   so that a long wait still says how long it has been. Off for small models. */
static struct {
    int on;
    const char* step;
    struct timespec start;
    int tenth;
    double shownAt;
} progress;

/* Begins a long step: says what it is on standard error, after the lines
   printed so far on standard output, and times it as `step`. */
static void beginStep(const char* step, const char* format, ...)
{
    va_list arguments;
    if (!progress.on)
        return;
    fflush(stdout);
    fputs("  ", stderr);
    va_start(arguments, format);
    vfprintf(stderr, format, arguments);
    va_end(arguments);
    fputc('\n', stderr);
    fflush(stderr);
    progress.step = step;
    progress.tenth = 0;
    progress.shownAt = 0;
    clock_gettime(CLOCK_MONOTONIC, &progress.start);
}

static void showProgress(int percent)
{
    double seconds;
    if (!progress.on)
        return;
    seconds = millisecondsSince(&progress.start) / 1e3;
    if (percent / 10 <= progress.tenth && seconds - progress.shownAt < 10)
        return;
    if (percent / 10 > progress.tenth)
        progress.tenth = percent / 10;
    progress.shownAt = seconds;
    fprintf(stderr, "  %s: %d %% after %.1f s\n", progress.step, percent, seconds);
    fflush(stderr);
}

/* The engine calls this between the steps of a layout, tens of thousands of
   times in a large circular one; it reads how far the run has come from the digraph
   being laid out. Within one percentage the clock is read about once a
   millisecond: the calls between two readings are skipped, more of them
   while they come fast and fewer while they come slowly. */
static GRDigraph* laidOut;

static void layoutYield(void)
{
    static int lastPercent = -1;
    static unsigned skipped, toSkip;
    static double lastAt;
    int percent = getPercentageComplete(laidOut);
    double at;
    if (percent != lastPercent) {
        lastPercent = percent;
        toSkip = 0;
    } else if (skipped++ < toSkip) {
        return;
    }
    skipped = 0;
    at = millisecondsSince(&progress.start);
    if (at - lastAt < 1.0 && toSkip < 4095)
        toSkip = toSkip * 2 + 1;
    else if (at - lastAt > 50.0)
        toSkip /= 2;
    lastAt = at;
    showProgress(percent);
}

/* Which side of the line through a and b the point c lies on: -1, 0 or 1. */
static int side(Point a, Point b, Point c)
{
    long long cross = (long long)(b.x - a.x) * (c.y - a.y) - (long long)(b.y - a.y) * (c.x - a.x);
    return (cross > 0) - (cross < 0);
}

/* Only proper crossings count: segments that touch at an end, as edges do at
   a shared node, or that overlap on one line, do not. */
static int cross(const Segment* s, const Segment* t)
{
    return side(s->from, s->to, t->from) * side(s->from, s->to, t->to) < 0
        && side(t->from, t->to, s->from) * side(t->from, t->to, s->to) < 0;
}

static long leftOf(const Segment* s)
{
    return s->from.x < s->to.x ? s->from.x : s->to.x;
}

static long rightOf(const Segment* s)
{
    return s->from.x > s->to.x ? s->from.x : s->to.x;
}

static int byLeft(const void* a, const void* b)
{
    long left = leftOf(a), other = leftOf(b);
    return (left > other) - (left < other);
}

/* Two segments whose spans across do not meet cannot cross, so each segment
   is tested only against those that begin, left to right, before it ends. */
static long countCrossings(GRDigraph* digraph)
{
    Segments segments = {NULL, 0, 0};
    GRDListOb* cell;
    long crossings = 0;
    size_t i, j;

    for (cell = pFirstDListOb(pEdgeDList(GRBDigraphCastDown(digraph))); cell; cell = pNextDListOb(cell))
        addEdgeSegments(&segments, GREdgeCastDown(pObject(cell)));
    beginStep("counting crossings", "counting the crossings of %zu segments", segments.count);
    if (segments.count > 1)
        qsort(segments.items, segments.count, sizeof *segments.items, byLeft);
    for (i = 0; i < segments.count; ++i) {
        const Segment* s = &segments.items[i];
        long right = rightOf(s);
        for (j = i + 1; j < segments.count && leftOf(&segments.items[j]) <= right; ++j)
            if (s->edge != segments.items[j].edge && cross(s, &segments.items[j]))
                ++crossings;
        showProgress((int)(100.0 * (double)(i + 1) / (double)segments.count));
    }
    free(segments.items);
    return crossings;
}

static int endsWith(const char* text, const char* end)
{
    size_t length = strlen(text), endLength = strlen(end);
    return length >= endLength && strcmp(text + length - endLength, end) == 0;
}

static int parseStyle(const char* text, int* style)
{
    char* end;
    long value = strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value >= GR_STYLE_COUNT)
        return 0;
    *style = (int)value;
    return 1;
}

static int run(
    GRDigraph* digraph, const char* model, int style, const char* outModel, const char* outPostScript)
{
    GRBDigraph* basic = GRBDigraphCastDown(digraph);
    GRRect* bounds;
    struct timespec start;
    double milliseconds;
    int status, result;

    GRNode* oversized;

    status = readModelFile(digraph, model);
    if (status == GR_FILE_CANNOT_OPEN) {
        reportUnreadable(model, status);
        return 2;
    }
    if (status != GR_FILE_OK) {
        fprintf(stderr, "arrange-demo: %s: %s (reading status %d)\n", model, fileMeaning(READING, status),
            status);
        return 2;
    }
    if (itemsInDList(pNodeDList(basic)) == 0) {
        fprintf(stderr, "arrange-demo: %s: no nodes read; is it a model file? (reading status 0)\n", model);
        return 2;
    }
    oversized = oversizedNode(basic);
    if (oversized) {
        const char* name = getpString(pNameViewText(GRViewCastDown(oversized)));
        fprintf(stderr,
            "arrange-demo: %s: node \"%s\" is %ld wide and %ld high; nodes may be at most %ld either way\n",
            model, name ? name : "", getNodeWidth(oversized), getNodeHeight(oversized), NODE_SIZE_LIMIT);
        return 2;
    }
    printf("model: %s\n", model);
    printf("style: %d %s\n", style, styleNames[style]);
    printf("nodes: %ld\n", itemsInDList(pNodeDList(basic)));
    printf("edges: %ld\n", itemsInDList(pEdgeDList(basic)));

    /* Lay out afresh even when the file says its positions are current. */
    setLayoutStyle(digraph, style);
    setNeedsRecalculation(digraph, 1);
    progress.on = itemsInDList(pNodeDList(basic)) >= LARGE_MODEL;
    if (progress.on) {
        laidOut = digraph;
        setYieldFunction(digraph, layoutYield);
        beginStep("laying out", "laying out %ld nodes and %ld edges in the %s style",
            itemsInDList(pNodeDList(basic)), itemsInDList(pEdgeDList(basic)), styleNames[style]);
    }
    clock_gettime(CLOCK_MONOTONIC, &start);
    result = layout(digraph);
    milliseconds = millisecondsSince(&start);
    printf("result: %d %s\n", result, layoutMeaning(result));
    printf("time: %.3f ms\n", milliseconds);

    bounds = pBoundingRect(digraph);
    printf("bounds: %ld %ld %ld %ld (left bottom right top)\n", getRectLeft(bounds), getRectBottom(bounds),
        getRectRight(bounds), getRectTop(bounds));
    if (style == GR_STYLE_HIERARCHICAL)
        printf("crossings: %ld\n", countCrossings(digraph));

    beginStep("writing", "writing %s", outModel);
    status = writeModelFile(digraph, outModel, 1);
    if (status != GR_FILE_OK) {
        fprintf(stderr, "arrange-demo: %s: %s (writing status %d)\n", outModel,
            fileMeaning(WRITING_MODEL, status), status);
        return 3;
    }
    printf("written: %s\n", outModel);

    if (endsWith(outPostScript, ".eps"))
        setEPSF(pPSControl(digraph), 1);
    beginStep("writing", "writing %s", outPostScript);
    status = writePostScriptFile(digraph, outPostScript);
    if (status == GR_FILE_MISSING_ARGUMENT && pageHasRoom(digraph)) {
        fprintf(stderr,
            "arrange-demo: %s: cannot be drawn: the laid-out drawing, %ld by %ld, is too large for "
            "PostScript pages (PostScript status %d)\n",
            outPostScript, getRectRight(bounds) - getRectLeft(bounds),
            getRectTop(bounds) - getRectBottom(bounds), status);
        return 3;
    }
    if (status != GR_FILE_OK) {
        fprintf(stderr, "arrange-demo: %s: %s (PostScript status %d)\n", outPostScript,
            fileMeaning(WRITING_POSTSCRIPT, status), status);
        return 3;
    }
    printf("postscript: %s\n", outPostScript);
    return 0;
}

int main(int argc, char** argv)
{
    GRDigraph* digraph;
    int style, status;

    if (argc != 5)
        fprintf(stderr, "arrange-demo: %d argument%s given, 4 needed\n", argc - 1, argc == 2 ? "" : "s");
    else if (!parseStyle(argv[2], &style))
        fprintf(stderr, "arrange-demo: \"%s\" is no style: give 0, 1, 2 or 3\n", argv[2]);
    if (argc != 5 || !parseStyle(argv[2], &style)) {
        fputs("usage: arrange-demo MODEL STYLE OUT-MODEL OUT-POSTSCRIPT\n"
              "  STYLE: 0 hierarchical, 1 circular, 2 symmetric, 3 orthogonal\n"
              "  an output name ending in .eps gives an EPS file\n",
            stderr);
        return 1;
    }
    digraph = newDigraph();
    status = run(digraph, argv[1], style, argv[3], argv[4]);
    deleteDigraph(digraph);
    return status;
}
