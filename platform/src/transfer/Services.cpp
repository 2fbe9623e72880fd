/*
 * Connects named services with the object in the application that can supply a selection or take a
 * result. The application registers the types it handles, services are added by name, and a search
 * through windows, delegates and the application finds a requestor for a pair of types. Performing
 * a service passes the data over a temporary pasteboard: the requestor writes, the service works
 * on it, and the requestor reads the answer back. The registry is shared by the whole process.
 */
#include <algorithm>
#include <pf/Application.h>
#include <pf/Pasteboard.h>
#include <pf/Services.h>
#include <pf/Window.h>
#include <set>

namespace pf::services {

namespace {

struct Registry {
    std::vector<std::string> sendTypes;
    std::vector<std::string> returnTypes;
    std::vector<Service> services;
};

Registry& registry()
{
    static Registry shared;
    return shared;
}

void addNew(std::vector<std::string>& to, const std::vector<std::string>& types)
{
    for (const auto& type : types) {
        if (std::find(to.begin(), to.end(), type) == to.end())
            to.push_back(type);
    }
}

// Points into the registry's vector, so the result is good only until services are added or reset.
const Service* serviceNamed(std::string_view name)
{
    const auto& services = registry().services;
    auto found = std::find_if(
        services.begin(), services.end(), [name](const Service& service) { return service.name == name; });
    return found == services.end() ? nullptr : &*found;
}

// The service's types that the application registered; a service that takes or gives nothing has the
// empty type alone.
std::vector<std::string> usable(
    const std::vector<std::string>& offered, const std::vector<std::string>& registered)
{
    // The empty type lets the loops in requestFor run once for a service that takes or gives
    // nothing. A service whose types are all unregistered gets an empty list instead, and so finds
    // no requestor.
    if (offered.empty())
        return {std::string()};
    std::vector<std::string> types;
    for (const auto& type : offered) {
        if (std::find(registered.begin(), registered.end(), type) != registered.end())
            types.push_back(type);
    }
    return types;
}

struct Request {
    ServicesRequestor* requestor{nullptr};
    // Holds a reference to the same object as `requestor`, keeping it alive while the service
    // runs.
    Ref<Object> keep;
};

Request requestFor(const Service& service)
{
    // Pairs are tried in the service's own order, return types varying fastest, and the first pair
    // with a requestor wins.
    for (const auto& send : usable(service.sendTypes, registry().sendTypes)) {
        for (const auto& give : usable(service.returnTypes, registry().returnTypes)) {
            Object* object = validRequestor(send, give);
            if (auto* requestor = dynamic_cast<ServicesRequestor*>(object))
                return {requestor, Ref<Object>(object)};
        }
    }
    return {};
}

} // namespace

void registerSendTypes(const std::vector<std::string>& sendTypes, const std::vector<std::string>& returnTypes)
{
    addNew(registry().sendTypes, sendTypes);
    addNew(registry().returnTypes, returnTypes);
}

const std::vector<std::string>& sendTypes()
{
    return registry().sendTypes;
}

const std::vector<std::string>& returnTypes()
{
    return registry().returnTypes;
}

void addService(Service service)
{
    auto& services = registry().services;
    auto found = std::find_if(services.begin(), services.end(),
        [&service](const Service& offered) { return offered.name == service.name; });
    // A service of the same name is replaced in place, so names stay unique and the order is kept.
    if (found != services.end())
        *found = std::move(service);
    else
        services.push_back(std::move(service));
}

void reset()
{
    registry() = {};
}

const std::vector<Service>& allServices()
{
    return registry().services;
}

// Asks the key window, then the main window, each by its responder chain from the first responder,
// the window itself and its delegate; the application and its delegate come last. The first object
// that is not null is the answer.
Object* validRequestor(std::string_view sendType, std::string_view returnType)
{
    // One object can turn up several times, for instance as a responder and as a delegate; it is
    // asked once, and a repeat counts as no answer.
    std::set<const Object*> asked;
    auto ask = [&](Object* object) -> Object* {
        if (!object || !asked.insert(object).second)
            return nullptr;
        auto* requestor = dynamic_cast<ServicesRequestor*>(object);
        return requestor ? requestor->validRequestorForSendType(sendType, returnType) : nullptr;
    };
    Application& application = Application::shared();
    std::vector<Window*> windows{application.keyWindow()};
    if (application.mainWindow() != application.keyWindow())
        windows.push_back(application.mainWindow());
    for (Window* window : windows) {
        if (!window)
            continue;
        for (Responder* responder = window->firstResponder(); responder;
             responder = responder->nextResponder()) {
            if (Object* found = ask(responder))
                return found;
        }
        if (Object* found = ask(window))
            return found;
        if (Object* found = ask(window->delegate()))
            return found;
    }
    if (Object* found = ask(&application))
        return found;
    return ask(application.delegate());
}

bool canPerform(std::string_view serviceName)
{
    const Service* service = serviceNamed(serviceName);
    return service && requestFor(*service).requestor;
}

bool perform(std::string_view serviceName)
{
    const Service* found = serviceNamed(serviceName);
    if (!found)
        return false;
    // A copy, because the requestor or the service may change the registry while this runs, which
    // would leave `found` dangling.
    Service service = *found;
    Request request = requestFor(service);
    if (!request.requestor)
        return false;
    Ref<Pasteboard> pasteboard = Pasteboard::withUniqueName();
    bool done = false;
    // Offers all usable send types, not just the one that found the requestor.
    std::vector<std::string> send = usable(service.sendTypes, registry().sendTypes);
    if (service.sendTypes.empty() || request.requestor->writeSelectionToPasteboard(*pasteboard, send)) {
        done = service.perform && service.perform(*pasteboard);
        if (done && !service.returnTypes.empty())
            done = request.requestor->readSelectionFromPasteboard(*pasteboard);
    }
    // Must come after the requestor has read the answer.
    pasteboard->releaseGlobally();
    return done;
}

} // namespace pf::services
