// The Arnold plug-in of the hair procedural: one node type, "hv_hair_proc", a procedural shape.
#include "Plugins/Autodesk/Maya/Hirsuvel/Arnold/HvHairProcedural.h"

#include <cstring>

namespace
{

using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::HvHairProcedural;

const AtCommonMethods CommonMethods = {nullptr, nullptr, &HvHairProcedural::Parameters, nullptr, nullptr, nullptr};
const AtProceduralNodeMethods ProceduralMethods = {&HvHairProcedural::Init, &HvHairProcedural::Cleanup,
                                                   &HvHairProcedural::NumNodes, &HvHairProcedural::GetNode};
const AtNodeMethods Methods = {&CommonMethods, &ProceduralMethods};

} // namespace

extern "C" __attribute__((visibility("default"))) bool NodeLoader(int i, AtNodeLib* node)
{
    if (i > 0 || node == nullptr)
    {
        return false;
    }
    node->node_type = AI_NODE_SHAPE_PROCEDURAL;
    node->output_type = AI_TYPE_NONE;
    node->name = "hv_hair_proc";
    node->methods = &Methods;
    std::strncpy(node->version, "5.2.2.1", sizeof node->version - 1);
    node->version[sizeof node->version - 1] = '\0';
    return true;
}
