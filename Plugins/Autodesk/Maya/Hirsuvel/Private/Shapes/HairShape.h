// HairShape: the shape that ends a groom stack. It keeps a cached copy of the stack's hair (with render widths
// applied when render settings are connected), offers it on its local output and, per instance with that
// instance's world matrix, on a world-space array output; it answers Maya's component selection over strands ("f")
// and hair vertices ("vtx"), requests redraws from the viewport overrides, and hands snapshots of its hair and
// render settings to renderer bridges and exporters through its interfaceProvider plug. Every operation reaches
// attributes through GetAttributes, so the guides shape and the edit-guides shape reuse them on their own
// attributes.
#pragma once

#include "Core/RenderRepresentable.h"
#include "NativeTools/IInterfaceProvider.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeTable.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/HairProfileTarget.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShapeReaders.h"
#include "Plugins/Autodesk/Maya/MayaPreEvaluationHelper.h"
#include "Plugins/Autodesk/Maya/RewirerCallback.h"

#include <maya/MBoundingBox.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MObject.h>
#include <maya/MPxComponentShape.h>

#include <atomic>
#include <cstdint>
#include <vector>

class MAttributeSpec;
class MMatrix;

namespace Zantiv::Plugins::Hirsuvel
{
class HairRenderingPropertiesContainer;
}

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
class Hair;
class HairData;
class RenderSettingsData;

/// The attributes a hair shape class works on; entries a class does not create stay null (a plug compared with a
/// null entry never matches).
struct ShapeAttributes
{
    MObject HairDisplayModeAttribute;
    MObject DisplayOverlayAttribute;
    MObject DisplayOverlayBlendModeAttribute;
    MObject CameraFacingHairAttribute;
    MObject CameraFacingNormalsAttribute;
    MObject InputRenderSettingsAttribute;
    MObject OutputRenderSettingsAttribute;
    MObject InputHairAttribute;
    MObject OutputHairAttribute;
    MObject CachedHairAttribute;
    MObject WorldHairAttribute;
    MObject DistributionMeshAttribute;
};

/// The attributes only an external renderer's exporter reads (stored with the scene).
struct MaxwellAttributeSet
{
    MObject MxExportAttribute;
    MObject MxHairType;
    MObject MxBackfaceCulling;
    MObject MxHideToCamera;
    MObject MxHideToCamInShadow;
    MObject MxHideToGI;
    MObject MxHideToSecRays;
    MObject MxHideToZClip;
};

using HairShapeBase = HairProfileTarget<MayaPreEvaluationHelper<MPxComponentShape>>;

