#pragma once

#include <ZeltFolio/ZDArchivist.h>
#include <functional>
#include <pf/Weak.h>

class ZDObjectArchivist;

// What an object archivist asks of the object whose dictionary it writes.
class ZDObjectArchivistDelegate : public ZDArchivistDelegate {
public:
    // Whether the content changed and must be written.
    virtual bool needsArchivingForArchivist(ZDObjectArchivist&) = 0;
    // The dictionary to write; null is a failed save.
    virtual pf::Ref<pf::Dictionary> archiveDictionaryForArchivist(ZDObjectArchivist&) = 0;
};

// A dictionary file whose content comes from a delegate ("Document.dictionary",
// "Wrapper.dictionary", ".deleteFiles"). On opening it can make its delegate from the file: the
// archived class is looked up among the registered delegate classes, never made otherwise.
class ZDObjectArchivist : public ZDLeafArchivist {
public:
    using ZDArchivist::archivistName;
    // Makes a delegate read from the file, or answers null; the object must be a
    // ZDObjectArchivistDelegate.
    using Restorer = std::function<pf::Ref<pf::Object>(const pf::Dictionary&, ZDObjectArchivist&)>;

    // Registers a class whose instances archivists may make from their files.
    static void registerDelegateClass(const pf::Class&, Restorer);
    static bool isDelegateClass(std::string_view name);
    // The same contract as the archivist classes' substitution, on the delegate classes: the new
    // name must be a registered delegate class.
    static void substituteClassName(std::string_view oldName, std::string_view newName);
    static void removeClassSubstitutions();

    // Raises the invalid-argument exception "Delegate does not conform to the
    // ZDArchivistDelegateProtocol" unless the delegate is a ZDObjectArchivistDelegate.
    static pf::Ref<ZDObjectArchivist> archivistName(
        const std::string& name, ZDDirectoryArchivist* parent, pf::Object* delegate);

    PF_CLASS();

    void initName(const std::string& name, ZDDirectoryArchivist* parent, pf::Object* delegate);
    using ZDArchivist::initName;
    using ZDArchivist::initWithDictionary;
    void initWithDictionary(const pf::Dictionary&, ZDDirectoryArchivist* parent) override;
    pf::Ref<pf::MutableDictionary> archiveDictionary() const override;

    void autoSaveToPath(const std::string& path) override;
    void restore() override;
    void unarchiveRestore() override;

    // The delegate is not owned. The one made by restore is held until taken.
    pf::Object* delegate() const { return m_delegate.get(); }
    void setDelegate(pf::Object* delegate);
    pf::Ref<pf::Object> takeRestoredDelegate();
    // The archived delegate class's name.
    const std::string& delegateClassName() const { return m_delegateClassName; }

    bool shouldRestoreAfterUnarchive() const override { return m_shouldRestoreAfterUnarchive; }
    void setShouldRestoreAfterUnarchive(bool flag) { m_shouldRestoreAfterUnarchive = flag; }

protected:
    ZDArchivistDelegate* archivistDelegate() const override { return delegateInterface(); }
    bool delegateNeedsArchiving() override;
    // Writes the delegate's dictionary; raises ZDSaveException without one or when the write fails.
    void writeThroughDelegate(const std::string& target) override;

private:
    ZDObjectArchivistDelegate* delegateInterface() const;

    pf::Weak<pf::Object> m_delegate;
    pf::Ref<pf::Object> m_restored;
    // Kept as read even when no such class is registered, so a later save writes it back.
    std::string m_delegateClassName;
    bool m_shouldRestoreAfterUnarchive{false};
};
