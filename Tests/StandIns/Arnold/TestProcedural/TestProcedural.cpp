// A procedural plug-in for the stand-in's tests: "test_proc" makes "count" nodes of type "curves" (each with one
// point) and fails its Init when "count" is negative; "throwing_proc" throws from GetNode.
#include <ai.h>

#include <stdexcept>
#include <string>

namespace
{

void Parameters(AtList* params, AtNodeEntry*)
{
    AiNodeParamInt(params, -1, "count", 1);
    AiNodeParamStr(params, -1, "prefix", "made");
}

int Init(AtNode* node, void** user)
{
    *user = node;
    return AiNodeGetInt(node, "count") < 0 ? 0 : 1;
}

int Cleanup(const AtNode*, void*)
{
    return 1;
}

int NumNodes(const AtNode* node, void*)
{
    return AiNodeGetInt(node, "count");
}

AtNode* GetNode(const AtNode* node, void*, int i)
{
    const std::string name = std::string(AiNodeGetStr(node, "prefix")) + std::to_string(i);
    AtNode* curves = AiNode(nullptr, "curves", name.c_str(), node);
    AiNodeSetArray(curves, "num_points", AiArrayAllocate(1, 1, AI_TYPE_UINT));
    return curves;
}

AtNode* Throw(const AtNode*, void*, int)
{
    throw std::runtime_error("no nodes today");
}

const AtCommonMethods Common = {nullptr, nullptr, &Parameters, nullptr, nullptr, nullptr};
const AtProceduralNodeMethods Making = {&Init, &Cleanup, &NumNodes, &GetNode};
const AtProceduralNodeMethods Throwing = {&Init, &Cleanup, &NumNodes, &Throw};
const AtNodeMethods MakingMethods = {&Common, &Making};
const AtNodeMethods ThrowingMethods = {&Common, &Throwing};

} // namespace

extern "C" __attribute__((visibility("default"))) bool NodeLoader(int i, AtNodeLib* node)
{
    if (i > 1)
    {
        return false;
    }
    node->node_type = AI_NODE_SHAPE_PROCEDURAL;
    node->output_type = AI_TYPE_NONE;
    node->name = i == 0 ? "test_proc" : "throwing_proc";
    node->methods = i == 0 ? &MakingMethods : &ThrowingMethods;
    node->version[0] = '\0';
    return true;
}
