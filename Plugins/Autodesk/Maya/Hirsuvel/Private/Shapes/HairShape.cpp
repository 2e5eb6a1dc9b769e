// The hair shape: attributes, the cached, local and world computes, dirty handling and components.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShape.h"

#include "NativeTools/Log.h"
#include "NativeTools/RaiseAssertFailure.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/MessageBoxes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginState.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairDataAccess.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/RenderSettingsData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeCompute.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackQueries.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairDataIterator.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/SharedData.h"

#include <maya/MArrayDataBuilder.h>
#include <maya/MArrayDataHandle.h>
#include <maya/MAttributeSpecArray.h>
#include <maya/MDagPath.h>
#include <maya/MFnEnumAttribute.h>
#include <maya/MFnGenericAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MFnStringData.h>
#include <maya/MGlobal.h>
#include <maya/MIntArray.h>
#include <maya/MPxData.h>
#include <maya/MSelectionList.h>
#include <maya/MViewport2Renderer.h>

#include <mutex>
#include <stdexcept>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

ShapeAttributes HairShape::HairAttributes;
MaxwellAttributeSet HairShape::MaxwellAttributes;
MObject HairShape::InterfaceProviderAttribute;

namespace
{

/// Whether the plug is of the attribute (a null attribute matches nothing).
bool IsPlugOf(const MPlug& plug, const MObject& attribute)
{
    return !attribute.isNull() && plug == attribute;
}

/// The settings value and the title of the restart message of a display mode; null for unknown modes.
struct DisplayModeText
{
    const char* value;
    const char* title;
    bool restartWhenLegacy;
};
const DisplayModeText* FindDisplayModeText(short mode)
{
    static const DisplayModeText texts[] = {{"Legacy", "Switch to Legacy Display", false},
                                            {"Optimized", "Switch to optimized Display", true},
                                            {"GPU", "Switch to GPU Display", true}};
    return mode >= 0 && mode <= 2 ? &texts[mode] : nullptr;
}

/// One display-mode write at a time, whichever shape makes it.
std::mutex& DisplayModeMutex()
{
    static std::mutex mutex;
    return mutex;
}

/// The component's indices from lower to upper inclusive.
MObject MakeRangeComponent(MFn::Type type, int lower, int upper)
{
    MFnSingleIndexedComponent fn;
    MObject component = fn.create(type);
    MIntArray elements;
    elements.setLength(static_cast<unsigned>(upper - lower + 1));
    for (int i = lower; i <= upper; ++i)
    {
        elements[static_cast<unsigned>(i - lower)] = i;
    }
    fn.addElements(elements);
    return component;
}

} // namespace

void* HairShape::Create()
{
    return new HairShape();
}

HairShape::HairShape() = default;
HairShape::~HairShape() = default;

