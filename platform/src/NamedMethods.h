#pragma once

#include <pf/Class.h>

namespace pf::detail {

// Registers a named method of one object argument that answers nothing: the receiver is cast to T.
template <class T, class F> void addNamedMethod(Class& objectClass, Selector selector, F function)
{
    objectClass.addMethod(selector, [function](Object& receiver, Object* argument, Object*) -> Ref<Object> {
        function(dynamic_cast<T&>(receiver), argument);
        return nullptr;
    });
}

} // namespace pf::detail
