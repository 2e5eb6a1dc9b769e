// The edit-guides shape's components (guides, guide vertices, control points), the two-way selection between Maya
// and the guides, the look-up of the shape tools edit, and the shape's attribute accessors.
#include "NativeTools/Log.h"
#include "NativeTools/RaiseAssertFailure.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesDeltaData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/ControlPointIterator.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/EditGuidesShape.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/MelText.h"
#include "Private/GuideEditing/GuidesDelta.h"
#include "Private/Hair/HairSelectionStatus.h"
#include "Private/StrandGroupApplicationTester.h"

#include <maya/M3dView.h>
#include <maya/MAttributeSpecArray.h>
#include <maya/MDagPath.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MGlobal.h>
#include <maya/MIntArray.h>
#include <maya/MObjectHandle.h>
#include <maya/MSelectionList.h>
#include <maya/MVectorArray.h>
#include <maya/MViewport2Renderer.h>

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using Zantiv::Hirsuvel::GuidesDelta;
using Zantiv::Hirsuvel::HairSelectionStatus;
using Zantiv::Hirsuvel::IHair;
using Zantiv::Hirsuvel::Vector3;

namespace
{

/// The direction from a guide's root to its tip; zero for a guide without two distinct points.
Vector3 GetGuideDirection(const IHair& guides, int strand)
{
    int count = 0;
    guides.GetStrandPointCounts(strand, 1, &count);
    if (count < 2)
    {
        return Vector3::Zero();
    }
    std::vector<Vector3> points(std::size_t(count), Vector3::Zero());
    if (!guides.GetStrandPoints(strand, 0, count, points.data(), 1))
    {
        return Vector3::Zero();
    }
    return points.back() - points.front();
}

MVector ToMVector(const Vector3& v, bool normalize)
{
    MVector result(v[0], v[1], v[2]);
    const double length = result.length();
    return normalize && length > 0.0 ? result / length : result;
}

/// The tangents U and V of a unit normal N built on its largest axis; zero for a zero normal.
void BuildTangents(const Vector3& n, Vector3& u, Vector3& v)
{
    u = Vector3::Zero();
    v = Vector3::Zero();
    int i = 0;
    for (int axis = 1; axis < 3; ++axis)
    {
        if (std::fabs(n[axis]) > std::fabs(n[i]))
        {
            i = axis;
        }
    }
    const int j = (i + 1) % 3;
    const int k = (j + 1) % 3;
    const float a = std::sqrt(n[i] * n[i] + n[j] * n[j]);
    if (!(a > 0.0f))
    {
        return;
    }
    u[i] = -n[j] / a;
    u[j] = n[i] / a;
    u[k] = 0.0f;
    v = n.cross(u);
}

} // namespace

MPxSurfaceShape::MatchResult EditGuidesShape::matchComponent(const MSelectionList& item,
                                                             const MAttributeSpecArray& attributePath,
                                                             MSelectionList& list)
{
    if (attributePath.length() != 1 || attributePath[0].dimensions() <= 0 || attributePath[0].name() != "ep")
    {
        return HairShape::matchComponent(item, attributePath, list);
    }
    const Hair* guides = GetOutputHair();
    if (guides == nullptr)
    {
        ZANTIV_LOG_WARNING("Cannot get output hair");
        return HairShape::matchComponent(item, attributePath, list);
    }
    return MatchRange(item, attributePath[0], guides->GetStrandCount(), MFn::kCurveEPComponent, list);
}

MPxGeometryIterator* EditGuidesShape::geometryIteratorSetup(MObjectArray& componentList, MObject& components, bool)
{
    if (components.isNull() && componentList.length() == 0)
    {
        return nullptr;
    }
    const MObject deciding = components.isNull() ? componentList[0] : components;
    if (deciding.apiType() != MFn::kCurveEPComponent)
    {
        return CreateGeometryIterator(componentList, components);
    }
    Zantiv::Hirsuvel::GuideControlPointsData& data = GetControlPointsData();
    return components.isNull() ? new ControlPointIterator(&data, componentList)
                               : new ControlPointIterator(&data, components);
}

