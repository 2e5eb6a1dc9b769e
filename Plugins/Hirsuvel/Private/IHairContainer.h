// IHairContainer: an object that holds one hair and hands it out through the older hair interface (the plug-in's
// hair data types implement it for code that reaches data objects without knowing their class).
#pragma once

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

class IHair__deprecated;

class IHairContainer
{
public:
    // The held hair; null when the container holds none. The container keeps ownership.
    virtual IHair__deprecated* GetHair() = 0;

protected:
    IHairContainer() = default;
    IHairContainer(const IHairContainer&) = default;
    IHairContainer& operator=(const IHairContainer&) = default;
    ~IHairContainer() = default;
};

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
