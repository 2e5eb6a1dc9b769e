// A modifier that puts a fixed prefix before every message.
#pragma once

#include "NativeTools/IModifier.h"

#include <string>

namespace Zantiv::Log
{

class PrefixFormatter : public IModifier
{
public:
    /// The prefix is UTF-8; null gives an empty prefix.
    explicit PrefixFormatter(const char* prefix);

    /// An empty message and a message of exactly one line feed stay as they are; otherwise prefix + message.
    void Apply(Record& record) override;

    std::wstring prefix;
};

} // namespace Zantiv::Log
