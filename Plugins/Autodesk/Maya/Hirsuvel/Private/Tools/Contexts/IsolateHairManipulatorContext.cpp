// The isolate-hair tool: picking strands on the displayed hair and isolating them through HvIsolateHair.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/IsolateHairManipulatorContext.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/IsolateHairCommand.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackQueries.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairSubSelectable.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/RegionSelection.h"
#include "Plugins/Autodesk/Maya/SharedData.h"
#include "Private/Hair/IHair.h"

#include <maya/M3dView.h>
#include <maya/MEvent.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MGlobal.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{
/// Sets a node's evalRenderGeometry for the life of the object when it was off, so the pick sees every strand.
class RenderGeometryRequest
{
public:
    explicit RenderGeometryRequest(const MObject& node)
        : plug_(FindPlug(node, "evalRenderGeometry"))
    {
        if (!plug_.isNull() && !plug_.asBool())
        {
            set_ = bool(ZANTIV_CHECK_MSTATUS(plug_.setBool(true)));
        }
    }
    ~RenderGeometryRequest()
    {
        if (set_)
        {
            ZANTIV_CHECK_MSTATUS(plug_.setBool(false));
        }
    }
    RenderGeometryRequest(const RenderGeometryRequest&) = delete;
    RenderGeometryRequest& operator=(const RenderGeometryRequest&) = delete;

private:
    MPlug plug_;
    bool set_ = false;
};

/// The strand ids of the set bits in increasing index order: the hair's ids, or the indices without ids.
MIntArray PickedStrandIds(const Zantiv::Hirsuvel::IHair& hair, const std::vector<bool>& bits)
{
    MIntArray ids;
    for (std::size_t j = 0; j < bits.size(); ++j)
    {
        if (!bits[j])
        {
            continue;
        }
        unsigned id = unsigned(j);
        if (hair.HasStrandIds())
        {
            hair.GetStrandIds(int(j), 1, &id);
        }
        ids.append(int(id));
    }
    return ids;
}

/// The previous ids without the picked ones, sorted.
MIntArray WithoutPicked(const MIntArray& previous, const MIntArray& picked)
{
    std::vector<int> remaining(previous.length());
    for (unsigned i = 0; i < previous.length(); ++i)
    {
        remaining[i] = previous[i];
    }
    std::sort(remaining.begin(), remaining.end());
    for (unsigned i = 0; i < picked.length(); ++i)
    {
        const auto at = std::lower_bound(remaining.begin(), remaining.end(), picked[i]);
        if (at != remaining.end() && *at == picked[i])
        {
            remaining.erase(at);
        }
    }
    MIntArray result;
    for (int id : remaining)
    {
        result.append(id);
    }
    return result;
}

float PlugValueOr(const MPlug& plug, float fallback)
{
    return plug.isNull() ? fallback : plug.asFloat();
}
} // namespace

IsolateHairManipulatorContext::IsolateHairManipulatorContext()
{
    SetSelectionMode(Lasso);
    SetTitleString("Isolate Hair");
    SetHelpString("Select hair strands to isolate in the viewport");
    setImage("HvIsolateHairContext.xpm", kImage1);
}

IsolateHairManipulatorContext::~IsolateHairManipulatorContext() = default;

void IsolateHairManipulatorContext::getClassName(MString& name) const
{
    name = "HvIsolateHairContext";
}

void IsolateHairManipulatorContext::toolOnSetup(MEvent& event)
{
    HvSelectionContext::toolOnSetup(event);
    if (HasTargetNode())
    {
        return;
    }
    MString stackOperator;
    if (MGlobal::executeCommand("HvGetStackOperatorByType HairFromGuidesNode", stackOperator, false, false) &&
        stackOperator.length() > 0)
    {
        SetTargetNode(GetDepNodeByName(stackOperator.asChar()));
    }
}

MStatus IsolateHairManipulatorContext::deleteManipulators()
{
    isolatedVisibilityRatePlug_ = MPlug();
    culledVisibilityRatePlug_ = MPlug();
    return HvSelectionContext::deleteManipulators();
}

