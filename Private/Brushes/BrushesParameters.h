// Brushes::Parameters: the one settings record of the guide-grooming brush tool and its brush factory. It holds
// everything a brush stroke reads (type, shape, sizes, strength and pen pressure, mirroring, the options of the
// individual brushes), the objects a stroke works on (guides editor, view, distribution mesh, attenuation curves)
// and the current brush itself. Setting the brush type creates the brush of that type and destroys the previous
// one.
//
// The host's tool context embeds one record, refills it from the edited guides' attributes at every stroke and
// hands it to the brushes; every brush keeps a pointer to it. User-interface thread only.
#pragma once

#include "Private/Hair/HairRecords.h"
#include "Private/IFunction.h"

#include <functional>
#include <memory>
#include <string>

namespace Zantiv
{
namespace Hirsuvel
{

class IGuidesEditor;
class IPolygonMeshSA;
class IView3d;

// The brush types, as the edit-guides shape's "brush" attribute lists them.
enum HirsuvelEditGuidesBrushType
{
    HirsuvelEditGuidesBrushType_Select = 0,     // "Select"
    HirsuvelEditGuidesBrushType_Comb = 1,       // "Move"
    HirsuvelEditGuidesBrushType_Rotate = 2,     // "Rotate"
    HirsuvelEditGuidesBrushType_Scale = 3,      // "Scale"
    HirsuvelEditGuidesBrushType_Cut = 4,        // "Cut"
    HirsuvelEditGuidesBrushType_GrowShrink = 5, // "Grow/Shrink"
    HirsuvelEditGuidesBrushType_Paint = 6,      // "Paint"
    HirsuvelEditGuidesBrushType_Grab = 7,       // "Grab"
    HirsuvelEditGuidesBrushType_Smooth = 8,     // "Smooth"
    HirsuvelEditGuidesBrushType_Revert = 9,     // "Revert"
    HirsuvelEditGuidesBrushType_Pull = 10,      // "Pull"
    HirsuvelEditGuidesBrushType_User = 11,      // "User"
};

// The brush outline shapes ("brushShape").
enum HirsuvelEditGuidesBrushShape
{
    HirsuvelEditGuidesBrushShape_Circle = 0,    // "Round"
    HirsuvelEditGuidesBrushShape_Rectangle = 1, // "Rectangular"
    HirsuvelEditGuidesBrushShape_Line = 2,      // "Line": recorded while dragging, applied once on release
};

namespace Brushes
{

class Base;
class IBrush;

using Vector2 = Geometry::Matrix<2, 1, float>;

// The mirror axes ("brushMirrorAxis"); AxisCount ("None") means no mirroring.
enum Axis
{
    Axis_X = 0,
    Axis_Y = 1,
    Axis_Z = 2,
    AxisCount = 3,
};

// Modifier flags as the host passes them.
enum Modifier
{
    Modifier_Alt = 1,
    Modifier_Control = 2,
    Modifier_Shift = 4,
};

class Parameters
{
public:
    // The type of a record without a brush.
    static constexpr int NoBrushType = 12;

    Parameters();
    ~Parameters();
    Parameters(const Parameters&) = delete;
    Parameters& operator=(const Parameters&) = delete;

    // The brush factory. The same type again keeps the current brush and its state. 0 .. 11 create the brush of
    // the type (the previous one is destroyed after the new one exists); NoBrushType clears the brush; any other
    // value is reported and refused, leaving type and brush as they were.
    void SetBrushType(int type);
    int GetBrushType() const { return brushType_; }
    Base* GetBrush() const { return brush_.get(); }
    // Destroys the brush; the type becomes NoBrushType.
    void ClearBrush();
    // The brush's short name; empty without a brush.
    std::wstring GetBrushName() const;

    void SetBrushShape(int shape) { brushShape_ = shape; }
    int GetBrushShape() const { return brushShape_; }
    // Stores both sizes (pixels), then lets the brush refresh its radius when the size changed.
    void SetBrushSize(float size, float secondSize);
    float GetSize() const { return size_; }
    float GetSecondSize() const { return secondSize_; }
    void SetMaxLimiter(float value) { maxLimiter_ = value; }
    float GetMaxLimiter() const { return maxLimiter_; }
    void SetMinLimiter(float value) { minLimiter_ = value; }
    float GetMinLimiter() const { return minLimiter_; }
    void SetStrength(float strength) { strength_ = strength; }
    // The strength, times the pen pressure when usePenPressure and the tablet pressure is in use.
    float GetStrength(bool usePenPressure) const;
    void SetPenPressure(float pressure) { penPressure_ = pressure; }
    float GetPenPressure() const { return penPressure_; }

    bool IsMirrorEnabled() const { return mirrorEnabled_; }
    void SetMirrorEnabled(bool enabled) { mirrorEnabled_ = enabled; }
    // The reflection negating one axis; another value is reported and leaves the matrix as it was.
    void SetBrushMirrorAxis(int axis);
    // World space: the mirror matrix itself when it applies in world space, else conjugated by the guides editor's
    // object transform (object x mirror x object^-1).
    StrandTransform GetMirrorTransform() const;
    void SetMirrorTransform(const StrandTransform& transform) { mirrorTransform_ = transform; }

    // The stroke's view; a missing view is reported ("view3d_ != nullptr") and raised as std::logic_error.
    IView3d& Get3dView() const;

