/*
 * Reports who owns a lock file and removes the file by force, working through the file operator on
 * the stored path.
 */
#include <ZeltBase/ZGDistributedLock.h>
#include <ZeltBase/ZGFileOperator.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/String.h>

pf::Ref<ZGDistributedLock> ZGDistributedLock::lockWithPath(std::string path)
{
    return pf::make<ZGDistributedLock>(std::move(path));
}

// Members are initialised in the order the class declares them, so m_lockPath must come before
// m_lock; otherwise it would copy a string already moved from.
ZGDistributedLock::ZGDistributedLock(std::string path)
    : m_lockPath(path)
    , m_lock(std::move(path))
{
}

PF_DEFINE_CLASS_WITHOUT_FACTORY(ZGDistributedLock, pf::Object);

// Empty both when the file's attributes cannot be read and when they hold no owner name.
std::optional<std::string> ZGDistributedLock::lockOwner() const
{
    auto attributes = ZGFileOperator::fileAttributesAtPath(m_lockPath, true);
    if (!attributes)
        return std::nullopt;
    auto* owner = attributes->objectForKeyAs<pf::String>(ZGFileOwnerName);
    return owner ? std::optional<std::string>(owner->str()) : std::nullopt;
}

void ZGDistributedLock::breakLock()
{
    // A lock file that is already gone counts as broken; only a failed removal raises.
    if (!ZGFileOperator::fileAttributesAtPath(m_lockPath, false))
        return;
    if (!ZGFileOperator::removeFileAtPath(m_lockPath))
        pf::raise(pf::GenericException, "An error occured when breaking lock on lockfile:%s.", m_lockPath);
}
