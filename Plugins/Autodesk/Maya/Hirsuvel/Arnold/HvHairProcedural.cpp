#include "Plugins/Autodesk/Maya/Hirsuvel/Arnold/HvHairProcedural.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Arnold/ProceduralCurveLists.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Arnold/ShapeRenderSettings.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/InterfaceProviderAccess.h"
#include "Plugins/Hirsuvel/Private/IHair2__deprecated.h"
#include "Private/Hair/IHair.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MSelectionList.h>

#include <cstring>
#include <exception>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{

/// The "HairShape" node the name resolves to through a selection list, or a null object with an error message.
MObject FindShape(const char* name)
{
    MSelectionList list;
    MObject node;
    MStatus status = list.add(MString(name));
    if (status)
    {
        status = list.getDependNode(0, node);
    }
    MFnDependencyNode shape(node, &status);
    if (!status || node.isNull() || shape.typeName() != "HairShape")
    {
        AiMsgError("[Hirsuvel] \"%s\" names no HairShape node", name);
        return MObject();
    }
    return node;
}

/// Copies a parameter of the procedural node onto the curves node when the procedural has it.
template <class Get, class Set>
void CopyParameter(const AtNode* from, const char* fromName, AtNode* to, const char* toName, Get get, Set set)
{
    if (AiNodeHasParameter(from, fromName))
    {
        set(to, toName, get(from, fromName));
    }
}

void CopySettings(const AtNode* procedural, AtNode* curves)
{
    CopyParameter(procedural, "visibility", curves, "visibility", AiNodeGetByte, AiNodeSetByte);
    CopyParameter(procedural, "matrix", curves, "matrix", AiNodeGetMatrix, AiNodeSetMatrix);
    CopyParameter(procedural, "aiMode", curves, "mode", AiNodeGetStr, AiNodeSetStr);
    CopyParameter(procedural, "aiBasis", curves, "basis", AiNodeGetStr, AiNodeSetStr);
    for (const char* flag : {"self_shadows", "receive_shadows", "opaque", "matte"})
    {
        CopyParameter(procedural, flag, curves, flag, AiNodeGetBool, AiNodeSetBool);
    }
}

/// The text parameter of the procedural node, "" when it has none.
std::string Text(const AtNode* node, const char* param)
{
    return AiNodeHasParameter(node, param) ? AiNodeGetStr(node, param) : "";
}

template <class T>
void SetList(AtNode* node, const char* param, const std::vector<T>& values, std::uint8_t type)
{
    AiNodeSetArray(node, param, AiArrayConvert(std::uint32_t(values.size()), 1, type, values.data()));
}

void SetLists(AtNode* curves, const ProceduralCurveLists& lists)
{
    SetList(curves, "num_points", lists.numPoints, AI_TYPE_UINT);
    SetList(curves, "points", lists.points, AI_TYPE_VECTOR);
    SetList(curves, "radius", lists.radius, AI_TYPE_FLOAT);
    SetList(curves, "uparamcoord", lists.uParam, AI_TYPE_FLOAT);
    SetList(curves, "vparamcoord", lists.vParam, AI_TYPE_FLOAT);
    SetList(curves, "curve_id", lists.curveIds, AI_TYPE_UINT);
    if (!lists.orientations.empty())
    {
        SetList(curves, "orientations", lists.orientations, AI_TYPE_VECTOR);
    }
}

} // namespace

void HvHairProcedural::Parameters(AtList* params, AtNodeEntry*)
{
    try
    {
        AiNodeParamStr(params, -1, "data", "");
    }
    catch (...)
    {
        AiMsgError("%s", "[Hirsuvel] The parameters of hv_hair_proc cannot be declared");
    }
}

int HvHairProcedural::Init(AtNode* node, void** userData)
{
    AiMsgInfo("%s", "[Hirsuvel] Generate Hair");
    if (userData != nullptr)
    {
        *userData = node;
    }
    return 1;
}

int HvHairProcedural::Cleanup(const AtNode*, void*)
{
    return 1;
}

int HvHairProcedural::NumNodes(const AtNode*, void*)
{
    return 1;
}

AtNode* HvHairProcedural::GetNode(const AtNode*, void* userData, int index)
{
    try
    {
        return CreateCurvesNode(static_cast<const AtNode*>(userData), index);
    }
    catch (const std::exception& e)
    {
        AiMsgError("[Hirsuvel] The hair curves cannot be made: %s", e.what());
    }
    catch (...)
    {
        AiMsgError("%s", "[Hirsuvel] The hair curves cannot be made");
    }
    return nullptr;
}

AtNode* HvHairProcedural::CreateCurvesNode(const AtNode* procedural, int)
{
    const std::string name = Text(procedural, "data");
    const MObject shape = FindShape(name.c_str());
    MStatus status;
    const MPlug plug =
        shape.isNull() ? MPlug() : MFnDependencyNode(shape).findPlug("inputRenderSettings", false, &status);
    if (shape.isNull() || !status || plug.isNull())
    {
        return nullptr;
    }
    const ShapeRenderSettings settings(plug, name.c_str());
    const std::shared_ptr<::Zantiv::Hirsuvel::IHair> hair = GetHairInterface(shape);
    const auto* older = dynamic_cast<const Plugins::Hirsuvel::IHair2__deprecated*>(hair.get());
    if (!hair || older == nullptr)
    {
        AiMsgError(hair ? "[Hirsuvel] The hair of %s does not offer the older hair interface"
                        : "[Hirsuvel] %s serves no hair",
                   name.c_str());
        return nullptr;
    }
    AtNode* curves = AiNode(nullptr, "curves", "hv_hair_curves", procedural);
    if (curves == nullptr)
    {
        return nullptr;
    }
    CopySettings(procedural, curves);
    AiNodeDeclare(curves, "uparamcoord", "uniform FLOAT");
    AiNodeDeclare(curves, "vparamcoord", "uniform FLOAT");
    AiNodeDeclare(curves, "curve_id", "uniform UINT");
    const bool linear = Text(procedural, "aiBasis") == "linear";
    const bool oriented = Text(procedural, "aiMode") == "oriented";
    SetLists(curves, BuildProceduralCurveLists(*hair, *older, linear, oriented, settings.Profile()));
    return curves;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