bool EditGuidesShape::acceptsGeometryIterator(bool)
{
    return true;
}

bool EditGuidesShape::acceptsGeometryIterator(MObject&, bool, bool)
{
    return true;
}

bool EditGuidesShape::vertexOffsetDirection(MObject& component, MVectorArray& direction, MVertexOffsetMode mode,
                                            bool normalize, MVectorArray*)
{
    if (component.apiType() != MFn::kCurveEPComponent)
    {
        return false;
    }
    MStatus status;
    MFnSingleIndexedComponent fn(component, &status);
    const Hair* guides = GetOutputHair();
    if (!status || guides == nullptr)
    {
        return false;
    }
    for (int e = 0; e < fn.elementCount(); ++e)
    {
        const int strand = fn.element(e);
        Vector3 n =
            strand >= 0 && strand < guides->GetStrandCount() ? GetGuideDirection(*guides, strand) : Vector3::Zero();
        if (mode == kNormal)
        {
            direction.append(ToMVector(n, normalize));
            continue;
        }
        const float length = n.length();
        n = length > 0.0f ? Vector3(n / length) : Vector3::Zero();
        Vector3 u;
        Vector3 v;
        BuildTangents(n, u, v);
        // Mode 3 and above: the whole triad.
        const bool triad = int(mode) >= 3;
        if (mode == kUNormal || triad)
        {
            direction.append(ToMVector(u, normalize));
        }
        if (mode == kVNormal || triad)
        {
            direction.append(ToMVector(v, normalize));
        }
        if (triad)
        {
            direction.append(ToMVector(n, normalize));
        }
    }
    return true;
}

bool EditGuidesShape::deleteComponents(const MObjectArray& componentList, MDoubleArray&)
{
    ZANTIV_LOG_VERBOSE("comps [{}]", componentList.length());
    if (componentList.length() == 0)
    {
        return false;
    }
    for (unsigned i = 0; i < componentList.length(); ++i)
    {
        ZANTIV_LOG_VERBOSE("DELETE [{} / {}]", i, MFnSingleIndexedComponent(componentList[i]).elementCount());
    }
    return true;
}

bool EditGuidesShape::undeleteComponents(const MObjectArray& componentList, MDoubleArray&)
{
    ZANTIV_LOG_VERBOSE("comps [{}]", componentList.length());
    if (componentList.length() == 0)
    {
        return false;
    }
    for (unsigned i = 0; i < componentList.length(); ++i)
    {
        ZANTIV_LOG_VERBOSE("UNDELETE [{} / {}]", i, MFnSingleIndexedComponent(componentList[i]).elementCount());
    }
    return true;
}

// Selection ---------------------------------------------------------------------------------------------------

MStatus EditGuidesShape::SetMayaSelectionFromGuides(const IHair& guides)
{
    MDagPath path;
    MStatus status = MDagPath::getAPathTo(thisMObject(), path);
    if (!status)
    {
        CheckStatus(status, ZANTIV_LOCATION, "status");
        return status;
    }
    const bool byGroup = GetSelectByGroup();
    Zantiv::Hirsuvel::StrandGroupApplicationTester tester;
    if (byGroup)
    {
        tester.Set(&guides);
    }
    const HairSelectionStatus selection(guides, true, false, false);
    MIntArray indices;
    for (int s = 0; s < selection.GetStrandCount(); ++s)
    {
        if (!selection.IsSelected(s))
        {
            continue;
        }
        indices.append(s);
        const int group = byGroup ? tester.GetStrandGroup(s) : 0;
        if (group != 0)
        {
            tester.SetAllowedGroup(group);
            std::vector<int> members;
            tester.GetApplicableStrands(members);
            for (int member : members)
            {
                indices.append(member);
            }
        }
    }
    MSelectionList list;
    if (indices.length() == 0)
    {
        list.add(path);
        MGlobal::setActiveSelectionList(list);
        return MGlobal::setHiliteList(list);
    }
    MFnSingleIndexedComponent fn;
    MObject component = fn.create(MFn::kMeshPolygonComponent);
    fn.addElements(indices);
    list.add(path, component);
    return MGlobal::setActiveSelectionList(list);
}

