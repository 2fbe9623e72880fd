#pragma once

#include <functional>
#include <pf/Object.h>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

class Pasteboard;

// What an object in the responder chain may answer to the services menu. The object is any
// responder or delegate; when it also derives from this interface, the menu asks it. An empty type
// means that nothing is sent or returned.
class ServicesRequestor {
public:
    virtual ~ServicesRequestor() = default;
    // The object that can send its selection as the send type and take the return type in its place;
    // null passes the question on along the chain.
    virtual Object* validRequestorForSendType(std::string_view /*sendType*/, std::string_view /*returnType*/)
    {
        return nullptr;
    }
    // Writes the selection as one or more of the types; false when nothing was written.
    virtual bool writeSelectionToPasteboard(Pasteboard&, const std::vector<std::string>& /*types*/)
    {
        return false;
    }
    // Replaces the selection with what the service returned; false when nothing was read.
    virtual bool readSelectionFromPasteboard(Pasteboard&) { return false; }
};

// The services menu: the types the application can send and take back, the services offered, and the
// requests that carry a selection to a service and its answer back.
namespace services {

// Adds to the types the application's objects can send to services and take back.
void registerSendTypes(
    const std::vector<std::string>& sendTypes, const std::vector<std::string>& returnTypes);
const std::vector<std::string>& sendTypes();
const std::vector<std::string>& returnTypes();

// A service: what it takes, what it gives back, and what it does with the pasteboard (reading what
// it takes, then declaring and writing what it gives). It answers whether it succeeded.
struct Service {
    std::string name;
    std::vector<std::string> sendTypes;
    std::vector<std::string> returnTypes;
    std::function<bool(Pasteboard&)> perform;
};
// Offers the service in place of one of the same name.
void addService(Service);
const std::vector<Service>& allServices();
// Forgets every service and every registered type.
void reset();

// The requestor of the pair of types: the first object of the key window's responder chain (its
// first responder and their next responders, the window, its delegate), then of the application and
// its delegate, that answers one. Null when none does.
Object* validRequestor(std::string_view sendType, std::string_view returnType);
// Whether a requestor is there for some pair of the service's types that the application
// registered; the menu enables the service's item by it.
bool canPerform(std::string_view serviceName);
// Runs the service on the selection of its requestor: writes the selection to a new pasteboard,
// hands that to the service and reads what came back into the requestor. Answers whether the
// service ran and its answer, when one was expected, was read.
bool perform(std::string_view serviceName);

} // namespace services

} // namespace pf
