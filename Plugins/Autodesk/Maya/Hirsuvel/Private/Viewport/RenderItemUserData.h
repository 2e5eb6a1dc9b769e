// The data the guides display attaches to its pickable render items: a copy of the item's index buffer, which the
// strand picking maps back to strands. Maya deletes it with its item or when it is replaced.
#pragma once

#include <maya/MUserData.h>

#include <cstdint>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class RenderItemUserData : public MUserData
{
public:
    RenderItemUserData()
        : MUserData(true)
    {
    }

    std::vector<std::int32_t> indices_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
