#include "gr/plain/GRView.h"

#include "gr/GRSubjectView.h"
#include "gr/GRText.h"
#include "gr/GRView.h"

extern "C" {

void* setpViewUserField(GRView* view, void* value)
{
    return view ? view->pUserField(value) : nullptr;
}

void* getpViewUserField(GRView* view)
{
    return view ? view->pUserField() : nullptr;
}

GRDigraph* getpDigraph(GRView* view)
{
    return view ? view->pDigraph() : nullptr;
}

GRBDigraph* getpViewParentDigraph(GRView* view)
{
    return view ? view->pParentBDigraph() : nullptr;
}

GRText* pNameViewText(GRView* view)
{
    return view ? view->pNameText() : nullptr;
}

GRFromNavigator* pFromNavigator(GRView* view)
{
    return view ? view->pFromNavigator() : nullptr;
}

int setViewVisible(GRView* view, int on)
{
    return view ? view->visible(on) : 1;
}

int getViewVisible(GRView* view)
{
    return view ? view->isVisible() : 1;
}

void attachViewToSubject(GRSubjectView* subject, GRObject* object)
{
    if (subject)
        subject->attachViewToSubject(object);
}

void detachViewFromSubject(GRSubjectView* subject, GRObject* object)
{
    if (subject)
        subject->detachViewFromSubject(object);
}

GRText* newText(void)
{
    return new GRText;
}

void deleteText(GRText* text)
{
    delete text;
}

const char* setpString(GRText* text, const char* string)
{
    return text ? text->pString(string) : nullptr;
}

const char* getpString(GRText* text)
{
    return text ? text->pString() : nullptr;
}

const char* prepend(GRText* text, const char* string)
{
    return text ? text->prepend(string) : nullptr;
}

const char* append(GRText* text, const char* string)
{
    return text ? text->append(string) : nullptr;
}

GRView* GRViewCastDown(void* pointer)
{
    return static_cast<GRView*>(pointer);
}

GRSubjectView* GRSubjectViewCastDown(void* pointer)
{
    return static_cast<GRSubjectView*>(pointer);
}

GRText* GRTextCastDown(void* pointer)
{
    return static_cast<GRText*>(pointer);
}
}