std::unordered_set<int> EditGuidesShape::GetActiveComponentSelection()
{
    std::unordered_set<int> ids;
    const Hair* guides = GetOutputHair();
    if (guides == nullptr)
    {
        return ids;
    }
    const MObjectArray components = activeComponents();
    GuidesDelta::BitSet mask(std::size_t(guides->GetStrandCount()), false);
    for (unsigned c = 0; c < components.length(); ++c)
    {
        MStatus status;
        MFnSingleIndexedComponent fn(components[c], &status);
        if (!status || fn.elementCount() == 0)
        {
            continue;
        }
        int complete = 0;
        fn.getCompleteData(complete);
        mask.resize(std::max(mask.size(), std::size_t(std::max(complete, 0))), false);
        for (int e = 0; e < fn.elementCount(); ++e)
        {
            const int index = fn.element(e);
            if (index < 0)
            {
                continue;
            }
            if (std::size_t(index) >= mask.size())
            {
                mask.resize(std::size_t(index) + 1, false);
            }
            mask[std::size_t(index)] = true;
        }
    }
    GuidesDelta::IdSet set;
    Zantiv::Hirsuvel::GetStrandIdsOfSelection(mask, *guides, set);
    ids.insert(set.begin(), set.end());
    return ids;
}

void EditGuidesShape::UpdateEditableStrandIndices(IHair& guides, MDataBlock& block)
{
    if (GetDataHandleValue<bool>(block, UseSoftSelectionAttribute))
    {
        Zantiv::Hirsuvel::ApplySoftSelection(guides,
                                             GetDataHandleValue<int>(block, SoftSelectionNeighborCountAttribute),
                                             GetDataHandleValue<float>(block, SoftSelectionDistanceAttribute), nullptr);
    }
    const HairSelectionStatus status(guides, true, true, true);
    editableStrandIndices_.clear();
    for (int s = 0; s < status.GetStrandCount(); ++s)
    {
        const int id = status.GetStrandId(s);
        if (status.IsStrandSelected(id) && !status.IsStrandHidden(id) && !status.IsStrandFrozen(id))
        {
            editableStrandIndices_.push_back(s);
        }
    }
}

void EditGuidesShape::OnSelectionChanged()
{
    if (!MObjectHandle(thisMObject()).isValid() || ignoreSelectionChanges_)
    {
        return;
    }
    MSelectionList active;
    MGlobal::getActiveSelectionList(active);
    bool involved = active.length() == 0 && GetEnumAttributeValue(EditModeAttribute) != 0;
    for (unsigned i = 0; i < active.length() && !involved; ++i)
    {
        MDagPath path;
        MObject component;
        involved = active.getDagPath(i, path, component) && path.node() == thisMObject() && !component.isNull();
    }
    if (!involved)
    {
        return;
    }
    const MPlug plug(thisMObject(), OutputGuidesDeltaAttribute);
    if (plug.isNull())
    {
        RaiseAssertFailure<std::logic_error>("!plug.isNull()", "Attribute not found in object", ZANTIV_LOCATION);
    }
    // The outputs are computed before the recorded delta is taken, so that no computation replaces it while it
    // is changed in place.
    const std::unordered_set<int> selection = GetActiveComponentSelection();
    Hair* guides = GetOutputHair();
    GuidesDeltaData* held = GetOutputGuidesDelta();
    if (held == nullptr)
    {
        return;
    }
    GuidesDelta& delta = held->GetDelta();
    const GuidesDelta::IdSet& recorded = delta.GetSelectedStrandIds();
    if (recorded.size() == selection.size() &&
        std::all_of(recorded.begin(), recorded.end(), [&](int id) { return selection.count(id) != 0; }))
    {
        return;
    }
    delta.SetSelectedStrandIds(GuidesDelta::IdSet(selection.begin(), selection.end()));
    const std::vector<int> ids(selection.begin(), selection.end());
    delta.SetStrandSelectionValues(ids.data(), int(ids.size()));
    if (guides != nullptr)
    {
        MDataBlock block = forceCache();
        UpdateEditableStrandIndices(*guides, block);
        RecordControlPointFalloff(*guides, delta);
    }
    SetDataAttributeValue(OutputGuidesDeltaAttribute, held);
    MGlobal::executeCommandOnIdle(MString("if (`exists HvUpdateGuideInformationUi`) HvUpdateGuideInformationUi ") +
                                  ToMelStringLiteral(std::string(name().asChar()) + ".guideInformation").c_str() + ";");
}

