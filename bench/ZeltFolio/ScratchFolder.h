#pragma once

#include <ZeltFolio/Registration.h>
#include <ZeltFolio/ZDDocument.h>
#include <cstdlib>
#include <pf/FileManager.h>
#include <pf/SavePanel.h>
#include <pf/UserDefaults.h>
#include <stdexcept>
#include <string>

// A scratch folder with defaults of its own, the folio's classes and the document class D
// registered and backups off; the folder goes, with all in it, when the fixture does.
template <class D> struct ScratchFolder {
    ScratchFolder()
    {
        directory = "/tmp/folio-bench-XXXXXX";
        if (!mkdtemp(directory.data()))
            throw std::runtime_error("no scratch folder");
        setenv("PF_DEFAULTS_DIR", directory.c_str(), 1);
        pf::UserDefaults::resetStandard();
        registerZeltFolioClasses();
        ZDDocument::registerDocumentClass<D>();
        ZDDocument::setCreateBackups(false);
    }
    ~ScratchFolder() { pf::FileManager::removeItem(directory); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string directory;
};

// Saves the document under path through the save panel, as a user choosing that name would.
inline bool saveThroughPanel(ZDDocument& document, const std::string& path)
{
    pf::SavePanel::shared().setScript([path](pf::SavePanel& panel) {
        panel.chooseFilename(path);
        return pf::SavePanel::OKButton;
    });
    return document.saveAs(nullptr);
}
