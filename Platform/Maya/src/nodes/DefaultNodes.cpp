// The nodes every scene starts with.
#include "Platform/Maya/src/graph/Session.h"

namespace MayaHost
{

void CreateDefaultNodes(Scene& scene)
{
    MStatus status;
    // time1 and the set new geometry goes into (whose members are saved as connections to it); locked, so that
    // they can be neither deleted nor renamed.
    const std::pair<const char*, const char*> defaults[] = {{"time", "time1"}, {"objectSet", "initialShadingGroup"}};
    for (const auto& d : defaults)
        if (NodePtr node = scene.createNode(d.first, d.second, nullptr, &status))
        {
            node->isDefault = true;
            node->lockedNode = true;
        }
}

} // namespace MayaHost
