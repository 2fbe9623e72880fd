/*
 * Ties a digraph to the helpers that read and write it. The model file, the PostScript control and
 * the fold digraph are made on first request, owned here, and dropped together by
 * emptyFileContents, so pointers taken earlier end there. A read goes through the model file; on
 * success the installed styles finish their state, and then the digraph's name is cut to its file
 * part.
 */
#include "gr/GRDigraph.h"
#include "gr/GRSharedView.h"
#include "gr/GRStyleRegistry.h"
#include "gr/files/GRFileStatus.h"
#include "gr/files/GRModelFile.h"
#include "gr/files/GRPSControl.h"
#include "gr/framework/GRStyleDigraph.h"

#include <string>

int GRDigraph::readModelFile(const char* name)
{
    GRText formerName = *pNameText();
    const int formerUpdate = updateOriginalsOnResize();
    pNameText()->pString(name);
    // The flag is off only during the read and is put back before the status is looked at, so both
    // outcomes restore it.
    updateOriginalsOnResize(0);
    const int status = pModelFile()->readFile(name);
    updateOriginalsOnResize(formerUpdate);
    if (status != GR_FILE_OK) {
        // A failed read leaves the digraph as it found it.
        *pNameText() = formerName;
        return status;
    }
    postReadModelFile();
    return status;
}

int GRDigraph::writeModelFile(const char* name, int coordinates)
{
    return pModelFile()->writeFile(name, coordinates);
}

int GRDigraph::writePostScriptFile(const char* name)
{
    if (!name)
        return GR_FILE_MISSING_ARGUMENT;
    return pPSControl()->writePostScriptFile(this, name);
}

GRPSControl* GRDigraph::newPSControl()
{
    return new GRPSControl;
}

GRModelFile* GRDigraph::newModelFile()
{
    return new GRModelFile(this);
}

GRPSControl* GRDigraph::pPSControl()
{
    if (!psControl_)
        psControl_.reset(newPSControl());
    return psControl_.get();
}

// Takes ownership of the control. The comparison matters: resetting to the pointer already held
// would delete the object and keep its address. Passing null drops the control, and the next
// pPSControl() makes a new one.
GRPSControl* GRDigraph::pPSControl(GRPSControl* control)
{
    if (control != psControl_.get())
        psControl_.reset(control);
    return psControl_.get();
}

GRModelFile* GRDigraph::pModelFile()
{
    if (!modelFile_)
        modelFile_.reset(newModelFile());
    return modelFile_.get();
}

// Same ownership rule as for the PostScript control.
GRModelFile* GRDigraph::pModelFile(GRModelFile* file)
{
    if (file != modelFile_.get())
        modelFile_.reset(file);
    return modelFile_.get();
}

void GRDigraph::postReadModelFile()
{
    // Every style that has a view finishes its own state first.
    if (GRSharedView* shared = pSharedView()) {
        for (int style = 0; style < GRSharedView::styleCount; ++style) {
            if (!IsLayoutStyleInstalled(style))
                continue;
            if (auto* view = static_cast<GRStyleDigraph*>(shared->pQueryStyleView(style)))
                view->postReadModelFile();
        }
    }
    const char* name = pNameText()->pString();
    if (!name)
        return;
    std::string file = name;
    std::string path;
    pModelFile()->separatePathFromFile(name, file, path);
    pNameText()->pString(file.c_str());
}

GRDigraph* GRDigraph::pFoldDigraph()
{
    if (!foldDigraph_) {
        foldDigraph_.reset(newDigraph());
        foldDigraph_->pOwnerOfDigraph(this);
        foldDigraph_->copyAttributes(this);
    }
    return foldDigraph_.get();
}

void GRDigraph::emptyFileContents()
{
    foldDigraph_.reset();
    psControl_.reset();
    modelFile_.reset();
}
