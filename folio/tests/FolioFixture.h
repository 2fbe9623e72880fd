#pragma once

#include <ZeltFolio/Registration.h>
#include <ZeltFolio/ZDController.h>
#include <ZeltFolio/ZDDocument.h>
#include <ZeltFolio/ZDFileArchivist.h>
#include <cstdlib>
#include <deque>
#include <gtest/gtest.h>
#include <pf/Alert.h>
#include <pf/Application.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/FileManager.h>
#include <pf/NotificationCenter.h>
#include <pf/OpenPanel.h>
#include <pf/RunLoop.h>
#include <pf/SavePanel.h>
#include <pf/String.h>
#include <pf/UserDefaults.h>
#include <pf/WindowServer.h>
#include <string>
#include <sys/stat.h>
#include <testsupport/ScratchDirectory.h>
#include <vector>

// A document with one text of its own, and a count of the times it was brought forward.
class NoteDocument : public ZDDocument {
public:
    PF_CLASS();
    static std::vector<std::string> extensionsArray() { return {"note", "nte"}; }

    void initWithDictionary(const pf::Dictionary& dictionary) override
    {
        ZDDocument::initWithDictionary(dictionary);
        if (auto* stored = dictionary.objectForKeyAs<pf::String>("text"))
            text = stored->str();
    }
    pf::Ref<pf::MutableDictionary> archiveDictionary() const override
    {
        pf::Ref<pf::MutableDictionary> dictionary = ZDDocument::archiveDictionary();
        dictionary->setObject(pf::String::make(text), "text");
        return dictionary;
    }
    pf::Ref<pf::Dictionary> archiveDictionaryForArchivist(ZDObjectArchivist& archivist) override
    {
        return failArchiving ? nullptr : ZDDocument::archiveDictionaryForArchivist(archivist);
    }
    void orderFront() override { ++timesOrderedFront; }

    std::string text;
    bool failArchiving{false};
    int timesOrderedFront{0};
};

inline pf::Class& NoteDocument::classObject()
{
    static pf::Class& defined = pf::Class::define<NoteDocument>("NoteDocument", ZDDocument::classObject());
    return defined;
}

// Another kind of document, for the registry.
class SheetDocument : public ZDDocument {
public:
    PF_CLASS();
    static std::vector<std::string> extensionsArray() { return {"sheet", "nte"}; }
};

inline pf::Class& SheetDocument::classObject()
{
    static pf::Class& defined = pf::Class::define<SheetDocument>("SheetDocument", ZDDocument::classObject());
    return defined;
}

// A file kept inside a document, whose writes can be made to fail: the file system failing midway.
class Resident : public pf::Object, public ZDFileArchivistDelegate {
public:
    explicit Resident(std::string bytes = {})
        : bytes(std::move(bytes))
    {
    }
    bool needsArchivingForArchivist(ZDFileArchivist&) override { return changed; }
    bool writeFileToPath(const std::string& path, ZDFileArchivist&) override
    {
        if (fail)
            return false;
        return pf::FileManager::createFile(path, bytes);
    }
    void archivistFinishedArchiving(ZDArchivist&) override { changed = false; }

    std::string bytes;
    bool changed{true};
    bool fail{false};
};

// Every notification of the names, in order, with the save-as path when one came.
class NotificationLog {
public:
    explicit NotificationLog(std::vector<std::string> names)
    {
        for (const std::string& name : names)
            pf::NotificationCenter::defaultCenter().addObserver(
                *m_observer,
                [this](pf::Notification& notification) {
                    std::string entry = notification.name();
                    if (pf::Dictionary* info = notification.userInfo())
                        if (auto* path = info->objectForKeyAs<pf::String>(ZDDocumentSaveAsPathKey))
                            entry += " " + path->str();
                    entries.push_back(entry);
                },
                name);
    }
    ~NotificationLog() { pf::NotificationCenter::defaultCenter().removeObserver(*m_observer); }

    std::vector<std::string> entries;

private:
    class Observer : public pf::Object { };
    pf::Ref<Observer> m_observer = pf::make<Observer>();
};