    void SetPreserveStrandLength(bool on) { preserveStrandLength_ = on; }
    bool GetPreserveStrandLength() const { return preserveStrandLength_; }
    void SetPreserveSegmentLengths(bool on) { preserveSegmentLengths_ = on; }
    bool GetPreserveSegmentLengths() const { return preserveSegmentLengths_; }
    void SetOptimizeStrandGeometry(bool on) { optimizeStrandGeometry_ = on; }
    bool GetOptimizeStrandGeometry() const { return optimizeStrandGeometry_; }
    void SetResampleStrands(bool on) { resampleStrands_ = on; }
    bool GetResampleStrands() const { return resampleStrands_; }
    void SetAffectSelectedOnly(bool on) { affectSelectedOnly_ = on; }
    bool GetAffectSelectedOnly() const { return affectSelectedOnly_; }
    void SetAffectByRootsOnly(bool on) { affectByRootsOnly_ = on; }
    bool GetAffectByRootsOnly() const { return affectByRootsOnly_; }

    void SetUserBrush(std::shared_ptr<IBrush> brush) { userBrush_ = std::move(brush); }
    std::shared_ptr<IBrush> GetUserBrush() const { return userBrush_; }

    void SetUseElasticBrush(bool on) { useElasticBrush_ = on; }
    bool GetUseElasticBrush() const { return useElasticBrush_; }
    void SetUseRK4Integration(bool on) { useRK4Integration_ = on; }
    bool GetUseRK4Integration() const { return useRK4Integration_; }
    void SetPoissonRatio(float ratio) { poissonRatio_ = ratio; }
    float GetPoissonRatio() const { return poissonRatio_; }
    void SetUseMultiscale(bool on) { useMultiscale_ = on; }
    bool GetUseMultiscale() const { return useMultiscale_; }
    void SetIsCenterMoving(bool on) { isCenterMoving_ = on; }
    bool GetIsCenterMoving() const { return isCenterMoving_; }
    void SetUse2dBrush(bool on) { use2dBrush_ = on; }
    bool GetUse2dBrush() const { return use2dBrush_; }
    void SetReverseSign(bool on) { reverseSign_ = on; }
    bool GetReverseSign() const { return reverseSign_; }
    void SetPinch(bool on) { pinch_ = on; }
    bool GetPinch() const { return pinch_; }
    void SetDepth3d(float depth) { depth3d_ = depth; }
    float GetDepth3d() const { return depth3d_; }

    // What the scripting layer reads: the respect-vertex-weights flag and the two attenuation curves.
    bool GetRespectVertexWeights() const { return respectVertexWeights_; }
    const IFunction<float, float>* GetStrandStrengthAttenuationDiagram() const { return strandStrengthAttenuation_; }
    const IFunction<float, float>* GetBrushStrengthAttenuationDiagram() const { return brushStrengthAttenuation_; }

    // The host's answer to an edit of a kind: 0 without a callback (or with an empty one).
    int QueryHost(int editKind) const;

    // Read and written directly by the host and the brushes ---------------------------------------------------

    Vector2 brushPosition_{0.0f, 0.0f};     // cursor of the current event, pixels from the bottom left
    int paintChannelCount_ = 1;             // consecutive channels the Paint brush writes (at most 3)
    Vector3 paintValues_{1.0f, 1.0f, 1.0f}; // the values it writes, one per channel
    bool paintAdditive_ = false;
    bool growShrinkByDragDistance_ = false;
    bool growShrinkScalesWholeStrand_ = false;
    bool combSmoothingUnweighted_ = false;         // the comb smoothing is not scaled by the vertex weight
    float combSmoothing_ = 0.2f;                   // pull of a segment's new angle toward the previous segment's
    int addSelectionModifiers_ = Modifier_Control; // the Select brush adds with these modifiers
    int removeSelectionModifiers_ = Modifier_Alt;  // and removes with these
    bool useStrandAttenuation_ = true;     // weights fall off along the strand; combing gains 0.7 instead of 0.2
    bool ignoreBackfacingStrands_ = false; // strands whose root faces away are not affected
    bool useSurfaceBrush_ = false;         // inverts which form Control selects
    bool useTabletPressure_ = true;        // the pen pressure scales the strength
    bool respectVertexWeights_ = false;    // the editor's vertex weights are used as they are
    IGuidesEditor* guidesEditor_ = nullptr;
    IView3d* view3d_ = nullptr;
    const IFunction<float, float>* brushStrengthAttenuation_ = nullptr;  // 0 at the centre, 1 at the edge
    const IFunction<float, float>* strandStrengthAttenuation_ = nullptr; // 0 at the root, 1 at the tip
    bool mirrorInWorldSpace_ = false;
    const IPolygonMeshSA* distributionMesh_ = nullptr;
    const std::function<int(int)>* hostCallback_ = nullptr; // edit kind -> answer

private:
    bool preserveSegmentLengths_ = true;
    bool preserveStrandLength_ = true;
    bool optimizeStrandGeometry_ = true;
    bool resampleStrands_ = false;
    bool affectSelectedOnly_ = false;
    bool affectByRootsOnly_ = false;
    std::unique_ptr<Base> brush_;
    int brushShape_ = HirsuvelEditGuidesBrushShape_Circle;
    int brushType_ = NoBrushType;
    float size_ = 100.0f;
    float secondSize_ = 100.0f;
    float maxLimiter_ = 999.0f;
    float minLimiter_ = 0.0f;
    float strength_ = 1.0f;
    float penPressure_ = 1.0f;
    bool mirrorEnabled_ = false;
    StrandTransform mirrorTransform_ = StrandTransform::Identity();
    std::shared_ptr<IBrush> userBrush_;
    bool useElasticBrush_ = false;
    bool useRK4Integration_ = false;
    float poissonRatio_ = 0.2f;
    bool useMultiscale_ = false;
    bool isCenterMoving_ = false;
    bool use2dBrush_ = false;
    bool reverseSign_ = false;
    bool pinch_ = false;
    float depth3d_ = 0.0f;
};

} // namespace Brushes
} // namespace Hirsuvel
} // namespace Zantiv
