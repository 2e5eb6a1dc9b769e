#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/MayaHairStackModel.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/IHairOperator.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/ShowEndResult.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackQueries.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/MFnDagNode.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MPlug.h>
#include <maya/MPlugArray.h>
#include <maya/MPxNode.h>

#include <algorithm>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{

bool IsAlive(const MObjectHandle& handle)
{
    return handle.isValid() && !handle.object().isNull();
}

bool IsIntermediate(const MObject& node)
{
    const MPlug plug = FindPlug(node, "intermediateObject");
    return !plug.isNull() && plug.asBool();
}

/// On or Off by the node's state for the plug-in's operator nodes; None for Maya's own nodes.
HairStackItemState NodeState(const MObject& node)
{
    const MFnDependencyNode function(node);
    if (dynamic_cast<const IHairOperator*>(function.userNode()) == nullptr)
    {
        return HairStackItemState::None;
    }
    const MPlug state = function.findPlug(MPxNode::state, false);
    return !state.isNull() && state.asInt() != 0 ? HairStackItemState::Off : HairStackItemState::On;
}

/// The node itself, or for a transform its shapes (children), nested transforms opened too.
void AppendStackCandidates(const MObject& node, std::vector<MObject>& candidates)
{
    if (!node.hasFn(MFn::kTransform))
    {
        candidates.push_back(node);
        return;
    }
    const MFnDagNode dag(node);
    for (unsigned i = 0; i < dag.childCount(); ++i)
    {
        AppendStackCandidates(dag.child(i), candidates);
    }
}

/// The mesh or curve shapes feeding the node, in the order of its connected plugs.
std::vector<MObjectHandle> BaseObjectsOf(const MObject& node)
{
    std::vector<MObjectHandle> bases;
    MPlugArray plugs;
    MFnDependencyNode(node).getConnections(plugs);
    for (unsigned i = 0; i < plugs.length(); ++i)
    {
        MPlugArray sources;
        plugs[i].connectedTo(sources, true, false);
        for (unsigned k = 0; k < sources.length(); ++k)
        {
            const MObject source = sources[k].node();
            const bool isBase = source.hasFn(MFn::kMesh) || source.hasFn(MFn::kNurbsCurve);
            if (isBase && std::find(bases.begin(), bases.end(), MObjectHandle(source)) == bases.end())
            {
                bases.emplace_back(source);
            }
        }
    }
    return bases;
}

} // namespace

std::shared_ptr<MayaHairStackModel>& MayaHairStackModel::Instance()
{
    static std::shared_ptr<MayaHairStackModel> instance;
    return instance;
}

std::shared_ptr<MayaHairStackModel> MayaHairStackModel::GetInstance()
{
    std::shared_ptr<MayaHairStackModel>& instance = Instance();
    if (!instance)
    {
        instance = std::make_shared<MayaHairStackModel>();
        instance->UpdateFromSelection();
    }
    return instance;
}

bool MayaHairStackModel::Exists()
{
    return Instance() != nullptr;
}

void MayaHairStackModel::UpdateFromSelection()
{
    if (suspensionCount_ <= 0)
    {
        UpdateFromObjects(::Zantiv::Plugins::Autodesk::Maya::GetSelectedNodes());
    }
}

void MayaHairStackModel::UpdateFromObjects(std::vector<MObject> objects)
{
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [](const MObject& node) { return node.isNull() || !IsObjectValid(node); }),
                  objects.end());
    if (objects.empty())
    {
        const auto shown =
            std::find_if(rows_.begin(), rows_.end(),
                         [](const Row& row) { return !row.objects.empty() && IsAlive(row.objects.front()); });
        if (shown != rows_.end())
        {
            objects.push_back(shown->objects.front().object());
        }
    }
    if (objects.size() > 2)
    {
        objects.resize(2);
    }
    MObject shape;
    for (auto node = objects.rbegin(); node != objects.rend() && shape.isNull(); ++node)
    {
        std::vector<MObject> candidates;
        AppendStackCandidates(*node, candidates);
        for (const MObject& candidate : candidates)
        {
            shape = GetStackShape(candidate);
            if (!shape.isNull())
            {
                break;
            }
        }
    }
    rows_.clear();
    if (!shape.isNull())
    {
        AddStack(shape);
    }
}

void MayaHairStackModel::AddStack(const MObject& shape)
{
    const HairStackItemState shown = IsShowingEndResult() ? HairStackItemState::On : HairStackItemState::Off;
    rows_.push_back(Row{HairStackItemType::EndResultShape, shown, {MObjectHandle(shape)}});
    const std::vector<MObject> stack = GetObjectsByNames(GetStackNodeNames(shape));
    for (std::size_t i = 1; i < stack.size(); ++i)
    {
        if (!IsIntermediate(stack[i]))
        {
            rows_.push_back(Row{HairStackItemType::Operator, NodeState(stack[i]), {MObjectHandle(stack[i])}});
        }
    }
    if (stack.size() < 2)
    {
        return;
    }
    std::vector<MObjectHandle> bases = BaseObjectsOf(stack.back());
    if (!bases.empty())
    {
        rows_.push_back(Row{HairStackItemType::BaseShape, HairStackItemState::None, std::move(bases)});
    }
}

void MayaHairStackModel::GetSelectedNodes(MObjectArray& nodes, int& baseObjectCount) const
{
    baseObjectCount = 1;
    for (const Row& row : rows_)
    {
        for (const MObjectHandle& handle : row.objects)
        {
            nodes.append(IsAlive(handle) ? handle.object() : MObject());
        }
        if (row.objects.size() > 1)
        {
            baseObjectCount = int(row.objects.size());
        }
    }
}

std::vector<std::pair<MString, int>> MayaHairStackModel::GetSelectedRows() const
{
    std::vector<std::pair<MString, int>> rows;
    for (const Row& row : rows_)
    {
        MString name = row.type == HairStackItemType::Branch ? MString("--- Branch ---") : MString();
        if (!row.objects.empty() && IsAlive(row.objects.front()))
        {
            name = MFnDependencyNode(row.objects.front().object()).name();
        }
        rows.emplace_back(name, int(row.type));
    }
    return rows;
}

void MayaHairStackModel::SetShowEndResult(bool show)
{
    if (show != IsShowingEndResult() && !rows_.empty())
    {
        SetShowingEndResult(show);
        rows_.front().state = show ? HairStackItemState::On : HairStackItemState::Off;
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
