// What plug-ins registered with MDrawRegistry, kept for the viewport stand-in and listed for tests.
#pragma once

#include <string>
#include <vector>

namespace MayaHost
{

/// One override or converter registration: the creator is kept untyped; kind tells which creator type it is.
struct DrawRegistration
{
    std::string kind;
    std::string classification;
    std::string registrantId;
    void (*creator)() = nullptr;
};

/// The registrations in the order they were made.
std::vector<DrawRegistration>& DrawRegistrations();

} // namespace MayaHost
