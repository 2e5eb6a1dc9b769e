// The strand selection tool: strands picked on screen become a component selection of the edit-guides shape.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/HvHairSelectionContext.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackQueries.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShapeReaders.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairSubSelectable.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/RegionSelection.h"
#include "Plugins/Autodesk/Maya/SharedData.h"
#include "Private/Hair/IHair.h"

#include <maya/M3dView.h>
#include <maya/MDagPath.h>
#include <maya/MEvent.h>
#include <maya/MFnDagNode.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MSelectionList.h>

#include <algorithm>
#include <exception>
#include <set>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

HvHairSelectionContext::HvHairSelectionContext()
{
    SetSelectionMode(Lasso);
    SetTitleString("Select Hair");
    SetHelpString("Select hair");
    setImage("HvHairSelectionContext.xpm", kImage1);
}

void HvHairSelectionContext::getClassName(MString& name) const
{
    name = "HvHairSelectionContext";
}

void HvHairSelectionContext::GetTargetNodeTypes(MStringArray& types) const
{
    types.clear();
    types.append("EditGuidesShape");
}

void HvHairSelectionContext::GetRequiredAttributes(MStringArray& attributes) const
{
    attributes.clear();
}

MGlobal::ListAdjustment HvHairSelectionContext::AdjustmentOf(const MEvent& event)
{
    const bool shift = event.isModifierShift();
    const bool control = event.isModifierControl();
    if (shift)
    {
        return control ? MGlobal::kAddToList : MGlobal::kXORWithList;
    }
    return control ? MGlobal::kRemoveFromList : MGlobal::kReplaceList;
}

MIntArray HvHairSelectionContext::SpreadOverGroups(const Zantiv::Hirsuvel::IHair& hair, const MIntArray& picked)
{
    std::set<int> groups;
    std::set<int> strands;
    for (unsigned i = 0; i < picked.length(); ++i)
    {
        strands.insert(picked[i]);
        int group = 0;
        if (hair.GetStrandGroups(picked[i], 1, &group) && group > 0)
        {
            groups.insert(group);
        }
    }
    for (int j = 0; !groups.empty() && j < hair.GetStrandCount(); ++j)
    {
        int group = 0;
        if (hair.GetStrandGroups(j, 1, &group) && groups.count(group) > 0)
        {
            strands.insert(j);
        }
    }
    MIntArray result;
    for (int j : strands)
    {
        result.append(j);
    }
    return result;
}

MStatus HvHairSelectionContext::FinalizeSelection(MEvent& event)
{
    MStatus status;
    MFnDagNode fnNode(GetTargetNode(), &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    const MPlug plug = GetConnectedOutputStackPlug(fnNode);
    if (plug.isNull())
    {
        return MS::kFailure;
    }
    SharedData<HairData> data;
    try
    {
        data.Reset(plug);
    }
    catch (const std::exception&)
    {
        return MS::kSuccess;
    }
    const Zantiv::Hirsuvel::IHair* hair = data ? data->GetHairPointer().get() : nullptr;
    if (hair == nullptr)
    {
        return MS::kSuccess;
    }

    HairSubSelectable selectable(hair);
    std::vector<bool> bits(std::size_t(std::max(hair->GetStrandCount(), 0)), false);
    SelectionRegion region;
    region.SetContour(GetContour());
    SelectComponentsInRegion(M3dView::active3dView(), selectable, region, bits, IsClick());
    MIntArray selected;
    for (std::size_t j = 0; j < bits.size(); ++j)
    {
        if (bits[j])
        {
            selected.append(int(j));
        }
    }

    MFn::Type componentType = MFn::kCurveEPComponent;
    if (IEditGuidesReaders* shape = GetEditGuidesShape(GetTargetNode()))
    {
        if (shape->GetSelectByGroup() && hair->HasStrandGroups())
        {
            selected = SpreadOverGroups(*hair, selected);
        }
        componentType =
            shape->GetEditMode() == GuidesEditMode::Strand ? MFn::kCurveEPComponent : MFn::kMeshPolygonComponent;
    }

    MFnSingleIndexedComponent fnComponent;
    const MObject comp = fnComponent.create(componentType);
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(fnComponent.addElements(selected));
    MDagPath path;
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(fnNode.getPath(path));
    MSelectionList selectionList;
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(selectionList.add(path, comp));
    const MGlobal::ListAdjustment selectionListAdjustment = AdjustmentOf(event);
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(MGlobal::selectCommand(selectionList, selectionListAdjustment));
    return MS::kSuccess;
}

MPxContext* HvHairSelectionContextCommand::makeObj()
{
    auto* context = new HvHairSelectionContext();
    context_ = context;
    return context;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
