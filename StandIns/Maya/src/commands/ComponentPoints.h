// Moving components (mesh vertices, faces, edges and UVs, curve CVs and edit points) as move, rotate, scale and
// polyEditUV do: the points the named components stand for, in world space (UVs in UV space), and an undoable edit
// that gives them new positions. Shapes without history get new geometry of their own; meshes with history get the
// offsets in a polyTweak (polyTweakUV for UVs) node before their input (one node, reused by later moves), curves
// with history in their control points. Moving edit points moves the CVs least that puts the curve through them
// while the other edit points stay.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <maya/MDGModifier.h>
#include <maya/MMatrix.h>
#include <maya/MPoint.h>
#include <maya/MStringArray.h>

#include "StandIns/Maya/src/graph/Node.h"

namespace MayaHost
{

class MeshGeometry;
class CurveGeometry;

/// The points of one shape that components name: their indices (ascending, each once), their positions in world
/// space and the matrix of the shape's world space. UVs are points (u, v, 0) of UV space (an identity matrix).
struct ShapePoints
{
    enum Kind
    {
        kPoints,
        kEditPoints,
        kUVs
    };
    Kind kind = kPoints;
    /// The UV set of UVs.
    std::string uvSet;
    NodePtr shape;
    MMatrix world;
    std::vector<int> indices;
    std::vector<MPoint> positions;
};

/// Splits objects named (or, when none are, the active selection) into the points of the components among them and
/// the names of the whole objects. Fails on a name that matches nothing and on components without points, naming
/// them.
/// UVs are those of uvSet (empty: each mesh's current UV set).
MStatus SplitComponentPoints(const MStringArray& names, std::vector<ShapePoints>& points, MStringArray& objects,
                             const std::string& uvSet = std::string());

/// The centre of the bounding box of all the points (world space).
MPoint PointsCentre(const std::vector<ShapePoints>& points);

/// Gives points of shapes new positions, undoably.
class PointEdits
{
public:
    /// Moves the points to `positions` (world space, one per index; UV space for UVs). A curve with history keeps
    /// the offsets in its control points. Fails with kInvalidParameter for UVs of a set the mesh lacks.
    MStatus move(const ShapePoints& points, const std::vector<MPoint>& positions);
    bool empty() const { return edits_.empty(); }
    /// Puts the points back (nothing when they are back already).
    MStatus undo();
    MStatus redo();

private:
    struct Edit
    {
        NodePtr shape;
        std::shared_ptr<MeshGeometry> meshBefore, meshAfter;
        std::shared_ptr<CurveGeometry> curveBefore, curveAfter;
        /// A shape with history: the node holding its offsets (a mesh's polyTweak node, a curve itself) and the
        /// offsets it held before and holds after (by point).
        NodePtr tweak;
        std::vector<std::pair<int, MPoint>> tweakBefore, tweakAfter;
    };
    MStatus tweakPoints(Edit& edit, const ShapePoints& points, const std::vector<MPoint>& local);
    MStatus moveEditPoints(const ShapePoints& points, const std::vector<MPoint>& positions);
    MStatus moveUVs(const ShapePoints& points, const std::vector<MPoint>& positions);
    NodePtr tweakNodeFor(Node& shape, const char* tweakType, const std::string& uvSet, MStatus& status);
    static void setGeometry(const Edit& edit, bool after);
    static void setTweaks(Node& tweak, const std::vector<std::pair<int, MPoint>>& offsets);

    std::vector<Edit> edits_;
    MDGModifier modifier_;
    bool applied_ = true;
};

} // namespace MayaHost
