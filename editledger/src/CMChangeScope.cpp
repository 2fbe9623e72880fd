/*
 * Ties a change to a C++ scope: construction starts it in the view, and destruction ends it if it
 * is still open.
 */
#include <editledger/CMChangeScope.h>
#include <exception>
#include <pf/Log.h>

CMChangeScope::CMChangeScope(CMChange& change, pf::Object* view)
    : m_change(change)
{
    change.startChangeInView(view);
}

CMChangeScope::~CMChangeScope()
{
    if (!m_change->isOpen())
        return;
    // An exception must not leave a destructor, so a failed end is logged and the change
    // abandoned.
    try {
        m_change->endChange();
    } catch (const std::exception& failure) {
        pf::log("Abandoned an open %s: %s", m_change->className(), failure.what());
        m_change->abandonChange();
    } catch (...) {
        pf::log("Abandoned an open %s", m_change->className());
        m_change->abandonChange();
    }
}

void CMChangeScope::end()
{
    m_change->endChange();
}
