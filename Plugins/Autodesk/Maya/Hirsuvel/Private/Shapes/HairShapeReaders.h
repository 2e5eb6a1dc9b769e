// What the viewport drawing of the hair, guides and edit-guides shapes reads from a shape: its displayed hair, its
// input data, its render settings and profile entries, and the edit-guides shape's display attributes and control
// points. The shapes implement these readers; the drawing finds them behind a node object.
#pragma once

#include <maya/MObject.h>

#include <cstdint>

class MPxData;
class MPxSurfaceShape;

namespace Zantiv::Hirsuvel
{
class GuideControlPointsData;
class IHairRenderingPropertiesContainer;
} // namespace Zantiv::Hirsuvel

namespace Zantiv::Profile
{
class ProfileTarget;
} // namespace Zantiv::Profile

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class Hair;

/// Type numbers of the shapes in the plug-in's type-id block.
constexpr unsigned HairShapeTypeNumber = 2;
constexpr unsigned EditGuidesShapeTypeNumber = 5;
constexpr unsigned GuidesShapeTypeNumber = 23;

/// The edit-guides shape's edit modes and brushes.
enum class GuidesEditMode : int
{
    None = 0,
    Root = 1,
    Strand = 2,
    Brush = 3,
};
constexpr int PaintBrush = 6;

/// A hair or guides shape as its drawing sees it.
class IHairShapeReaders
{
public:
    virtual ~IHairShapeReaders() = default;

    /// The hair held by the shape's local output; null without one.
    virtual Hair* GetOutputHair() = 0;
    /// The data object on the shape's input hair (HairData or GuidesData); null when nothing is there.
    virtual MPxData* GetInputHairData() = 0;
    /// True while the shape or the whole scene is being rendered.
    virtual bool IsBeingRendered() const = 0;
    /// The rendering properties of the shape's output render settings; null without them.
    virtual const Zantiv::Hirsuvel::IHairRenderingPropertiesContainer* GetOutputRenderingProperties() = 0;
    /// The shape's named profile entries.
    virtual Zantiv::Profile::ProfileTarget& GetProfileTarget() = 0;
    /// Whether strand picking skips strands facing away from the view.
    virtual bool IgnoresBackfacingStrands() const = 0;
};

/// The display attributes and control points of the edit-guides shape.
class IEditGuidesReaders
{
public:
    virtual ~IEditGuidesReaders() = default;

    virtual bool GetHideGuides() = 0;
    virtual bool GetShowVertexTicks() = 0;
    virtual bool GetShowColorGuides() = 0;
    virtual float GetGuidesWidth() = 0;
    virtual GuidesEditMode GetEditMode() = 0;
    /// Select 0, Move 1, Rotate 2, Scale 3, Cut 4, Grow/Shrink 5, Paint 6, Grab 7, Smooth 8, Revert 9, Pull 10,
    /// User 11.
    virtual int GetBrush() = 0;
    /// 0 per strand, 1 per vertex, 2 another kind, -1 none.
    virtual int GetCurrentChannelType() = 0;
    virtual int GetCurrentChannelIndex() = 0;
    virtual bool GetSelectByGroup() = 0;
    virtual bool GetUseSoftSelection() = 0;
    /// The control points of the guides being edited (rebuilt when dirty).
    virtual Zantiv::Hirsuvel::GuideControlPointsData& GetControlPointsData() = 0;
};

/// The readers of the shape behind a node object; null for other nodes.
IHairShapeReaders* GetHairShapeReaders(const MObject& node);
/// The edit-guides readers behind a node object; null for other nodes.
IEditGuidesReaders* GetEditGuidesShape(const MObject& node);
/// The surface shape behind a node object; null for other nodes.
MPxSurfaceShape* GetSurfaceShape(const MObject& node);
/// Whether the node's type is the plug-in's type of that number.
bool IsNodeOfType(const MObject& node, unsigned typeNumber);
/// The first node of the active selection whose type is the edit-guides shape; a null object when none is.
MObject GetSelectedEditGuidesShape();

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
