/* Plain functions of views, subject views and texts; usable from C and C++. */
#ifndef GR_PLAIN_GRVIEW_H
#define GR_PLAIN_GRVIEW_H

#include "gr/plain/GRPlainTypes.h"

/* Lets C and C++ callers reach a view's user field, digraphs, name text and visibility, attach
   subject views to objects, and build texts. Every call takes the object it works on as its first
   argument, in place of a C++ this pointer. A text from newText has to end in deleteText, since C
   can't run its destructor. The casts at the end turn untyped pointers into typed ones. */
typedef GR_PLAIN_CLASS GRObject GRObject;
typedef GR_PLAIN_CLASS GRView GRView;
typedef GR_PLAIN_CLASS GRSubjectView GRSubjectView;
typedef GR_PLAIN_CLASS GRText GRText;
typedef GR_PLAIN_CLASS GRDigraph GRDigraph;
typedef GR_PLAIN_CLASS GRBDigraph GRBDigraph;
typedef GR_PLAIN_CLASS GRFromNavigator GRFromNavigator;

#ifdef __cplusplus
extern "C" {
#endif

void* setpViewUserField(GRView* view, void* value);
void* getpViewUserField(GRView* view);
GRDigraph* getpDigraph(GRView* view);
GRBDigraph* getpViewParentDigraph(GRView* view);
GRText* pNameViewText(GRView* view);
GRFromNavigator* pFromNavigator(GRView* view);
int setViewVisible(GRView* view, int on);
int getViewVisible(GRView* view);

void attachViewToSubject(GRSubjectView* subject, GRObject* object);
void detachViewFromSubject(GRSubjectView* subject, GRObject* object);

GRText* newText(void);
void deleteText(GRText* text);
const char* setpString(GRText* text, const char* string);
const char* getpString(GRText* text);
const char* prepend(GRText* text, const char* string);
const char* append(GRText* text, const char* string);

GRView* GRViewCastDown(void* pointer);
GRSubjectView* GRSubjectViewCastDown(void* pointer);
GRText* GRTextCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