// The rows of the hair shape (a named namespace: the library is built in batches of files).
namespace HairShapeRows
{

using S = HairShape;

/// The handles of the two stored custom-attribute lists, read by name only.
MObject CustomAttributeNames;
MObject CustomAttributeChannels;

/// A switch of the external renderer's exporter, hidden.
AttributeRow MaxwellFlagRow(MObject& handle, const char* handleText, const char* name)
{
    return SwitchRow(handle, handleText, name, name, false).Hidden();
}

std::vector<AttributeRow> HairPortRows()
{
    ShapeAttributes& hair = S::HairAttributes;
    const std::vector<const MObject*> outputs = {&hair.OutputHairAttribute, &hair.WorldHairAttribute};
    std::vector<AttributeRow> rows = {
        DistributionMeshRow(HV_HANDLE(S::HairAttributes.DistributionMeshAttribute)),
        GenericRow(HV_HANDLE(S::HairAttributes.InputHairAttribute), "inputHair", "inh",
                   {&HairDataTypeId, &GuidesDataTypeId})
            .NotReadable()
            .NotStorable()
            .Hidden()
            .AffectsAppearance()
            .Affects(outputs),
        PluginTypedRow(HV_HANDLE(S::HairAttributes.CachedHairAttribute), "cachedHair", "hs_ch", &HairDataTypeId)
            .Hidden()
            .Affects(outputs),
        TypedRow(HV_HANDLE(CustomAttributeNames), "customAttrNames", "hs_can", MFnData::kString).Array().Hidden(),
        TypedRow(HV_HANDLE(CustomAttributeChannels), "customAttrChanId", "hs_cac", MFnData::kIntArray).Array().Hidden(),
        OutputHairRow(HV_HANDLE(S::HairAttributes.OutputHairAttribute)).Affects({&hair.WorldHairAttribute}),
        GenericRow(HV_HANDLE(S::HairAttributes.WorldHairAttribute), "worldHair", "hs_wh",
                   {&HairDataTypeId, &GuidesDataTypeId})
            .Array()
            .NotCached()
            .NotWritable()
            .On(AttributeFlag::ArrayDataBuilder)
            .Disconnect(MFnAttribute::kDelete)
            .On(AttributeFlag::WorldSpace),
    };
    const std::vector<AttributeRow> render = S::RenderSettingsRows(hair);
    rows.insert(rows.end(), render.begin(), render.end());
    return rows;
}

std::vector<AttributeRow> DisplayAndRendererRows()
{
    const std::vector<const MObject*> output = {&S::HairAttributes.OutputHairAttribute};
    return {
        // The mode the plug-in chose when it loaded.
        EnumRow(HV_HANDLE(S::HairAttributes.HairDisplayModeAttribute), "hvHairDisplayMode", "hvHairDisplayMode",
                short(ActiveViewportHairDisplayMode), NumberedFields({"Legacy", "Optimized", "GPU Hair"}))
            .AffectsAppearance()
            .NotStorable()
            .Affects(output),
        NumericRow(HV_HANDLE(S::HairAttributes.DisplayOverlayAttribute), "hvDisplayOverlay", "hvDisplayOverlay",
                   MFnNumericData::kFloat, 0.0)
            .AffectsAppearance()
            .Range(0.0, 1.0)
            .Affects(output),
        EnumRow(HV_HANDLE(S::HairAttributes.DisplayOverlayBlendModeAttribute), "hvDisplayOverlayBlendMode",
                "hvDisplayOverlayBlendMode", 0, NumberedFields({"Alpha blended", "Multiply"}))
            .AffectsAppearance()
            .Affects(output),
        SwitchRow(HV_HANDLE(S::HairAttributes.CameraFacingHairAttribute), "hvCameraFacingHair", "hvCameraFacingHair",
                  true)
            .AffectsAppearance()
            .Affects(output),
        SwitchRow(HV_HANDLE(S::HairAttributes.CameraFacingNormalsAttribute), "hvCameraFacingNormals",
                  "hvCameraFacingNormals", false)
            .AffectsAppearance()
            .Affects(output),
        StringRow(HV_HANDLE(S::MaxwellAttributes.MxExportAttribute), "maxwellCustomExportMEL", "maxwellCustomExportMEL")
            .DefaultData(StringData("HvExportHairForMaxwell"))
            .Hidden(),
        EnumRow(HV_HANDLE(S::MaxwellAttributes.MxHairType), "mxHairType", "mxHairType", 0,
                NumberedFields({"Cone", "Blade"})),
        MaxwellFlagRow(HV_HANDLE(S::MaxwellAttributes.MxBackfaceCulling), "mxBackfaceCulling"),
        MaxwellFlagRow(HV_HANDLE(S::MaxwellAttributes.MxHideToCamera), "mxHideToCamera"),
        MaxwellFlagRow(HV_HANDLE(S::MaxwellAttributes.MxHideToCamInShadow), "mxHideToCamInShadow"),
        MaxwellFlagRow(HV_HANDLE(S::MaxwellAttributes.MxHideToGI), "mxHideToGI"),
        MaxwellFlagRow(HV_HANDLE(S::MaxwellAttributes.MxHideToSecRays), "mxHideToSecRays"),
        MaxwellFlagRow(HV_HANDLE(S::MaxwellAttributes.MxHideToZClip), "mxHideToZClip"),
        InterfaceProviderRow(HV_HANDLE(S::InterfaceProviderAttribute)),
    };
}

} // namespace HairShapeRows

