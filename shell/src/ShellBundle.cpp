#include "ShellBundle.h"

#include <pf/InterfaceLoader.h>
#include <typeinfo>

namespace {
// A type no other module can hold a copy of, so its address is in this library.
struct Anchor { };
} // namespace

pf::Bundle& shellBundle()
{
    return pf::Bundle::forType(typeid(Anchor));
}

pf::Bundle& interfaceBundle(std::string_view name)
{
    pf::Bundle& main = pf::Bundle::main();
    return main.pathForResource(name, pf::InterfaceFileType) ? main : shellBundle();
}
