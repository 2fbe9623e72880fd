/*
 * Hands out one shared object per class, made on first request or supplied by a rule, along with
 * memory pools and a lookup of an object's tag. Two tables keyed by class hold the state: the
 * instances and the rules. Rules are consulted first, so an instance stored for a class that a
 * rule covers is not what instance returns. Nothing here locks the tables, so callers on several
 * threads must take turns.
 */
#include <ZeltBase/ZGInstance.h>
#include <pf/Exception.h>
#include <pf/Menu.h>
#include <pf/View.h>
#include <unistd.h>
#include <unordered_map>

namespace {

// Entries are never removed: a shared instance lives until the process ends.
std::unordered_map<const pf::Class*, pf::Ref<pf::Object>>& instanceTable()
{
    // Allocated and never deleted, so the table is still usable by code that runs while the
    // process exits.
    static auto* table = new std::unordered_map<const pf::Class*, pf::Ref<pf::Object>>();
    return *table;
}

std::unordered_map<const pf::Class*, InstanceRule>& ruleTable()
{
    static auto* rules = new std::unordered_map<const pf::Class*, InstanceRule>();
    return *rules;
}

const InstanceRule* ruleFor(const pf::Class& someClass)
{
    const auto& rules = ruleTable();
    // The search climbs from the class to its ancestors: a rule serves subclasses too, and the
    // nearest one wins.
    for (const pf::Class* c = &someClass; c; c = c->superclass())
        if (auto found = rules.find(c); found != rules.end())
            return &found->second;
    return nullptr;
}

std::pmr::pool_options zoneOptions()
{
    auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // Zero leaves the number of blocks per chunk to the library; requests larger than a page
    // bypass the pools.
    return {0, page};
}

} // namespace

void setInstance(const pf::Class& someClass, pf::Object& object)
{
    instanceTable()[&someClass] = pf::Ref<pf::Object>(object);
}

bool instanceExists(const pf::Class& someClass)
{
    // Looks for this exact class and ignores rules; asking never makes an instance.
    return instanceTable().contains(&someClass);
}

pf::Object& instance(const pf::Class& someClass)
{
    if (const InstanceRule* rule = ruleFor(someClass)) {
        pf::Object* answer = (*rule)();
        if (!answer)
            pf::raise(pf::InvalidArgumentException, "%s has no shared instance now", someClass.name());
        return *answer;
    }
    auto& table = instanceTable();
    // Unlike rules, instances are not inherited: a subclass gets its own.
    if (auto found = table.find(&someClass); found != table.end())
        return *found->second;
    pf::Ref<pf::Object> made = someClass.instantiate();
    pf::Object& answer = *made;
    table.emplace(&someClass, std::move(made));
    return answer;
}

pf::Object* instanceForClassName(const char* name)
{
    if (!name)
        return nullptr;
    pf::Class* found = pf::Class::named(name);
    if (!found)
        return nullptr;
    // A rule's null is passed on here, where instance would raise.
    if (const InstanceRule* rule = ruleFor(*found))
        return (*rule)();
    // Checked first because instance would try to make the object; one stored through setInstance
    // is still found for a class that cannot be instantiated.
    if (!instanceExists(*found) && !found->canInstantiate())
        return nullptr;
    return &instance(*found);
}

void setInstanceRule(const pf::Class& someClass, InstanceRule rule)
{
    ruleTable()[&someClass] = std::move(rule);
}

std::pmr::memory_resource& staticZone()
{
    static auto* zone = new std::pmr::unsynchronized_pool_resource(zoneOptions());
    return *zone;
}

std::unique_ptr<std::pmr::memory_resource> newZone()
{
    // The pool does no locking, so a zone must not be used by two threads at once. Destroying it
    // frees what was allocated from it.
    return std::make_unique<std::pmr::unsynchronized_pool_resource>(zoneOptions());
}

int tag(const pf::Object& object)
{
    if (const auto* view = dynamic_cast<const pf::View*>(&object))
        return view->tag();
    if (const auto* item = dynamic_cast<const pf::MenuItem*>(&object))
        return item->tag();
    return -1;
}