MStatus HairShape::Initialize()
{
    AttributeTable table;
    table.rows = HairShapeRows::HairPortRows();
    const std::vector<AttributeRow> display = HairShapeRows::DisplayAndRendererRows();
    table.rows.insert(table.rows.end(), display.begin(), display.end());
    return AddAttributeTable(table, nullptr);
}

std::vector<AttributeRow> HairShape::RenderSettingsRows(ShapeAttributes& attributes)
{
    return {
        InputRenderSettingsRow(HV_HANDLE(attributes.InputRenderSettingsAttribute))
            .Affects({&attributes.OutputRenderSettingsAttribute, &attributes.OutputHairAttribute,
                      &attributes.WorldHairAttribute}),
        OutputRenderSettingsRow(HV_HANDLE(attributes.OutputRenderSettingsAttribute)),
    };
}

AttributeRow HairShape::WorldGuidesRow(MObject& handle, const char* handleText)
{
    return PluginTypedRow(handle, handleText, "worldGuides", "wg", &GuidesDataTypeId)
        .NotCached()
        .NotWritable()
        .NotStorable()
        .Array()
        .On(AttributeFlag::ArrayDataBuilder)
        .Disconnect(MFnAttribute::kDelete)
        .On(AttributeFlag::WorldSpace);
}

void HairShape::postConstructor()
{
    setRenderable(true);
    isInputHairConnected_ = false;
    const MObject node = thisMObject();
    if (!FindAttribute(node, "inputRenderSettings").isNull())
    {
        renderSettingsRewirer_.RegisterPlugPair(node, "inputRenderSettings", "outputRenderSettings");
    }
    // Render flags of Maya's shapes; a host without them has nothing to set.
    for (const char* name : {"visibleInReflections", "visibleInRefractions"})
    {
        const MObject attribute = FindAttribute(node, name);
        if (!attribute.isNull())
        {
            SetPlugValue<bool>(node, attribute, true);
        }
    }
    const ShapeAttributes& attributes = GetAttributes();
    GetOrAddActiveComponent({attributes.InputHairAttribute, attributes.OutputHairAttribute,
                             attributes.CachedHairAttribute, attributes.WorldHairAttribute});
}

MStatus HairShape::compute(const MPlug& plug, MDataBlock& block)
{
    return RunTimedNodeCompute(thisMObject(), plug,
                               [&](ComputeProfileScope& scope) -> MStatus
                               {
                                   if (isDisplayModeDirty_.exchange(false))
                                   {
                                       ApplyDisplayModeChange();
                                   }
                                   const ShapeAttributes& attributes = GetAttributes();
                                   const bool world = IsPlugOf(plug, attributes.WorldHairAttribute);
                                   if (world || IsPlugOf(plug, attributes.OutputHairAttribute) ||
                                       IsPlugOf(plug, attributes.CachedHairAttribute))
                                   {
                                       const MStatus status = ComputeTimed(plug, block);
                                       const MObject computed =
                                           world ? attributes.WorldHairAttribute : plug.attribute();
                                       RecordComputeProfile(computed, Profile::CounterId_ComputeTime, scope.Stop());
                                       return status;
                                   }
                                   if (IsPlugOf(plug, attributes.OutputRenderSettingsAttribute))
                                   {
                                       block.setClean(plug);
                                       if (!attributes.InputRenderSettingsAttribute.isNull())
                                       {
                                           CopyDataBlockValue(block, attributes.InputRenderSettingsAttribute,
                                                              attributes.OutputRenderSettingsAttribute);
                                       }
                                       return MS::kSuccess;
                                   }
                                   return MPxNode::compute(plug, block);
                               });
}

