// An object that hands out named interfaces to code that cannot link against its class (renderer bridges,
// exporters): each answer is an InterfaceHandle that owns what it hands out.
#pragma once

#include "NativeTools/InterfaceHandle.h"

#include <cstdint>

namespace Zantiv
{

/// Not owned through this interface: the implementing object's lifetime is its owner's business.
class IInterfaceProvider
{
public:
    /// The version of this interface: 1.
    virtual int GetVersion() const { return 1; }
    /// The interface served under name and id; an empty handle when the provider serves no such interface (a null
    /// name included). Never throws.
    virtual InterfaceHandle GetInterface(const char* name, std::uint32_t id) = 0;

protected:
    ~IInterfaceProvider() = default;
};

} // namespace Zantiv
