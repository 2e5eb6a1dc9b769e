// Moving components (mesh vertices, faces and edges, curve CVs) as move, rotate and scale do: the points the
// named components stand for, in world space, and an undoable edit that gives them new positions. Shapes without
// history get new geometry of their own; meshes with history get the offsets in a polyTweak node before their
// input (one node, reused by later moves), curves with history in their control points.
#pragma once

#include <memory>
#include <vector>

#include <maya/MDGModifier.h>
#include <maya/MMatrix.h>
#include <maya/MPoint.h>
#include <maya/MStringArray.h>

#include "Platform/Maya/src/graph/Node.h"

namespace MayaHost
{

class MeshGeometry;
class CurveGeometry;

/// The points of one shape that components name: their indices (ascending, each once), their positions in world
/// space and the matrix of the shape's world space.
struct ShapePoints
{
    NodePtr shape;
    MMatrix world;
    std::vector<int> indices;
    std::vector<MPoint> positions;
};

/// Splits objects named (or, when none are, the active selection) into the points of the components among them and
/// the names of the whole objects. Fails on a name that matches nothing and on components whose points cannot be
/// moved (UVs, curve edit points), naming them.
MStatus SplitComponentPoints(const MStringArray& names, std::vector<ShapePoints>& points, MStringArray& objects);

/// The centre of the bounding box of all the points (world space).
MPoint PointsCentre(const std::vector<ShapePoints>& points);

/// Gives points of shapes new positions, undoably.
class PointEdits
{
public:
    /// Moves the points to `positions` (world space, one per index). A curve with history keeps the offsets in its
    /// control points.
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
    NodePtr tweakNodeFor(Node& shape, MStatus& status);
    static void setGeometry(const Edit& edit, bool after);
    static void setTweaks(Node& tweak, const std::vector<std::pair<int, MPoint>>& offsets);

    std::vector<Edit> edits_;
    MDGModifier modifier_;
    bool applied_ = true;
};

} // namespace MayaHost