MStatus HairShape::ComputeTimed(const MPlug& plug, MDataBlock& block)
{
    if (IsPlugOf(plug, GetAttributes().WorldHairAttribute))
    {
        return ComputeWorld(plug, block);
    }
    block.setClean(plug);
    return ComputeCachedShape(block);
}

void HairShape::ApplyDisplayModeChange()
{
    MDataBlock block = forceCache();
    const short mode = GetDataHandleValue<short>(block, GetAttributes().HairDisplayModeAttribute);
    const DisplayModeText* text = FindDisplayModeText(mode);
    if (text == nullptr)
    {
        return;
    }
    const std::lock_guard<std::mutex> lock(DisplayModeMutex());
    GetConfigFile().SetValue("ViewportHairDisplayMode", std::string_view(text->value));
    if (UseLegacyHairDrawing == text->restartWhenLegacy)
    {
        ShowInformation("Please restart Maya for the changes to effect.", text->title);
    }
}

MStatus HairShape::ComputeLocalShape(MDataBlock& block)
{
    if (!isInputHairConnected_)
    {
        return MS::kSuccess;
    }
    const ShapeAttributes& attributes = GetAttributes();
    MDataHandle input = GetDataBlockInputHandle(block, attributes.InputHairAttribute);
    const auto* inputData = dynamic_cast<HairData*>(input.asPluginData());
    if (inputData == nullptr)
    {
        return MS::kSuccess;
    }
    // A data object of the cache's own (arrays shared copy-on-write), so that the output can let go of it when
    // the input is dirtied while the cache stays.
    MDataHandle cached = GetDataBlockOutputHandle(block, attributes.CachedHairAttribute);
    auto* held = dynamic_cast<HairData*>(cached.asPluginData());
    const bool inputChanged = isInputDirty_.exchange(false);
    if (held != nullptr && held != inputData && held->typeId() == inputData->typeId())
    {
        // A changed input comes in a new hair object (a new instance number): the viewport rebuilds its display
        // of a hair only when the object changes. Recomputes for display attributes keep the object.
        if (inputChanged)
        {
            held->ResetHair();
        }
        held->copy(*inputData);
    }
    else
    {
        SharedData<HairData> cache = SharedData<HairData>::CreateNew(inputData->typeId());
        cache->copy(*inputData);
        cached.set(cache.get());
    }
    cached.setClean();
    return ApplyRenderWidths(block);
}

MStatus HairShape::ApplyRenderWidths(MDataBlock& block)
{
    const ShapeAttributes& attributes = GetAttributes();
    if (attributes.InputRenderSettingsAttribute.isNull())
    {
        return MS::kSuccess;
    }
    MDataHandle settingsHandle = GetDataBlockInputHandle(block, attributes.InputRenderSettingsAttribute);
    const auto* settings = dynamic_cast<RenderSettingsData*>(settingsHandle.asPluginData());
    HairData* cached = GetOutputHairData(block, attributes.CachedHairAttribute);
    if (settings == nullptr || cached == nullptr || cached->GetHairPointer() == nullptr)
    {
        return MS::kSuccess;
    }
    Hair& hair = *cached->GetHairPointer();
    const auto* mesh = dynamic_cast<const PolygonMeshSA*>(hair.GetDistributionMeshView());
    const bool meshValid = mesh != nullptr && IsMeshAccessValid(mesh->GetAccess());
    hair.ApplyWidthProperties(settings->GetProperties(), meshValid ? mesh : nullptr);
    return MS::kSuccess;
}

