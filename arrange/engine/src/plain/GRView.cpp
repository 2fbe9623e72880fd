/*
 * Gives C callers views, their subjects and text objects. A view leads to its digraph, parent
 * digraph, name and navigator; a subject view attaches and detaches objects; text is set,
 * prepended and appended. The written-out functions forward to the member function when their
 * first argument is not null.
 */
#include "gr/plain/GRView.h"

#include "gr/GRPlain.h"
#include "gr/GRSubjectView.h"
#include "gr/GRText.h"
#include "gr/GRView.h"

extern "C" {

void* setpViewUserField(GRView* view, void* value)
{
    return view ? view->pUserField(value) : nullptr;
}

GR_PLAIN_GETTER(void*, GRView, getpViewUserField, pUserField, nullptr)
GR_PLAIN_GETTER(GRDigraph*, GRView, getpDigraph, pDigraph, nullptr)
GR_PLAIN_GETTER(GRBDigraph*, GRView, getpViewParentDigraph, pParentBDigraph, nullptr)
GR_PLAIN_GETTER(GRText*, GRView, pNameViewText, pNameText, nullptr)
GR_PLAIN_GETTER(GRFromNavigator*, GRView, pFromNavigator, pFromNavigator, nullptr)

int setViewVisible(GRView* view, int on)
{
    // A null view answers 1, the same value that ends the getViewVisible line below.
    return view ? view->visible(on) : 1;
}

GR_PLAIN_GETTER(int, GRView, getViewVisible, isVisible, 1)

void attachViewToSubject(GRSubjectView* subject, GRObject* object)
{
    // The object is passed on untested; a null subject makes attach and detach do nothing.
    if (subject)
        subject->attachViewToSubject(object);
}

void detachViewFromSubject(GRSubjectView* subject, GRObject* object)
{
    if (subject)
        subject->detachViewFromSubject(object);
}

GR_PLAIN_NEW_DELETE(GRText, Text)

const char* setpString(GRText* text, const char* string)
{
    return text ? text->pString(string) : nullptr;
}

GR_PLAIN_GETTER(const char*, GRText, getpString, pString, nullptr)

const char* prepend(GRText* text, const char* string)
{
    return text ? text->prepend(string) : nullptr;
}

const char* append(GRText* text, const char* string)
{
    return text ? text->append(string) : nullptr;
}

GR_PLAIN_CAST_DOWN(GRView)
GR_PLAIN_CAST_DOWN(GRSubjectView)
GR_PLAIN_CAST_DOWN(GRText)
}
