/* Plain functions of the framework's style views; usable from C and C++. */
#ifndef GR_FRAMEWORK_PLAIN_GRSTYLEVIEWS_H
#define GR_FRAMEWORK_PLAIN_GRSTYLEVIEWS_H

#ifdef __cplusplus
class GRConstraint;
class GRStyleDigraph;
class GRStyleEdge;
class GRStyleModelFile;
class GRStyleNode;
class GRStylePathDigraph;
extern "C" {
#else
typedef struct GRConstraint GRConstraint;
typedef struct GRStyleDigraph GRStyleDigraph;
typedef struct GRStyleEdge GRStyleEdge;
typedef struct GRStyleModelFile GRStyleModelFile;
typedef struct GRStyleNode GRStyleNode;
typedef struct GRStylePathDigraph GRStylePathDigraph;
#endif

/* The node's constraint in the style, made on first use; null for a null
   style node. */
GRConstraint* pConstraint(GRStyleNode* node);

GRStyleDigraph* GRStyleDigraphCastDown(void* pointer);
GRStyleNode* GRStyleNodeCastDown(void* pointer);
GRStyleEdge* GRStyleEdgeCastDown(void* pointer);
GRStylePathDigraph* GRStylePathDigraphCastDown(void* pointer);
GRStyleModelFile* GRStyleModelFileCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