MStatus HairShape::ComputeCachedShape(MDataBlock& block)
{
    if (!ComputeLocalShape(block))
    {
        return MS::kFailure;
    }
    const ShapeAttributes& attributes = GetAttributes();
    MDataHandle cached = GetDataBlockOutputHandle(block, attributes.CachedHairAttribute);
    MDataHandle output = GetDataBlockOutputHandle(block, attributes.OutputHairAttribute);
    if (auto* data = dynamic_cast<HairData*>(cached.asPluginData()))
    {
        output.set(data);
    }
    else
    {
        output.set(SharedData<HairData>::CreateNew(HairDataTypeId()).get());
    }
    output.setClean();
    if (!attributes.InputRenderSettingsAttribute.isNull() && !attributes.OutputRenderSettingsAttribute.isNull())
    {
        CopyDataBlockValue(block, attributes.InputRenderSettingsAttribute, attributes.OutputRenderSettingsAttribute);
    }
    childChanged(MPxSurfaceShape::kBoundingBoxChanged);
    MHWRender::MRenderer::setGeometryDrawDirty(thisMObject(), true);
    return MS::kSuccess;
}

MStatus HairShape::ComputeWorld(const MPlug& plug, MDataBlock& block)
{
    if (!plug.isElement())
    {
        block.setClean(plug);
        return MS::kSuccess;
    }
    ComputeCachedShape(block);
    const ShapeAttributes& attributes = GetAttributes();
    HairData* local = GetOutputHairData(block, attributes.OutputHairAttribute);
    if (local == nullptr)
    {
        ReportCheckFailure(ZANTIV_LOCATION, "outHairData != nullptr",
                           "HairShape::ComputeWorld: OutputHairAttribute is NULL");
        return MS::kFailure;
    }
    MStatus status;
    const unsigned int index = plug.logicalIndex(&status);
    if (!CheckStatus(status, ZANTIV_LOCATION, "status", "HairShape::ComputeWorld: logicalIndex error"))
    {
        return status;
    }
    // Of the local output's type: guides stay guides in world space.
    SharedData<HairData> world = SharedData<HairData>::CreateNew(local->typeId());
    // Each element is one instance of the shape: element i carries instance i's world matrix.
    world->setMatrix(getWorldMatrix(block, index));
    if (local->GetHairPointer() != nullptr)
    {
        world->SetHairContents(*local->GetHairPointer());
    }
    MArrayDataHandle array = block.outputArrayValue(attributes.WorldHairAttribute, &status);
    if (!CheckStatus(status, ZANTIV_LOCATION, "status", "HairShape::ComputeWorld: outputArrayValue error"))
    {
        return status;
    }
    MArrayDataBuilder builder = array.builder(&status);
    if (!CheckStatus(status, ZANTIV_LOCATION, "status", "HairShape::ComputeWorld: builder error"))
    {
        return status;
    }
    MDataHandle element = builder.addElement(index, &status);
    if (!CheckStatus(status, ZANTIV_LOCATION, "status", "HairShape::ComputeWorld: addElement error"))
    {
        return status;
    }
    element.set(world.get());
    array.set(builder);
    if (ActiveComponent* component = FindActiveComponent(attributes.WorldHairAttribute))
    {
        component->AddChild(std::shared_ptr<Profile::IActiveComponent>(world->GetHairPointer()));
    }
    return MS::kSuccess;
}

bool HairShape::getInternalValue(const MPlug& plug, MDataHandle& handle)
{
    if (IsPlugOf(plug, InterfaceProviderAttribute))
    {
        handle.setAddr(static_cast<Zantiv::IInterfaceProvider*>(this));
        return true;
    }
    return HairShapeBase::getInternalValue(plug, handle);
}

MStatus HairShape::connectionMade(const MPlug& plug, const MPlug& otherPlug, bool asSource)
{
    if (IsPlugOf(plug, GetAttributes().InputHairAttribute))
    {
        isInputHairConnected_ = true;
    }
    if (IsPlugOf(plug, HairAttributes.DistributionMeshAttribute))
    {
        FixMeshQuadSplit(otherPlug.node());
    }
    if (IsPlugOf(plug, instObjGroups))
    {
        SetUpdateFlag();
    }
    return HairShapeBase::connectionMade(plug, otherPlug, asSource);
}

