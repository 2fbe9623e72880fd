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

namespace {

// The object `slot` owns, made by `make` on first use.
template <class T, class Make> T* madeOnFirstUse(T*& slot, Make&& make)
{
    if (!slot)
        slot = make();
    return slot;
}

// `value`, owned by `slot` from now on; what `slot` owned before is deleted
// unless it is `value` itself.
template <class T> T* replaceOwned(T*& slot, T* value)
{
    if (value != slot)
        delete slot;
    return slot = value;
}

} // namespace

GRPSControl* GRDigraph::pPSControl()
{
    return madeOnFirstUse(psControl_, [this] { return newPSControl(); });
}

GRPSControl* GRDigraph::pPSControl(GRPSControl* control)
{
    return replaceOwned(psControl_, control);
}

GRModelFile* GRDigraph::pModelFile()
{
    return madeOnFirstUse(modelFile_, [this] { return newModelFile(); });
}

GRModelFile* GRDigraph::pModelFile(GRModelFile* file)
{
    return replaceOwned(modelFile_, file);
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
        foldDigraph_ = newDigraph();
        foldDigraph_->pOwnerOfDigraph(this);
        foldDigraph_->copyAttributes(this);
    }
    return foldDigraph_;
}

void GRDigraph::emptyFileContents()
{
    delete foldDigraph_;
    foldDigraph_ = nullptr;
    delete psControl_;
    psControl_ = nullptr;
    delete modelFile_;
    modelFile_ = nullptr;
}
