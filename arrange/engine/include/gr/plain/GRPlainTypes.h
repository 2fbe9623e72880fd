/* How the plain headers name the engine's classes for C and C++ alike,
   `typedef GR_PLAIN_CLASS GRNode GRNode;`: the class in C++, an opaque
   structure in C. */
#ifndef GR_PLAIN_GRPLAINTYPES_H
#define GR_PLAIN_GRPLAINTYPES_H

#ifdef __cplusplus
#define GR_PLAIN_CLASS class
#else
#define GR_PLAIN_CLASS struct
#endif

#endif
