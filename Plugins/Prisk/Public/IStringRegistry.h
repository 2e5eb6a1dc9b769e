// The string registry of the simulation library: message texts registered once and passed around as small
// integer ids (in result records, across the library boundary) that the host turns back into text.
#pragma once

#include <cstdint>

namespace Zantiv::Plugins::Prisk
{

/// Slot order fixed: the host calls it across the library boundary. No virtual destructor.
class IStringRegistry
{
public:
    /// The text registered under stringId; it stays valid for the registry's lifetime. An id that was not given
    /// out is reported ("stringId >= 0 && stringId < strings_.size()") and gives null.
    virtual const wchar_t* GetString(std::int32_t stringId) = 0;
    /// Stores a copy of the text and returns its id (the number of texts before the call); equal texts get
    /// separate ids. A null text is reported ("text != nullptr") and gives -1.
    virtual std::int32_t RegisterString(const wchar_t* text) = 0;

protected:
    ~IStringRegistry() = default;
};

} // namespace Zantiv::Plugins::Prisk
