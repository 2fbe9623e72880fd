#pragma once

#include <ZeltBase/ZGController.h>
#include <ZeltFolio/ZDDocument.h>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pf {
class OpenPanel;
}

// Raised when a document class is registered wrongly.
inline constexpr std::string_view ZDNonconformingDocumentClassException = "ZDNonconformingDocumentClass";
inline constexpr std::string_view ZDDuplicateExtensionException = "ZDDuplicateExtension";

// The application's document controller, which the host makes its application delegate: the open
// documents, the document classes by file extension, and the application's document commands (new,
// new from a template, open, save all, revert, the review of unsaved documents at quit, and the
// documents reopened at launch). Its defaults are "NewDocuments" ("NO"), "TemplateFile" (""),
// "NewOnLaunch" ("YES") and "RememberOpenDocs" ("NO"); "RememberedDocs" lists the documents open at the
// last quit.
class ZDController : public ZGController {
public:
    static pf::Ref<ZDController> make();
    // The application's delegate when it is a document controller.
    static ZDController* instance();

    PF_CLASS();
    static void initialize();

    static bool isCreateUsingTemplate();
    static void setCreateUsingTemplate(bool);
    static std::string templatePath();
    static void setTemplatePath(const std::string&);
    static bool createDocumentOnLaunch();
    static void setCreateDocumentOnLaunch(bool);
    static bool rememberOpenDocuments();
    static void setRememberOpenDocuments(bool);

    // Registration. Classes are registered document classes (ZDDocument::registerDocumentClass);
    // others raise ZDNonconformingDocumentClass.
    void setNewDocumentClass(const pf::Class&);
    const pf::Class* newDocumentClass() const { return m_newDocumentClass; }
    void registerDocumentClass(const pf::Class&);
    void unregisterDocumentClass(const pf::Class&);
    std::map<std::string, const pf::Class*> extensionsMap() const { return m_extensionsMap; }
    std::vector<pf::Ref<ZDDocument>> documents() const { return m_documents; }
    const std::set<std::string>& nativeFilenamePboardTypes();
    const std::set<std::string>& readableExtensions();

    // Opening and making documents; failures raise.
    pf::Ref<ZDDocument> createNewDocumentAndOrderFront(bool orderFront);
    pf::Ref<ZDDocument> openFile(const std::string& path, bool asTemplate, bool temporary, bool orderFront);
    ZDDocument* findOpenDocumentForPath(const std::string& path) const;
    int openRecordedDocuments();
    int openRecordedDocumentsWithKey(std::string_view key);
    void recordOpenDocuments();
    // The shared open panel set for opening several documents, or for choosing one template.
    pf::OpenPanel& openPanel();
    pf::OpenPanel& newFromTemplatePanel();

    // Closing.
    void forceDocumentClose(ZDDocument&);
    void revertDocument(ZDDocument&);
    void documentClosed(pf::Notification&);
    bool isTemporaryDocument(const ZDDocument&) const;

    // Actions; each takes the sender.
    void open(pf::Object* sender);
    void newDocument(pf::Object* sender);
    void newFromTemplate(pf::Object* sender);
    void saveAll(pf::Object* sender);

    // The application's requests.
    bool shouldTerminate() override;
    void finishLaunch(pf::Notification&);
    void willTerminate(pf::Notification&);
    std::optional<bool> applicationOpenFile(pf::Application&, const std::string& path) override;
    std::optional<bool> applicationOpenFileWithoutUI(pf::Application&, const std::string& path) override;
    std::optional<bool> applicationOpenTempFile(pf::Application&, const std::string& path) override;
    std::optional<bool> applicationOpenUntitledFile(pf::Application&) override;

    ~ZDController() override;

protected:
    ZDController();
    void didInit() override;

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    void clearExtensionsCaches();
    const ZDDocumentClass& documentClassForPath(const std::string& path) const;
    std::string filterFileName(const std::string& path);
    int promptForDirtyQuit();
    bool saveDirtyDocs();
    void adopt(ZDDocument&, bool orderFront);
    std::optional<bool> openFromWorkspace(
        const std::string& path, bool orderFront, bool temporary, bool showAlert);

    std::vector<pf::Ref<ZDDocument>> m_documents;
    // Each temporary document with the directory it was opened from, the only one its close removes.
    std::map<const ZDDocument*, std::string> m_temporaryDocuments;
    std::map<std::string, const pf::Class*> m_extensionsMap;
    const pf::Class* m_newDocumentClass{nullptr};
    std::optional<std::set<std::string>> m_nativeFilenamePboardTypes;
    std::optional<std::set<std::string>> m_readableExtensions;
};