// A fresh application with a document controller as its delegate, defaults of its own, a manual
// clock, and scripted alert and save panels that record what they showed.
class FolioTest : public testing::Test {
protected:
    FolioTest()
    {
        pf::Application::setShared(nullptr);
        pf::WindowServer::setShared(nullptr);
        registerZeltFolioClasses();
        ZDDocument::registerDocumentClass<NoteDocument>();
        ZDDocument::registerDocumentClass<SheetDocument>();
        controller = ZDController::make();
        pf::Application::shared().setDelegate(controller.get());
        controller->registerDocumentClass(NoteDocument::classObject());
        controller->setNewDocumentClass(NoteDocument::classObject());
        pf::clearShownAlerts();
        pf::setAlertScript([this](const pf::AlertShown&) {
            if (alertAnswers.empty())
                return pf::AlertErrorReturn;
            int answer = alertAnswers.front();
            alertAnswers.pop_front();
            return answer;
        });
        pf::SavePanel::setShared(nullptr);
        pf::OpenPanel::setShared(nullptr);
    }
    ~FolioTest() override
    {
        pf::setAlertScript(nullptr);
        pf::clearShownAlerts();
        pf::SavePanel::setShared(nullptr);
        pf::OpenPanel::setShared(nullptr);
        for (const pf::Ref<ZDDocument>& document : controller->documents())
            controller->forceDocumentClose(*document);
        pf::Application::shared().setDelegate(nullptr);
        controller = nullptr;
        pf::Application::setShared(nullptr);
        pf::WindowServer::setShared(nullptr);
    }

    // The next save panel chooses the path, or is cancelled for an empty one.
    void saveAsTo(const std::string& path)
    {
        pf::SavePanel::shared().setScript([path](pf::SavePanel& panel) {
            if (path.empty())
                return pf::SavePanel::CancelButton;
            panel.chooseFilename(path);
            return pf::SavePanel::OKButton;
        });
    }

    // A new note saved at the path with the text.
    pf::Ref<NoteDocument> savedNote(const std::string& path, const std::string& text)
    {
        pf::Ref<NoteDocument> note = ZDDocument::document<NoteDocument>();
        note->text = text;
        saveAsTo(path);
        EXPECT_TRUE(note->saveAs(nullptr));
        return note;
    }

    // Replaces the first `from` in the tree file of the document directory with `to`.
    static void damageTree(const std::string& directory, const std::string& from, const std::string& to)
    {
        std::string file = directory + "/Wrapper.dictionary";
        std::string tree = pf::FileManager::contentsOfFile(file).value_or("");
        std::size_t at = tree.find(from);
        ASSERT_NE(at, std::string::npos) << tree;
        pf::FileManager::createFile(file, tree.replace(at, from.size(), to));
    }

    // The text a person gets back from the autosaved copy in the document's folder `copy` by hand:
    // the document's directory copied, the copy's two dictionaries put over the copy's own, and the
    // copy opened; "(none)" when it does not open.
    std::string takenBack(const std::string& document, const std::string& copy)
    {
        const std::string taken = scratch / "taken.note";
        pf::FileManager::removeItem(taken);
        if (!pf::FileManager::copyItem(document, taken))
            return "(none)";
        for (const char* name : {"Wrapper.dictionary", "Document.dictionary"}) {
            pf::FileManager::removeItem(taken + "/" + name);
            pf::FileManager::copyItem(document + "/" + copy + "/" + name, taken + "/" + name);
        }
        std::string text = "(none)";
        try {
            if (pf::Ref<NoteDocument> read = ZDDocument::documentWithContentsOfFile<NoteDocument>(taken))
                text = read->text;
        } catch (const pf::Exception&) {
        }
        pf::FileManager::removeItem(taken);
        return text;
    }

    static std::vector<std::string> alertTitles()
    {
        std::vector<std::string> titles;
        for (const pf::AlertShown& shown : pf::shownAlerts())
            titles.push_back(shown.title);
        return titles;
    }

    ScratchDefaults defaults;
    ScratchDirectory scratch;
    pf::ManualClock clock;
    pf::Ref<ZDController> controller;
    std::deque<int> alertAnswers;
};

// Saves that keep a backup and autosave each second, under the umask 022, so that the modes a save
// gives new entries are known.
class BackupsAndAutosavesTest : public FolioTest {
protected:
    BackupsAndAutosavesTest()
        : m_mask(::umask(022))
    {
        ZDDocument::setCreateBackups(true);
        ZDDocument::setAutoSavePeriod(1);
    }
    ~BackupsAndAutosavesTest() override { ::umask(m_mask); }

private:
    mode_t m_mask;
};