void EditGuidesShape::RecordControlPointFalloff(const IHair& guides, GuidesDelta& delta)
{
    const float position = ReadValue<float>(ControlPointPositionAttribute);
    const float influence = ReadValue<float>(ControlPointInfluenceAttribute);
    std::vector<int> counts(std::size_t(guides.GetStrandCount()), 0);
    guides.GetStrandPointCounts(0, int(counts.size()), counts.data());
    std::vector<Zantiv::Hirsuvel::StrandTopology> topologies(counts.size());
    int first = 0;
    for (std::size_t s = 0; s < counts.size(); ++s)
    {
        topologies[s] = {first, counts[s]};
        first += counts[s];
    }
    const HairSelectionStatus status(guides, false, false, false);
    std::vector<int> strandIds(topologies.size());
    for (std::size_t s = 0; s < strandIds.size(); ++s)
    {
        strandIds[s] = status.GetStrandId(int(s));
    }
    delta.SetVertexFalloffValues(position, influence, topologies, strandIds);
}

// Finding the shape, view and keyboard ------------------------------------------------------------------------

bool GetSelectedGuidesShapeForManipulation(MObject& node)
{
    const MTypeId type = GetMTypeId<EditGuidesShape>();
    MSelectionList hilite;
    MGlobal::getHiliteList(hilite);
    MObject found = FindNodeOfType(hilite, type);
    if (found.isNull())
    {
        MSelectionList active;
        MGlobal::getActiveSelectionList(active);
        found = FindNodeOfType(active, type);
    }
    if (found.isNull())
    {
        ZANTIV_LOG_VERBOSE("NO GUIDES!");
        MGlobal::displayInfo("Select the strands object to brush.");
        return false;
    }
    node = found;
    return true;
}

void RefreshActiveView()
{
    M3dView::active3dView().refresh(true, true);
}

int GetKeyboardModifiers()
{
    if (QGuiApplication::instance() == nullptr)
    {
        return 0;
    }
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    return ((modifiers & Qt::AltModifier) != 0 ? 1 : 0) | ((modifiers & Qt::ControlModifier) != 0 ? 2 : 0) |
           ((modifiers & Qt::ShiftModifier) != 0 ? 4 : 0);
}

// Accessors ----------------------------------------------------------------------------------------------------

bool EditGuidesShape::GetShowVertexTicks()
{
    return ReadValue<bool>(ShowVertexTicksAttribute);
}

GuidesEditMode EditGuidesShape::GetEditMode()
{
    return GuidesEditMode(GetEnumAttributeValue(EditModeAttribute));
}

bool EditGuidesShape::GetUseStrandIk()
{
    return ReadValue<bool>(UseStrandIkAttribute);
}

int EditGuidesShape::GetIkIterations()
{
    return ReadValue<int>(IkIterationsAttribute);
}

int EditGuidesShape::GetBrush()
{
    return GetEnumAttributeValue(BrushAttribute);
}

