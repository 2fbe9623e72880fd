#pragma once

class GRObject;

// The common body of `vCopy`: every member of `other`, an object of the same
// class, assigned over this one's. Classes that own lists or views copy by hand.
template <class T> void assignFrom(T& self, GRObject* other)
{
    if (other)
        self = *static_cast<T*>(other);
}
