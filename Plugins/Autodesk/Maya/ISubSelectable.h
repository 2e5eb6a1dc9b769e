// ISubSelectable: what the region selection asks of a caller whose sub-objects (strands, manipulator faces and
// edges, mesh strips) are picked on the screen: how many there are, and drawing one of them with
// DrawPickPrimitives or DrawPickBuffers in the coordinates the view's matrices take to the screen.
#pragma once

#include <cstdint>

namespace Zantiv::Plugins::Autodesk::Maya
{

class ISubSelectable
{
public:
    virtual std::int32_t GetSubObjectCount() = 0;
    virtual void DrawSubObject(std::uint32_t index) = 0;

protected:
    ISubSelectable() = default;
    ISubSelectable(const ISubSelectable&) = default;
    ISubSelectable& operator=(const ISubSelectable&) = default;
    ~ISubSelectable() = default;
};

} // namespace Zantiv::Plugins::Autodesk::Maya
