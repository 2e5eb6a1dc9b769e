// The shape translator base: deformation motion, render flags, the common attributes and the shading group.
#include "mtoa/ShapeTranslator.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MPlugArray.h>

void CShapeTranslator::Init()
{
    CDagTranslator::Init();
    deformationMotion_ = IsMotionBlurEnabled(MTOA_MBLUR_DEFORM);
}

bool CShapeTranslator::RequiresMotionData()
{
    return IsMotionBlurEnabled(MTOA_MBLUR_ANY);
}

void CShapeTranslator::AddUpdateCallbacks()
{
    CDagTranslator::AddUpdateCallbacks();
}

void CShapeTranslator::ExportShaders() {}

void CShapeTranslator::ProcessRenderFlags(AtNode* node)
{
    AtByte visibility = AI_RAY_ALL;
    const MPlug primary = FindMayaPlug("primaryVisibility");
    if (!primary.isNull() && !primary.asBool())
    {
        visibility = AtByte(visibility & ~AI_RAY_CAMERA);
    }
    const MPlug shadows = FindMayaPlug("castsShadows");
    if (!shadows.isNull() && !shadows.asBool())
    {
        visibility = AtByte(visibility & ~AI_RAY_SHADOW);
    }
    AiNodeSetByte(node, "visibility", visibility);
    const char* const flags[][2] = {{"self_shadows", "aiSelfShadows"},
                                    {"receive_shadows", "aiReceiveShadows"},
                                    {"opaque", "aiOpaque"},
                                    {"matte", "aiMatte"}};
    for (const auto& [param, attribute] : flags)
    {
        const MPlug plug = FindMayaPlug(attribute);
        if (!plug.isNull())
        {
            AiNodeSetBool(node, param, plug.asBool());
        }
    }
}

void CShapeTranslator::MakeCommonAttributes(CBaseAttrHelper& helper)
{
    for (const char* param : {"self_shadows", "receive_shadows", "opaque", "matte"})
    {
        helper.MakeInput(param);
    }
}

MPlug CShapeTranslator::GetNodeShadingGroup(MObject dagNode, int instanceNum)
{
    MStatus status;
    MFnDependencyNode node(dagNode, &status);
    const MPlug groups = status ? node.findPlug("instObjGroups", true, &status) : MPlug();
    if (!status || groups.isNull() || instanceNum < 0)
    {
        return MPlug();
    }
    MPlugArray destinations;
    groups.elementByLogicalIndex(unsigned(instanceNum)).destinations(destinations);
    for (unsigned i = 0; i < destinations.length(); ++i)
    {
        MFnDependencyNode set(destinations[i].node());
        if (set.typeName() == "shadingEngine")
        {
            return set.findPlug("message", true);
        }
    }
    return MPlug();
}
