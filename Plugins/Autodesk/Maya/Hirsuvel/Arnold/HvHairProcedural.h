// The hair procedural "hv_hair_proc": its "data" names a Maya "HairShape" node (resolved through a selection list,
// never run as a command), and expanding it makes one "curves" node "hv_hair_curves" from that shape's current
// hair, with the radius of its render settings and the procedural node's settings.
#pragma once

#include <ai.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class HvHairProcedural
{
public:
    /// Declares "data" (a string, default "").
    static void Parameters(AtList* params, AtNodeEntry* nentry);
    /// Reports "[Hirsuvel] Generate Hair" and keeps the node as the user data; 1.
    static int Init(AtNode* node, void** userData);
    /// Nothing to release; 1.
    static int Cleanup(const AtNode* node, void* userData);
    /// 1: the curves node.
    static int NumNodes(const AtNode* node, void* userData);
    /// CreateCurvesNode of the procedural node kept as user data; the index is not used. Exceptions are reported
    /// through AiMsgError and give null.
    static AtNode* GetNode(const AtNode* node, void* userData, int index);
    /// The curves node of the shape "data" names, or null with an error: a name that resolves to no node or to a
    /// node that is no "HairShape", a shape without "inputRenderSettings" or without hair, or a hair without the
    /// older interface. No curves node is made then.
    static AtNode* CreateCurvesNode(const AtNode* procedural, int index);
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