MStatus IsolateHairManipulatorContext::SetTargetNode(const MObject& node)
{
    const MStatus status = HvSelectionContext::SetTargetNode(node);
    if (HasTargetNode())
    {
        isolatedVisibilityRatePlug_ = FindPlug(GetTargetNode(), "isolatedVisibilityRate");
        culledVisibilityRatePlug_ = FindPlug(GetTargetNode(), "culledVisibilityRate");
    }
    return status;
}

void IsolateHairManipulatorContext::GetTargetNodeTypes(MStringArray& types) const
{
    types.clear();
    types.append("HairFromGuidesNode");
    types.append("BakedHairNode");
}

void IsolateHairManipulatorContext::GetRequiredAttributes(MStringArray& attributes) const
{
    attributes.clear();
    attributes.append("isolatedStrandIds");
    attributes.append("isolatedVisibilityRate");
    attributes.append("culledVisibilityRate");
}

float IsolateHairManipulatorContext::GetIsolatedVisibilityRate() const
{
    return PlugValueOr(isolatedVisibilityRatePlug_, 1.0f);
}

float IsolateHairManipulatorContext::GetCulledVisibilityRate() const
{
    return PlugValueOr(culledVisibilityRatePlug_, 0.0f);
}

MStatus IsolateHairManipulatorContext::FinalizeSelection(MEvent& event)
{
    MStatus status;
    MFnDependencyNode fnNode(GetTargetNode(), &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    MString stringResult;
    status =
        MGlobal::executeCommand("HvGetStackOperatorBelowDisplayShape " + fnNode.name(), stringResult, false, false);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(
            status,
            "MGlobal::executeCommand( \"HvGetStackOperatorBelowDisplayShape \" + fnNode.name(), stringResult )"))
    {
        return status;
    }
    const MObject displayed = GetDepNodeByName(stringResult.asChar());
    if (displayed.isNull())
    {
        return MS::kFailure;
    }
    const MPlug plug = GetConnectedOutputStackPlug(MFnDependencyNode(displayed));
    if (plug.isNull())
    {
        return MS::kFailure;
    }
    std::unique_ptr<IsolateHairCommand> command(dynamic_cast<IsolateHairCommand*>(newToolCommand()));
    if (command == nullptr)
    {
        return MS::kFailure;
    }
    MStatus result = MS::kFailure;
    {
        const RenderGeometryRequest request(GetTargetNode());
        SharedData<HairData> data;
        try
        {
            data.Reset(plug);
        }
        catch (const std::exception&)
        {
            data = SharedData<HairData>();
        }
        const Zantiv::Hirsuvel::IHair* hair = data ? data->GetHairPointer().get() : nullptr;
        if (hair != nullptr)
        {
            HairSubSelectable selectable(hair);
            std::vector<bool> bits(std::size_t(std::max(hair->GetStrandCount(), 0)), false);
            SelectionRegion region;
            region.SetContour(GetContour());
            SelectComponentsInRegion(M3dView::active3dView(), selectable, region, bits, IsClick());

            command->SetNode(GetTargetNode());
            command->SetIsolatedVisibilityRate(PlugValueOr(isolatedVisibilityRatePlug_, -1.0f));
            command->SetCulledVisibilityRate(PlugValueOr(culledVisibilityRatePlug_, -1.0f));
            const MIntArray picked = PickedStrandIds(*hair, bits);
            const MIntArray& previous = command->GetPreviousSelection();
            const bool removing = event.isModifierControl();
            // Control takes strands out of the isolation; with nothing isolated there is nothing to change.
            if (!removing || previous.length() > 0)
            {
                command->SetSelection(removing ? WithoutPicked(previous, picked) : picked);
                command->redoIt();
                if (command->finalize())
                {
                    command.release();
                }
            }
            result = MS::kSuccess;
        }
    }
    M3dView::active3dView().refresh(true, true);
    return result;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
