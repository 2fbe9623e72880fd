/* The answers of a layout run and the engine's style numbers; usable from C
   and C++. The numbers are stored in files and passed by callers: they never
   change. The files' own answers are in gr/files/GRFileStatus.h. */
#ifndef GR_PLAIN_GRCODES_H
#define GR_PLAIN_GRCODES_H

/* What `layout` answers. */
enum {
    /* The digraph's style is not installed. */
    GR_LAYOUT_NOT_INSTALLED = -1,
    GR_LAYOUT_DONE = 6,
    /* Nothing needed recalculating, so nothing moved. */
    GR_LAYOUT_UNCHANGED = 7,
    /* No digraph, or one whose topology is not valid. */
    GR_LAYOUT_TOPOLOGY_NOT_VALID = 8,
    /* Memory ran out part way; the drawing is left as it then stood. */
    GR_LAYOUT_NO_MEMORY = 9
};

/* The layout styles, as `setLayoutStyle` and the model files take them. */
enum {
    GR_STYLE_HIERARCHICAL = 0,
    GR_STYLE_CIRCULAR = 1,
    GR_STYLE_SYMMETRIC = 2,
    GR_STYLE_ORTHOGONAL = 3,
    GR_STYLE_COUNT = 4
};

#endif