MStatus HairShape::connectionBroken(const MPlug& plug, const MPlug& otherPlug, bool asSource)
{
    if (IsPlugOf(plug, GetAttributes().InputHairAttribute))
    {
        isInputHairConnected_ = false;
    }
    if (IsPlugOf(plug, instObjGroups))
    {
        SetUpdateFlag();
    }
    return HairShapeBase::connectionBroken(plug, otherPlug, asSource);
}

MStatus HairShape::shouldSave(const MPlug& plug, bool& isSaving)
{
    if (!IsPlugOf(plug, GetAttributes().CachedHairAttribute))
    {
        return HairShapeBase::shouldSave(plug, isSaving);
    }
    if (isInputHairConnected_)
    {
        isSaving = false;
        return MS::kSuccess;
    }
    MObject value;
    const MStatus status = plug.getValue(value);
    isSaving = status && !value.isNull();
    return status;
}

MBoundingBox HairShape::boundingBox() const
{
    const Hair* hair = IsStackNodeDisplayed(thisMObject()) ? GetOutputHair() : nullptr;
    return hair != nullptr ? const_cast<Hair*>(hair)->GetBoundingBox() : MBoundingBox();
}

bool HairShape::match(const MSelectionMask& mask, const MObjectArray& componentList) const
{
    if (componentList.length() == 0)
    {
        return mask.intersects(MSelectionMask::kSelectMeshes);
    }
    for (unsigned int i = 0; i < componentList.length(); ++i)
    {
        const MFn::Type type = componentList[i].apiType();
        const bool matched =
            (type == MFn::kCurveEPComponent && mask.intersects(MSelectionMask::kSelectEditPoints)) ||
            (type == MFn::kMeshPolygonComponent && mask.intersects(MSelectionMask::kSelectMeshFaces)) ||
            (type == MFn::kMeshVertComponent && mask.intersects(MSelectionMask::kSelectMeshVerts));
        if (matched)
        {
            return true;
        }
    }
    return false;
}

MPxSurfaceShape::MatchResult HairShape::matchComponent(const MSelectionList& item,
                                                       const MAttributeSpecArray& attributePath, MSelectionList& list)
{
    const MAttributeSpec componentName = attributePath.length() == 1 ? attributePath[0] : MAttributeSpec();
    const bool strands = componentName.name() == "f";
    if (attributePath.length() != 1 || componentName.dimensions() <= 0 || !(strands || componentName.name() == "vtx"))
    {
        return HairShapeBase::matchComponent(item, attributePath, list);
    }
    const Hair* hair = GetOutputHair();
    if (hair == nullptr)
    {
        ZANTIV_LOG_ERROR("Hair doesn't exist");
        return kMatchNone;
    }
    const int count = strands ? hair->GetStrandCount() : hair->GetVertexCount();
    return MatchRange(item, componentName, count, strands ? MFn::kMeshPolygonComponent : MFn::kMeshVertComponent, list);
}

MPxSurfaceShape::MatchResult HairShape::MatchRange(const MSelectionList& item, const MAttributeSpec& componentName,
                                                   int count, MFn::Type type, MSelectionList& list)
{
    const MAttributeIndex index = componentName[0];
    int lower = 0;
    int upper = count - 1;
    if (index.hasLowerBound())
    {
        index.getLower(lower);
    }
    if (index.hasUpperBound())
    {
        index.getUpper(upper);
    }
    // A negative bound names no element: refused like a reversed range or one past the end.
    if (lower < 0 || upper < lower || upper >= count)
    {
        return kMatchInvalidAttributeRange;
    }
    MDagPath path;
    item.getDagPath(0, path);
    list.add(path, MakeRangeComponent(type, lower, upper));
    return kMatchOk;
}

