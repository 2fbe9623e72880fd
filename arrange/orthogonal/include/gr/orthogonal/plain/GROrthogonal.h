/* The orthogonal style's plain functions; usable from C and C++. A null object
   gives the default answer and changes nothing. */
#ifndef GR_ORTHOGONAL_PLAIN_GRORTHOGONAL_H
#define GR_ORTHOGONAL_PLAIN_GRORTHOGONAL_H

#include "gr/plain/GRPlainTypes.h"

/* Incomplete types are enough here, since the functions below pass these classes by pointer.
   Giving each typedef the name of its class lets C callers drop the keyword, and C++ accepts the
   repetition. */
typedef GR_PLAIN_CLASS GRDigraph GRDigraph;
typedef GR_PLAIN_CLASS GREdge GREdge;
typedef GR_PLAIN_CLASS GRNode GRNode;
typedef GR_PLAIN_CLASS GRSharedView GRSharedView;
typedef GR_PLAIN_CLASS GRODigraph GRODigraph;
typedef GR_PLAIN_CLASS GROEdge GROEdge;
typedef GR_PLAIN_CLASS GROExpert GROExpert;
typedef GR_PLAIN_CLASS GROModelFile GROModelFile;
typedef GR_PLAIN_CLASS GRONode GRONode;
typedef GR_PLAIN_CLASS GROPathDigraph GROPathDigraph;
typedef GR_PLAIN_CLASS GROTailor GROTailor;

#ifdef __cplusplus
extern "C" {
#endif

void GRInstallOrthogonalStyle(void);

/* Factories the style registry calls. */
GRODigraph* newODigraph(GRSharedView* shared);
GRONode* newONode(GRSharedView* shared);
GROEdge* newOEdge(GRSharedView* shared);
GROPathDigraph* newOPathDigraph(GRSharedView* shared);

/* The orthogonal views, made on first use; null for a null object. */
GRODigraph* pIODigraph(GRDigraph* digraph);
GRONode* pIONode(GRNode* node);
GROEdge* pIOEdge(GREdge* edge);
/* Settings hang off the orthogonal view, not the core digraph, so a caller goes through pIODigraph
   first and hands its result on. */
GROTailor* pOTailor(GRODigraph* digraph);
GROExpert* pOExpert(GRODigraph* digraph);

GRODigraph* GRODigraphCastDown(void* pointer);
GRONode* GRONodeCastDown(void* pointer);
GROEdge* GROEdgeCastDown(void* pointer);
GROPathDigraph* GROPathDigraphCastDown(void* pointer);
GROTailor* GROTailorCastDown(void* pointer);
GROExpert* GROExpertCastDown(void* pointer);
GROModelFile* GROModelFileCastDown(void* pointer);

/* C linkage allows one function per name, so the overloaded accessors of GROTailor become set and
   get pairs. GROTailor ignores spacings below 1 and accepts an overlap from 0 to 99 and a
   compression count from 0 up. */
long setRowSpacing(GROTailor* tailor, long value);
long getRowSpacing(GROTailor* tailor);
long setColumnSpacing(GROTailor* tailor, long value);
long getColumnSpacing(GROTailor* tailor);
int setMinOverlapPercent(GROTailor* tailor, int value);
int getMinOverlapPercent(GROTailor* tailor);
int setNumberOfCompressions(GROTailor* tailor, int value);
int getNumberOfCompressions(GROTailor* tailor);
int setKeepNodeSizes(GROTailor* tailor, int value);
int getKeepNodeSizes(GROTailor* tailor);

/* In GRONode these are single bits, so a nonzero flag reads back as 1. A new node view preserves
   its aspect ratio and does not disable slide mode. */
int setPreserveAspectRatio(GRONode* view, int flag);
int getPreserveAspectRatio(GRONode* view);
int setDisableSlideMode(GRONode* view, int flag);
int getDisableSlideMode(GRONode* view);

#ifdef __cplusplus
}
#endif

#endif