bool EditGuidesShape::GetShowColorGuides()
{
    return ReadValue<bool>(ShowColorGuidesAttribute);
}

float EditGuidesShape::GetGuidesWidth()
{
    return ReadValue<float>(GuidesWidthAttribute);
}

bool EditGuidesShape::GetOptimizeStrandGeometry()
{
    return ReadValue<bool>(OptimizeStrandGeometryAttribute);
}

bool EditGuidesShape::GetResampleStrands()
{
    return ReadValue<bool>(ResampleStrandsAttribute);
}

bool EditGuidesShape::GetHideGuides()
{
    return ReadValue<bool>(HideGuidesAttribute);
}

bool EditGuidesShape::GetSelectByGroup()
{
    return ReadValue<bool>(SelectByGroupAttribute);
}

bool EditGuidesShape::GetUseSoftSelection()
{
    return ReadValue<bool>(UseSoftSelectionAttribute);
}

Zantiv::Hirsuvel::GuideControlPointsData& EditGuidesShape::GetControlPointsData()
{
    if (controlPointsValid_)
    {
        return controlPointsData_;
    }
    guidesEditor_.UpdateCurrentGuides();
    Hair* guides = GetOutputHair();
    if (guides == nullptr)
    {
        return controlPointsData_;
    }
    controlPointsData_.Initialize(*guides, guidesEditor_);
    controlPointsData_.SetControlPointPosition(ReadValue<float>(ControlPointPositionAttribute));
    controlPointsData_.SetControlPointInfluence(ReadValue<float>(ControlPointInfluenceAttribute));
    controlPointsData_.Update(*guides, guidesEditor_);
    controlPointsValid_ = true;
    return controlPointsData_;
}

bool EditGuidesShape::IsCurrentChannelRoot()
{
    return GetCurrentChannelType() == 0;
}

int EditGuidesShape::GetCurrentChannelType()
{
    return DecodeGuideChannel(std::int16_t(GetShortAttributeValue(CurrentChannelIdAttribute))).type;
}

int EditGuidesShape::GetCurrentChannelIndex()
{
    return DecodeGuideChannel(std::int16_t(GetShortAttributeValue(CurrentChannelIdAttribute))).index;
}

void EditGuidesShape::SetCurrentChannel(int type, int index)
{
    const std::int32_t code = EncodeGuideChannel(type, index);
    if (code > 0xFFFF)
    {
        ZANTIV_LOG_WARNING("The channel (type {}, index {}) cannot be chosen on {}: its code does not fit", type, index,
                           name().asChar());
        return;
    }
    SetIntAttributeValue(CurrentChannelIdAttribute, std::int16_t(std::uint16_t(code)));
    RequestRedraw(true);
    RefreshActiveView();
}

int EditGuidesShape::GetShortAttributeValue(const MObject& attribute)
{
    return int(std::uint16_t(ReadValue<short>(attribute)));
}

int EditGuidesShape::GetEnumAttributeValue(const MObject& attribute)
{
    return int(ReadValue<short>(attribute));
}

void EditGuidesShape::SetIntAttributeValue(const MObject& attribute, int value)
{
    MPlug plug(thisMObject(), attribute);
    if (plug.isNull())
    {
        RaiseAssertFailure<std::logic_error>("!plug.isNull()", "", ZANTIV_LOCATION);
    }
    CheckStatus(plug.setValue(value), ZANTIV_LOCATION, "plug.setValue( value )");
}

void EditGuidesShape::SetDataAttributeValue(const MObject& attribute, MPxData* value)
{
    MPlug plug(thisMObject(), attribute);
    if (plug.isNull())
    {
        RaiseAssertFailure<std::logic_error>("!plug.isNull()", "", ZANTIV_LOCATION);
    }
    CheckStatus(plug.setMPxData(value), ZANTIV_LOCATION, "plug.setMPxData( value )");
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