MSelectionMask HairShape::getShapeSelectionMask() const
{
    return MSelectionMask(MSelectionMask::kSelectMeshes);
}

MSelectionMask HairShape::getComponentSelectionMask() const
{
    MSelectionMask mask;
    mask.addMask(MSelectionMask::kSelectComponentsMask);
    return mask;
}

MObject HairShape::createFullVertexGroup() const
{
    const Hair* hair = GetOutputHair();
    MFnSingleIndexedComponent fn;
    MObject component = fn.create(MFn::kMeshVertComponent);
    fn.setCompleteData(hair != nullptr ? hair->GetVertexCount() : 0);
    return component;
}

MObject HairShape::localShapeInAttr() const
{
    return GetAttributes().InputHairAttribute;
}

MObject HairShape::localShapeOutAttr() const
{
    return GetAttributes().OutputHairAttribute;
}

MObject HairShape::worldShapeOutAttr() const
{
    return GetAttributes().WorldHairAttribute;
}

MObject HairShape::cachedShapeAttr() const
{
    return GetAttributes().CachedHairAttribute;
}

MObject HairShape::geometryData() const
{
    MDataBlock block = const_cast<HairShape*>(this)->forceCache();
    return GetDataBlockInputHandle(block, GetAttributes().InputHairAttribute).data();
}

void HairShape::closestPoint(const MPoint&, MPoint& theClosestPoint, double) const
{
    theClosestPoint = MPoint(0.0, 0.0, 0.0, 1.0);
}

MPxGeometryIterator* HairShape::geometryIteratorSetup(MObjectArray&, MObject&, bool)
{
    return nullptr;
}

bool HairShape::acceptsGeometryIterator(bool)
{
    return false;
}

bool HairShape::acceptsGeometryIterator(MObject&, bool, bool)
{
    return false;
}

void HairShape::PreEvaluationDirtyPlug(const MPlug& plug)
{
    const ShapeAttributes& attributes = GetAttributes();
    if (IsPlugOf(plug, attributes.HairDisplayModeAttribute))
    {
        isDisplayModeDirty_ = true;
        MHWRender::MRenderer::setGeometryDrawDirty(thisMObject(), true);
    }
    if (IsPlugOf(plug, attributes.InputHairAttribute) || IsPlugOf(plug, attributes.InputRenderSettingsAttribute))
    {
        isInputDirty_ = true;
    }
    for (const MObject* redrawn : {&attributes.InputHairAttribute, &attributes.InputRenderSettingsAttribute,
                                   &attributes.CameraFacingHairAttribute, &attributes.CameraFacingNormalsAttribute,
                                   &attributes.DisplayOverlayAttribute, &attributes.DisplayOverlayBlendModeAttribute})
    {
        if (IsPlugOf(plug, *redrawn))
        {
            MHWRender::MRenderer::setGeometryDrawDirty(thisMObject(), true);
        }
    }
    if (IsPlugOf(plug, attributes.InputHairAttribute))
    {
        try
        {
            // The output lets go of the cache's data object (which it shares) instead of emptying it, so that a
            // shape whose input is disconnected keeps showing its cache; the next compute replaces the cache while
            // the input is connected. The input's data is the upstream node's output (shared through the
            // connection, possibly with other shapes, and rewritten in place by some nodes): it is left alone.
            MDataBlock block = forceCache();
            MDataHandle output = GetDataBlockOutputHandle(block, attributes.OutputHairAttribute);
            const auto* held = dynamic_cast<HairData*>(output.asPluginData());
            const MTypeId type = held != nullptr ? held->typeId() : MTypeId(HairDataTypeId());
            output.set(SharedData<HairData>::CreateNew(type).get());
        }
        catch (const std::exception& e)
        {
            // Maya calls this between its own steps: the failure was reported, the old hair stays.
            ZANTIV_LOG_ERROR("Releasing the hair of {} failed: {}", name().asChar(), e.what());
        }
    }
}