class HairShape : public HairShapeBase,
                  public Zantiv::Plugins::Hirsuvel::RenderRepresentable,
                  public Zantiv::IInterfaceProvider,
                  public IHairShapeReaders
{
public:
    static constexpr unsigned TypeNumber = 2;
    static constexpr const char* TypeName = "HairShape";
    static ShapeAttributes HairAttributes;
    static MaxwellAttributeSet MaxwellAttributes;
    static MObject InterfaceProviderAttribute;

    // Interface names and ids GetInterface serves.
    static constexpr const char* OutputHairInterfaceName = "outputHair";
    static constexpr const char* OutputRenderSettingsInterfaceName = "outputRenderSettings";
    static constexpr std::uint32_t InterfaceId_IHair = 0x100103;
    static constexpr std::uint32_t InterfaceId_IHair__deprecated = 0x100101;
    static constexpr std::uint32_t InterfaceId_RenderingProperties = 0x100201;
    static constexpr std::uint32_t InterfaceId_RenderingProperties2 = 0x100202;

    static void* Create();
    /// Creates, adds and links the attributes; the first failing Maya call is reported with its text and its
    /// status returned (the attributes added before it stay).
    static MStatus Initialize();
    /// The rows of inputRenderSettings and outputRenderSettings of the record: the input affects the output render
    /// settings, the output hair and the world hair.
    static std::vector<AttributeRow> RenderSettingsRows(ShapeAttributes& attributes);
    /// The row of "worldGuides" ("wg"): world-space guides per instance, computed (neither cached, written nor
    /// stored), an element deleted when it is disconnected.
    static AttributeRow WorldGuidesRow(MObject& handle, const char* handleText);

    HairShape();
    ~HairShape() override;

    // Maya -----------------------------------------------------------------------------------------------------

    /// Renderable; the render-settings rewiring on deletion; visible in reflections and refractions; profile
    /// entries over the input, output, cached and world hair.
    void postConstructor() override;
    /// The cached and output hair, the world hair elements and the output render settings; other plugs are
    /// unknown parameters. Runs in the compute frame: a throw becomes a logged failure.
    MStatus compute(const MPlug& plug, MDataBlock& block) override;
    /// The interfaceProvider plug holds the address of this shape's interface provider.
    bool getInternalValue(const MPlug& plug, MDataHandle& handle) override;
    MStatus connectionMade(const MPlug& plug, const MPlug& otherPlug, bool asSource) override;
    MStatus connectionBroken(const MPlug& plug, const MPlug& otherPlug, bool asSource) override;
    /// The cached hair is not saved while the input is connected (it is rebuilt from the input), else only when
    /// it holds data.
    MStatus shouldSave(const MPlug& plug, bool& isSaving) override;
    bool isBounded() const override { return true; }
    /// The output hair's box while the shape is displayed (IsStackNodeDisplayed), else an empty box.
    MBoundingBox boundingBox() const override;
    bool match(const MSelectionMask& mask, const MObjectArray& componentList) const override;
    /// "f" (strands) and "vtx" (hair vertices) with one index or range: kMatchOk with a component of every index
    /// of the range; a range that is reversed, negative or past the end gives kMatchInvalidAttributeRange; no
    /// output hair gives kMatchNone (with an error line). Anything else: Maya's default.
    MatchResult matchComponent(const MSelectionList& item, const MAttributeSpecArray& attributePath,
                               MSelectionList& list) override;
    MSelectionMask getShapeSelectionMask() const override;
    MSelectionMask getComponentSelectionMask() const override;
    /// A complete vertex component of the output hair's vertex count.
    MObject createFullVertexGroup() const override;
    MObject localShapeInAttr() const override;
    MObject localShapeOutAttr() const override;
    MObject worldShapeOutAttr() const override;
    MObject cachedShapeAttr() const override;
    /// The data object on the input hair. Throws as GetDataBlockInputHandle.
    MObject geometryData() const override;
    /// The origin.
    void closestPoint(const MPoint& toThisPoint, MPoint& theClosestPoint, double tolerance) const override;
    MPxGeometryIterator* geometryIteratorSetup(MObjectArray& componentList, MObject& components,
                                               bool forReadOnly) override;
    bool acceptsGeometryIterator(bool writeable) override;
    bool acceptsGeometryIterator(MObject& component, bool writeable, bool forReadOnly) override;

    /// Requests redraws for the display attributes and the inputs, marks a display-mode change, and gives the
    /// output a new empty data object when the input is dirtied (the cache and the upstream data stay).
    void PreEvaluationDirtyPlug(const MPlug& plug) override;

    // Hair shape operations ------------------------------------------------------------------------------------

    /// The hair on the local output (evaluated first when dirty); null without data. Throws as
    /// GetDataBlockInputHandle.
    Hair* GetOutputHair() override;
    const Hair* GetOutputHair() const;
    /// While the input is connected: copies the input hair into the cache (into a new hair object when the input
    /// changed since the last copy) and, with render settings on the input, applies their widths to the cache's
    /// hair. Always succeeds.
    virtual MStatus ComputeLocalShape(MDataBlock& block);
    /// ComputeLocalShape, then the cache (or a new empty hair) on the local output, the render settings passed
    /// on, and a redraw requested.
    virtual MStatus ComputeCachedShape(MDataBlock& block);
    /// One element of the world hair: a copy of the local output's hair with the world matrix of the instance
    /// the element's index names. The whole array plug is only marked clean.
    virtual MStatus ComputeWorld(const MPlug& plug, MDataBlock& block);
    /// Whether strand picking skips strands facing away: false.
    bool IgnoresBackfacingStrands() const override;
    /// Whether Maya's component selection mask selects faces, mesh faces or curves.
    virtual bool IsInComponentMode() const;
    virtual const ShapeAttributes& GetAttributes() const;

    /// An iterator over the strands ("f") or hair vertices ("vtx") of the output hair for the component (or the
    /// list's first when it is null); null for other components or without output hair.
    MPxGeometryIterator* CreateGeometryIterator(MObjectArray& componentList, MObject& component);
    /// Adds to list, with the item's first DAG path, a component of the type holding the named component's first index
    /// range over count elements (a missing bound takes the first or last element): kMatchOk, or
    /// kMatchInvalidAttributeRange for a negative, reversed or past-the-end range (nothing added).
    static MatchResult MatchRange(const MSelectionList& item, const MAttributeSpec& componentName, int count,
                                  MFn::Type type, MSelectionList& list);
    /// Stores value as counter id of the profile entry named after the attribute.
    void RecordComputeProfile(const MObject& attribute, std::int32_t id, std::int64_t value);
    /// Asks the viewport to draw the shape again (also done when its instance or object groups are connected).
    void SetUpdateFlag();

    // IHairShapeReaders (the viewport drawing's view of the shape) ------------------------------------------------

    /// The data object on the input hair (hair or guides data), evaluated first when dirty; null without one.
    /// Throws as GetDataBlockInputHandle.
    MPxData* GetInputHairData() override;
    /// True while this shape or the whole scene is being rendered.
    bool IsBeingRendered() const override;
    /// The rendering properties on the output render settings; null without them. Throws as
    /// GetDataBlockOutputHandle.
    const Zantiv::Hirsuvel::IHairRenderingPropertiesContainer* GetOutputRenderingProperties() override;
    /// The shape's own profile entries.
    Zantiv::Profile::ProfileTarget& GetProfileTarget() override;

    // IInterfaceProvider ---------------------------------------------------------------------------------------

    /// "outputHair" (ids 0x100103, 0x100101): a snapshot copy of the output hair owned by the handle;
    /// "outputRenderSettings" (0x100201, 0x100202): a copy of the output render settings, or the process-wide
    /// default settings. Names compare case-sensitively as whole texts; anything else gives an empty handle.
    /// Never throws: a failed read gives an empty handle.
    Zantiv::InterfaceHandle GetInterface(const char* name, std::uint32_t id) override;

protected:
    bool IsInputHairConnected() const { return isInputHairConnected_; }

private:
    /// Applies a changed display mode once: writes the settings value and tells the user when a restart is
    /// needed.
    void ApplyDisplayModeChange();
    MStatus ComputeTimed(const MPlug& plug, MDataBlock& block);
    MStatus ApplyRenderWidths(MDataBlock& block);

    bool isInputHairConnected_ = false;
    std::atomic<bool> isDisplayModeDirty_{false};
    /// Set when the input hair or render settings are dirtied; the next cache refresh makes a new hair object.
    std::atomic<bool> isInputDirty_{false};
    RewirerCallback renderSettingsRewirer_;
};

/// The HairData on the attribute of the shape, read through its data block (evaluating a dirty attribute first);
/// null when it holds other data or none. matrix receives the handle's geometry transform. Throws as
/// GetDataBlockInputHandle.
HairData* GetShapeHairData(HairShape& shape, const MObject& attribute, MMatrix* matrix = nullptr);
/// GetShapeHairData on the shape's input hair.
HairData* GetInputHairData(HairShape& shape);
/// The render settings stored on the attribute's output value (not evaluated); null when there are none. Throws
/// as GetDataBlockOutputHandle.
RenderSettingsData* GetShapeRenderSettingsData(HairShape& shape, const MObject& attribute, MMatrix* matrix = nullptr);
/// The rendering properties on the shape's output render settings, or null.
const Zantiv::Plugins::Hirsuvel::HairRenderingPropertiesContainer* GetOutputRenderingProperties(HairShape& shape);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
