// Registration of a persistent class's factory with this library's registry, once.
#pragma once

#include "NativeTools/Persistent.h"

namespace Zantiv::Geometry
{

/// Registers T::Create under T::PersistentId on the first call (thread-safe); answers whether the id belongs to
/// T, also when another class registered it first.
template <typename T>
bool RegisterPersistentClass()
{
    static const bool registered = []
    {
        const IPersistent::Factory existing = IPersistent::GetFactory(T::PersistentId);
        if (existing != nullptr)
        {
            return existing == &T::Create;
        }
        return IPersistent::Register(T::PersistentId, &T::Create);
    }();
    return registered;
}

} // namespace Zantiv::Geometry