Hair* HairShape::GetOutputHair()
{
    HairData* data = GetShapeHairData(*this, GetAttributes().OutputHairAttribute);
    return data != nullptr ? data->GetHairPointer().get() : nullptr;
}

const Hair* HairShape::GetOutputHair() const
{
    return const_cast<HairShape*>(this)->GetOutputHair();
}

bool HairShape::IgnoresBackfacingStrands() const
{
    return false;
}

MPxData* HairShape::GetInputHairData()
{
    MDataBlock block = forceCache();
    return GetDataBlockInputHandle(block, GetAttributes().InputHairAttribute).asPluginData();
}

bool HairShape::IsBeingRendered() const
{
    return IsRendering();
}

const Zantiv::Hirsuvel::IHairRenderingPropertiesContainer* HairShape::GetOutputRenderingProperties()
{
    return Zantiv::Plugins::Autodesk::Maya::Hirsuvel::GetOutputRenderingProperties(*this);
}

Zantiv::Profile::ProfileTarget& HairShape::GetProfileTarget()
{
    return *this;
}

bool HairShape::IsInComponentMode() const
{
    const MSelectionMask mask = MGlobal::componentSelectionMask();
    return mask.intersects(MSelectionMask::kSelectFacets) || mask.intersects(MSelectionMask::kSelectMeshFaces) ||
           mask.intersects(MSelectionMask::kSelectCurves);
}

const ShapeAttributes& HairShape::GetAttributes() const
{
    return HairAttributes;
}

MPxGeometryIterator* HairShape::CreateGeometryIterator(MObjectArray& componentList, MObject& component)
{
    MObject reference = !component.isNull() ? component : (componentList.length() > 0 ? componentList[0] : MObject());
    Hair* hair = reference.isNull() ? nullptr : GetOutputHair();
    if (hair == nullptr)
    {
        return nullptr;
    }
    const bool single = !component.isNull();
    switch (reference.apiType())
    {
    case MFn::kMeshPolygonComponent:
        return single ? new HairDataStrandIterator(hair, component) : new HairDataStrandIterator(hair, componentList);
    case MFn::kMeshVertComponent:
        return single ? new HairDataVertexIterator(hair, component) : new HairDataVertexIterator(hair, componentList);
    default:
        return nullptr;
    }
}

void HairShape::RecordComputeProfile(const MObject& attribute, std::int32_t id, std::int64_t value)
{
    SetValue(MFnAttribute(attribute).name().asChar(), id, value);
}

void HairShape::SetUpdateFlag()
{
    MHWRender::MRenderer::setGeometryDrawDirty(thisMObject(), true);
}

HairData* GetShapeHairData(HairShape& shape, const MObject& attribute, MMatrix* matrix)
{
    MDataBlock block = shape.forceCache();
    const MDataHandle handle = GetDataBlockInputHandle(block, attribute);
    if (matrix != nullptr)
    {
        *matrix = handle.geometryTransformMatrix();
    }
    return dynamic_cast<HairData*>(handle.asPluginData());
}

HairData* GetInputHairData(HairShape& shape)
{
    return GetShapeHairData(shape, shape.GetAttributes().InputHairAttribute);
}

RenderSettingsData* GetShapeRenderSettingsData(HairShape& shape, const MObject& attribute, MMatrix* matrix)
{
    MDataBlock block = shape.forceCache();
    const MDataHandle handle = GetDataBlockOutputHandle(block, attribute);
    if (matrix != nullptr)
    {
        *matrix = handle.geometryTransformMatrix();
    }
    return dynamic_cast<RenderSettingsData*>(handle.asPluginData());
}

const Zantiv::Plugins::Hirsuvel::HairRenderingPropertiesContainer* GetOutputRenderingProperties(HairShape& shape)
{
    const RenderSettingsData* data =
        GetShapeRenderSettingsData(shape, shape.GetAttributes().OutputRenderSettingsAttribute);
    return data != nullptr ? &data->GetProperties() : nullptr;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
