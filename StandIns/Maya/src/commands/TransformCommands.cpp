// Commands that place transforms: move, rotate and scale (absolute or relative, in world, object or local space),
// xform (query and edit of translation, rotation, scale, shear, pivots, matrices and the bounding box) and
// makeIdentity (reset, or freeze into the geometry below). Values are in the UI units.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <maya/MAngle.h>
#include <maya/MDistance.h>
#include <maya/MDoubleArray.h>
#include <maya/MEulerRotation.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnMatrixData.h>
#include <maya/MGlobal.h>
#include <maya/MIntArray.h>
#include <maya/MPlugArray.h>
#include <maya/MPointArray.h>
#include <maya/MPxSurfaceShape.h>
#include <maya/MQuaternion.h>
#include <maya/MTransformationMatrix.h>

#include "StandIns/Maya/src/commands/BuiltinCommand.h"
#include "StandIns/Maya/src/commands/ComponentPoints.h"
#include "StandIns/Maya/src/graph/SelectionNames.h"
#include "StandIns/Maya/src/nodes/CurveNode.h"
#include "StandIns/Maya/src/nodes/DagMatrices.h"
#include "StandIns/Maya/src/nodes/MeshNode.h"
#include "StandIns/Maya/src/nodes/SurfaceNode.h"
#include "StandIns/Maya/src/nodes/TransformNode.h"

namespace MayaHost
{
namespace
{
constexpr double kDegrees = 180.0 / 3.14159265358979323846;

/// A vector carried by a matrix (its translation left out).
MVector Carry(const MVector& v, const MMatrix& m)
{
    return MVector(v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0], v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
                   v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]);
}

MPoint Place(const MPoint& p, const MMatrix& m)
{
    return MPoint(p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
                  p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
                  p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]);
}

/// The leading numbers of the object arguments (the values), and the rest (the objects).
void SplitValues(const MStringArray& words, std::vector<double>& values, MStringArray& objects)
{
    unsigned i = 0;
    for (; i < words.length(); ++i)
    {
        char* end = nullptr;
        double v = std::strtod(words[i].asChar(), &end);
        if (words[i].length() == 0 || *end != '\0')
            break;
        values.push_back(v);
    }
    for (; i < words.length(); ++i)
        objects.append(words[i]);
}

/// The transforms a command works on: the named objects (a shape stands for its transform) or the selection.
MStatus TransformTargets(const MStringArray& names, const char* command, std::vector<NodePtr>& targets)
{
    MSelectionList list;
    MStatus status = AddNames(names, list);
    if (!status)
        return status;
    if (names.length() == 0)
        MGlobal::getActiveSelectionList(list);
    for (const auto& item : list.hostItems())
    {
        NodePtr node = item.node;
        if (node && node->type->isShape && !node->parents.empty() && node->parents.front() != node->scene->world())
            node = node->parents.front()->self();
        if (!node || !node->type->isA("transform"))
            return MStatus(MS::kInvalidParameter, std::string(command) + ": " + (node ? node->name : std::string("?")) +
                                                      " is not a transform");
        if (std::find(targets.begin(), targets.end(), node) == targets.end())
            targets.push_back(node);
    }
    if (targets.empty())
        return MStatus(MS::kInvalidParameter, std::string(command) + ": no objects were given or selected");
    return MS::kSuccess;
}

/// A command that changes transform channels: undo and redo put back the channels before and after.
class ChannelCommand : public ParsedCommand<>
{
public:
    bool isUndoable() const override { return !edits_.empty() || !points_.empty(); }
    MStatus undoIt() override
    {
        for (auto it = edits_.rbegin(); it != edits_.rend(); ++it)
            WriteTransformChannels(*it->node, it->before);
        return points_.undo();
    }
    MStatus redoIt() override
    {
        MStatus status = points_.redo();
        for (std::size_t i = 0; status && i < edits_.size(); ++i)
            status = WriteTransformChannels(*edits_[i].node, edits_[i].after);
        return status;
    }

protected:
    /// The points of components the command moved.
    PointEdits points_;

    /// Gives the node new channels (undoably); a failure puts back what this command changed.
    MStatus apply(Node& node, const TransformChannels& after)
    {
        edits_.push_back({node.self(), ReadTransformChannels(node), after});
        MStatus status = WriteTransformChannels(node, after);
        if (!status)
            undoIt();
        return status;
    }
    /// New channels that put the node at a world matrix.
    static TransformChannels ForWorldMatrix(Node& node, const MMatrix& world)
    {
        return ChannelsForMatrix(ReadTransformChannels(node), world * ParentWorldMatrix(node).inverse());
    }

private:
    struct Edit
    {
        NodePtr node;
        TransformChannels before, after;
    };
    std::vector<Edit> edits_;
};

/// The components of one plug-in surface shape a transform command moves: the shape moves them itself
/// (transformUsing), saving its points for undo.
struct ShapeTransform
{
    NodePtr node;
    MPxSurfaceShape* shape = nullptr;
    MMatrix world;
    MObjectArray components;
    MMatrix change;
    MPointArray cache;
};

/// Splits the objects named (or the active selection) into the components of plug-in surface shapes, grouped by
/// shape, and the names of everything else.
MStatus SplitShapeTransforms(const MStringArray& names, std::vector<ShapeTransform>& shapes, MStringArray& rest)
{
    MSelectionList list;
    if (names.length() == 0)
        MGlobal::getActiveSelectionList(list);
    else
    {
        MStatus status = AddNames(names, list);
        if (!status)
            return status;
    }
    Scene& scene = Session::Get().scene();
    for (const auto& item : list.hostItems())
    {
        auto* shape = item.node && item.component
                          ? dynamic_cast<MPxSurfaceShape*>(MFnDependencyNode(MObject(item.node)).userNode())
                          : nullptr;
        if (shape == nullptr)
        {
            rest.append(MString(SelectionItemName(scene, item).c_str()));
            continue;
        }
        auto it =
            std::find_if(shapes.begin(), shapes.end(), [&](const ShapeTransform& t) { return t.node == item.node; });
        if (it == shapes.end())
        {
            std::vector<Node*> path;
            for (const auto& n : item.path)
                path.push_back(n.get());
            ShapeTransform t;
            t.node = item.node;
            t.shape = shape;
            t.world = path.empty() ? WorldMatrix(*item.node) : InclusiveMatrix(path);
            shapes.push_back(t);
            it = shapes.end() - 1;
        }
        it->components.append(MObject(item.component));
    }
    return MS::kSuccess;
}

/// Flags move, rotate and scale share.
void AddSpaceFlags(MSyntax& s)
{
    s.addFlag("r", "relative");
    s.addFlag("a", "absolute");
    s.addFlag("ws", "worldSpace");
    s.addFlag("os", "objectSpace");
    s.addFlag("ls", "localSpace");
    s.addFlag("x", "x");
    s.addFlag("y", "y");
    s.addFlag("z", "z");
    s.setObjectType(MSyntax::kStringObjects);
}

/// The three values of move, rotate and scale: given in full, or one per axis flag (the others taken from
/// `current`).
MStatus AxisValues(const MArgDatabase& db, const std::vector<double>& given, const double current[3], double out[3],
                   const char* command)
{
    bool axes[3] = {db.isFlagSet("x"), db.isFlagSet("y"), db.isFlagSet("z")};
    bool anyAxis = axes[0] || axes[1] || axes[2];
    std::copy(current, current + 3, out);
    if (given.size() == 3 && !anyAxis)
    {
        std::copy(given.begin(), given.end(), out);
        return MS::kSuccess;
    }
    unsigned next = 0;
    for (int i = 0; i < 3; ++i)
        if (axes[i])
        {
            if (next >= given.size())
                break;
            out[i] = given[given.size() == 3 ? i : next++];
        }
    if (!anyAxis || (given.size() != 3 && next != given.size()))
        return MStatus(MS::kInvalidParameter, std::string(command) + ": three values, or one per -x/-y/-z, are needed");
    return MS::kSuccess;
}

/// Points (world space) turned or scaled about a pivot by a matrix given along the axes.
void AboutPivot(const std::vector<MPoint>& points, const MPoint& pivot, const MMatrix& change, const MMatrix& axes,
                std::vector<MPoint>& positions)
{
    MMatrix world = axes.inverse() * change * axes;
    positions.clear();
    for (const auto& p : points)
        positions.push_back(pivot + Carry(p - pivot, world));
}

/// move, rotate and scale: leading values (three, or one per -x/-y/-z), then the objects (or the selection); each
/// transform's channels change as the command says, and so do the points of components (vertices, faces, edges,
/// CVs).
class AxisCommand : public ChannelCommand
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        AddSpaceFlags(s);
        return s;
    }
    /// rotate and scale take a pivot for components (world space; the centre of their bounding box by default).
    static MSyntax PivotSyntax()
    {
        MSyntax s = Syntax();
        s.addFlag("p", "pivot", MSyntax::kDouble, MSyntax::kDouble, MSyntax::kDouble);
        return s;
    }
    MStatus run(const MArgDatabase& db) override
    {
        std::vector<double> values;
        MStringArray named, objects, rest;
        SplitValues(ObjectNames(db), values, named);
        std::vector<ShapePoints> points;
        MStatus status = SplitShapeTransforms(named, shapes_, rest);
        // Only components of plug-in shapes: nothing else moves.
        const bool shapesOnly = !shapes_.empty() && rest.length() == 0;
        if (status && !shapesOnly)
            status = SplitComponentPoints(shapes_.empty() ? named : rest, points, objects);
        if (!status)
            return MStatus(status.statusCode(), std::string(name()) + ": " + status.errorString().asChar());
        if (!shapes_.empty())
            status = transformShapes(db, values);
        if (status && !points.empty())
            status = changePoints(db, values, points);
        if (status && !shapesOnly && (points.empty() || objects.length() > 0))
            status = changeTransforms(db, values, objects);
        if (!status)
            undoIt();
        return status;
    }

    bool isUndoable() const override { return !shapes_.empty() || ChannelCommand::isUndoable(); }
    /// The shapes put back their saved points, then the channels and other points.
    MStatus undoIt() override
    {
        for (auto it = shapes_.rbegin(); it != shapes_.rend(); ++it)
            it->shape->transformUsing(it->change, it->components, MPxSurfaceShape::kRestorePoints, &it->cache);
        return ChannelCommand::undoIt();
    }
    MStatus redoIt() override
    {
        MStatus status = ChannelCommand::redoIt();
        for (auto& t : shapes_)
        {
            t.cache.clear();
            t.shape->transformUsing(t.change, t.components, MPxSurfaceShape::kSavePoints, &t.cache);
        }
        return status;
    }

protected:
    virtual const char* name() const = 0;
    virtual MStatus change(const MArgDatabase& db, Node& node, const std::vector<double>& values,
                           TransformChannels& c) = 0;
    /// The new world positions of one shape's points.
    virtual MStatus movePoints(const MArgDatabase& db, const std::vector<double>& values, const MPoint& pivot,
                               const ShapePoints& points, std::vector<MPoint>& positions) = 0;

    /// The rotation part of a shape's world matrix: the axes -os/-ls turn and scale about.
    static MMatrix Axes(const MArgDatabase& db, const ShapePoints& points)
    {
        return db.isFlagSet("os") || db.isFlagSet("ls") ? MTransformationMatrix(points.world).asRotateMatrix()
                                                        : MMatrix();
    }

private:
    /// Each shape moves its components by the change in its own space: the command's change of the world found
    /// from where it takes four points around the pivot (the centre of the shape's box unless -p gives one).
    MStatus transformShapes(const MArgDatabase& db, const std::vector<double>& values)
    {
        for (auto& t : shapes_)
        {
            const MBoundingBox box = t.shape->boundingBox();
            MPoint pivot = Place(box.center(), t.world);
            if (db.isFlagSet("p"))
            {
                MArgList given = FlagUses(db, "p").front();
                pivot = MPoint(MDistance::uiToInternal(given.asDouble(0)), MDistance::uiToInternal(given.asDouble(1)),
                               MDistance::uiToInternal(given.asDouble(2)));
            }
            ShapePoints probe;
            probe.world = t.world;
            probe.positions = {pivot, pivot + MVector(1, 0, 0), pivot + MVector(0, 1, 0), pivot + MVector(0, 0, 1)};
            std::vector<MPoint> moved;
            MStatus status = movePoints(db, values, pivot, probe, moved);
            if (!status)
                return MStatus(status.statusCode(), std::string(name()) + ": " + status.errorString().asChar());
            MMatrix world;
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    world[r][c] = moved[std::size_t(r + 1)][c] - moved[0][c];
            // Absolute placement sends every point to one place: a translation.
            if (std::fabs(world.det3x3()) < 1e-12)
                world = MMatrix();
            const MPoint origin = Place(pivot, world);
            for (int c = 0; c < 3; ++c)
                world[3][c] = moved[0][c] - (origin[c] - world[3][c]);
            t.change = t.world * world * t.world.inverse();
            t.shape->transformUsing(t.change, t.components, MPxSurfaceShape::kSavePoints, &t.cache);
        }
        return MS::kSuccess;
    }

    std::vector<ShapeTransform> shapes_;

    MStatus changeTransforms(const MArgDatabase& db, const std::vector<double>& values, const MStringArray& objects)
    {
        if (db.isFlagSet("p"))
            return MStatus(MS::kInvalidParameter, std::string(name()) + ": -pivot applies to components only");
        std::vector<NodePtr> targets;
        MStatus status = TransformTargets(objects, name(), targets);
        for (std::size_t i = 0; status && i < targets.size(); ++i)
        {
            TransformChannels c = ReadTransformChannels(*targets[i]);
            status = change(db, *targets[i], values, c);
            if (status)
                status = apply(*targets[i], c);
        }
        return status;
    }
    MStatus changePoints(const MArgDatabase& db, const std::vector<double>& values,
                         const std::vector<ShapePoints>& points)
    {
        MPoint pivot = PointsCentre(points);
        if (db.isFlagSet("p"))
        {
            MArgList given = FlagUses(db, "p").front();
            pivot = MPoint(MDistance::uiToInternal(given.asDouble(0)), MDistance::uiToInternal(given.asDouble(1)),
                           MDistance::uiToInternal(given.asDouble(2)));
        }
        for (const auto& shape : points)
        {
            std::vector<MPoint> positions;
            MStatus status = movePoints(db, values, pivot, shape, positions);
            if (status)
                status = points_.move(shape, positions);
            if (!status)
                return MStatus(status.statusCode(), std::string(name()) + ": " + status.errorString().asChar());
        }
        return MS::kSuccess;
    }
};

class MoveCommand : public AxisCommand
{
    const char* name() const override { return "move"; }
    MStatus change(const MArgDatabase& db, Node& node, const std::vector<double>& values, TransformChannels& c) override
    {
        bool relative = db.isFlagSet("r");
        bool local = db.isFlagSet("ls");
        MMatrix world = WorldMatrix(node);
        // Absolute values place the pivot in the world (or the translation itself with -ls); relative ones move by
        // a vector in world space, in the object's space (-os) or in its parent's (-ls).
        MPoint pivot = Place(MPoint(c.rotatePivot[0], c.rotatePivot[1], c.rotatePivot[2]), world);
        double current[3] = {pivot.x, pivot.y, pivot.z};
        if (local)
            std::copy(c.translate, c.translate + 3, current);
        double currentUI[3], v[3];
        for (int i = 0; i < 3; ++i)
            currentUI[i] = relative ? 0.0 : MDistance::internalToUI(current[i]);
        MStatus status = AxisValues(db, values, currentUI, v, "move");
        if (!status)
            return status;
        MVector delta(MDistance::uiToInternal(v[0]), MDistance::uiToInternal(v[1]), MDistance::uiToInternal(v[2]));
        if (!relative)
            delta -= MVector(current[0], current[1], current[2]);
        else if (db.isFlagSet("os"))
            delta = Carry(delta, world);
        MVector change = local ? delta : Carry(delta, ParentWorldMatrix(node).inverse());
        for (int i = 0; i < 3; ++i)
            c.translate[i] += change[i];
        return MS::kSuccess;
    }
    /// Relative moves carry the points by a vector; absolute ones set the coordinates given. Both are in world
    /// space, or in the shape's space with -os/-ls.
    MStatus movePoints(const MArgDatabase& db, const std::vector<double>& values, const MPoint&,
                       const ShapePoints& points, std::vector<MPoint>& positions) override
    {
        bool relative = db.isFlagSet("r");
        MMatrix space = db.isFlagSet("os") || db.isFlagSet("ls") ? points.world : MMatrix();
        MMatrix toSpace = space.inverse();
        for (const auto& p : points.positions)
        {
            MPoint q = Place(p, toSpace);
            double current[3] = {0, 0, 0}, v[3];
            if (!relative)
                for (int i = 0; i < 3; ++i)
                    current[i] = MDistance::internalToUI(q[i]);
            MStatus status = AxisValues(db, values, current, v, "move");
            if (!status)
                return status;
            for (int i = 0; i < 3; ++i)
                q[i] = (relative ? q[i] : 0.0) + MDistance::uiToInternal(v[i]);
            positions.push_back(Place(q, space));
        }
        return MS::kSuccess;
    }
};

class RotateCommand : public AxisCommand
{
    const char* name() const override { return "rotate"; }
    MStatus change(const MArgDatabase& db, Node&, const std::vector<double>& values, TransformChannels& c) override
    {
        bool relative = db.isFlagSet("r");
        const double zero[3] = {0, 0, 0};
        double current[3];
        for (int i = 0; i < 3; ++i)
            current[i] = MAngle::internalToUI(c.rotate[i]);
        double v[3];
        MStatus status = AxisValues(db, values, relative ? zero : current, v, "rotate");
        if (!status)
            return status;
        auto order = static_cast<MEulerRotation::RotationOrder>(c.rotateOrder);
        MEulerRotation given(MAngle::uiToInternal(v[0]), MAngle::uiToInternal(v[1]), MAngle::uiToInternal(v[2]), order);
        if (!relative)
        {
            c.rotate[0] = given.x;
            c.rotate[1] = given.y;
            c.rotate[2] = given.z;
            return MS::kSuccess;
        }
        // A relative rotation turns the object about its own axes (-os) or about its parent's.
        MQuaternion now = MEulerRotation(c.rotate[0], c.rotate[1], c.rotate[2], order).asQuaternion();
        MQuaternion turn = given.asQuaternion();
        SetRotationFrom(c, db.isFlagSet("os") ? turn * now : now * turn);
        return MS::kSuccess;
    }
    /// Points turn by the angles about the pivot (the world axes, or the shape's with -os/-ls).
    MStatus movePoints(const MArgDatabase& db, const std::vector<double>& values, const MPoint& pivot,
                       const ShapePoints& points, std::vector<MPoint>& positions) override
    {
        const double zero[3] = {0, 0, 0};
        double v[3];
        MStatus status = AxisValues(db, values, zero, v, "rotate");
        if (!status)
            return status;
        MEulerRotation turn(MAngle::uiToInternal(v[0]), MAngle::uiToInternal(v[1]), MAngle::uiToInternal(v[2]));
        AboutPivot(points.positions, pivot, turn.asMatrix(), Axes(db, points), positions);
        return MS::kSuccess;
    }
};

class ScaleCommand : public AxisCommand
{
    const char* name() const override { return "scale"; }
    MStatus change(const MArgDatabase& db, Node&, const std::vector<double>& values, TransformChannels& c) override
    {
        bool relative = db.isFlagSet("r");
        const double one[3] = {1, 1, 1};
        double v[3];
        MStatus status = AxisValues(db, values, relative ? one : c.scale, v, "scale");
        if (!status)
            return status;
        for (int i = 0; i < 3; ++i)
            c.scale[i] = relative ? c.scale[i] * v[i] : v[i];
        return MS::kSuccess;
    }
    /// Points scale by the factors about the pivot (along the world axes, or the shape's with -os/-ls).
    MStatus movePoints(const MArgDatabase& db, const std::vector<double>& values, const MPoint& pivot,
                       const ShapePoints& points, std::vector<MPoint>& positions) override
    {
        const double one[3] = {1, 1, 1};
        double v[3];
        MStatus status = AxisValues(db, values, one, v, "scale");
        if (!status)
            return status;
        MMatrix factors;
        for (int i = 0; i < 3; ++i)
            factors[i][i] = v[i];
        AboutPivot(points.positions, pivot, factors, Axes(db, points), positions);
        return MS::kSuccess;
    }
};

/// The bounding box of the geometry below a node, in world space: min x y z, max x y z.
bool WorldBoundingBox(Node& node, double box[6])
{
    bool any = false;
    auto add = [&](const MPoint& p)
    {
        const double c[3] = {p.x, p.y, p.z};
        for (int i = 0; i < 3; ++i)
        {
            box[i] = any ? std::min(box[i], c[i]) : c[i];
            box[i + 3] = any ? std::max(box[i + 3], c[i]) : c[i];
        }
        any = true;
    };
    std::vector<Node*> stack{&node};
    while (!stack.empty())
    {
        Node* n = stack.back();
        stack.pop_back();
        stack.insert(stack.end(), n->children.begin(), n->children.end());
        MMatrix world = WorldMatrix(*n);
        if (n->apiType() == MFn::kMesh)
        {
            if (auto mesh = MeshGeometryForRead(MObject(n->self())))
                for (const auto& p : mesh->points())
                    add(Place(MPoint(p.x, p.y, p.z), world));
        }
        else if (n->apiType() == MFn::kNurbsCurve)
        {
            if (auto curve = CurveGeometryForRead(MObject(n->self())))
                for (const auto& p : curve->cvs)
                    add(Place(p, world));
        }
        else if (n->apiType() == MFn::kNurbsSurface)
        {
            if (auto surface = SurfaceGeometryForRead(MObject(n->self())))
                for (const auto& p : surface->cvs)
                    add(Place(p, world));
        }
    }
    return any;
}

class XformCommand : public ChannelCommand
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        s.enableQuery(true);
        s.addFlag("ws", "worldSpace");
        s.addFlag("os", "objectSpace");
        s.addFlag("r", "relative");
        s.addFlag("a", "absolute");
        s.addFlag("t", "translation", MSyntax::kDistance, MSyntax::kDistance, MSyntax::kDistance);
        s.addFlag("ro", "rotation", MSyntax::kAngle, MSyntax::kAngle, MSyntax::kAngle);
        s.addFlag("s", "scale", MSyntax::kDouble, MSyntax::kDouble, MSyntax::kDouble);
        s.addFlag("sh", "shear", MSyntax::kDouble, MSyntax::kDouble, MSyntax::kDouble);
        s.addFlag("rp", "rotatePivot", MSyntax::kDistance, MSyntax::kDistance, MSyntax::kDistance);
        s.addFlag("sp", "scalePivot", MSyntax::kDistance, MSyntax::kDistance, MSyntax::kDistance);
        s.addFlag("piv", "pivots", MSyntax::kDistance, MSyntax::kDistance, MSyntax::kDistance);
        s.addFlag("roo", "rotateOrder", MSyntax::kString);
        s.addFlag("p", "preserve", MSyntax::kBoolean);
        s.addFlag("ra", "rotateAxis", MSyntax::kAngle, MSyntax::kAngle, MSyntax::kAngle);
        s.addFlag("ztp", "zeroTransformPivots");
        s.addFlag("bbi", "boundingBoxInvisible");
        s.addFlag("m", "matrix", MSyntax::kDouble, MSyntax::kDouble, MSyntax::kDouble, MSyntax::kDouble,
                  MSyntax::kDouble, MSyntax::kDouble);
        s.addFlag("bb", "boundingBox");
        s.addFlag("cp", "centerPivots");
        s.setObjectType(MSyntax::kStringObjects);
        return s;
    }

    MStatus run(const MArgDatabase& db) override
    {
        if (db.isQuery() && db.isFlagSet("t"))
        {
            std::vector<ShapePoints> points;
            MStringArray objects;
            MStatus status = SplitComponentPoints(ObjectNames(db), points, objects);
            if (status && !points.empty())
                return queryPoints(db, points);
        }
        MStringArray objects = ObjectNames(db);
        if (!db.isQuery())
        {
            // Components among the objects move their points; the whole objects change as transforms.
            std::vector<ShapePoints> points;
            MStringArray wholeObjects;
            MStatus status = SplitComponentPoints(objects, points, wholeObjects);
            if (!status)
                return MStatus(status.statusCode(), std::string("xform: ") + status.errorString().asChar());
            if (!points.empty())
            {
                status = editPoints(db, points);
                if (status && wholeObjects.length() > 0)
                    status = editObjects(db, wholeObjects);
                if (!status)
                    undoIt();
                return status;
            }
        }
        std::vector<NodePtr> targets;
        MStatus status = TransformTargets(objects, "xform", targets);
        if (!status)
            return status;
        if (db.isQuery())
            return query(db, *targets.front());
        return editObjects(db, objects);
    }

private:
    MStatus editObjects(const MArgDatabase& db, const MStringArray& objects)
    {
        std::vector<NodePtr> targets;
        MStatus status = TransformTargets(objects, "xform", targets);
        for (std::size_t i = 0; status && i < targets.size(); ++i)
            status = edit(db, *targets[i]);
        return status;
    }

    /// Points of components scale (-s), turn (-ro) and move (-t), in that order: scaling and turning are about the
    /// centre of all the points and relative whatever -a says (as with the scale and rotate commands); moving is
    /// absolute or -r. All along the axes of each shape's space, or of the world with -ws.
    MStatus editPoints(const MArgDatabase& db, const std::vector<ShapePoints>& points)
    {
        for (const char* flag : {"sh", "rp", "sp", "piv", "roo", "m", "cp", "ra", "ztp"})
            if (db.isFlagSet(flag))
                return MStatus(MS::kInvalidParameter, std::string("xform: -") + flag + " does not apply to components");
        const bool world = db.isFlagSet("ws");
        const MPoint centre = PointsCentre(points);
        for (const auto& shape : points)
        {
            const MMatrix space = world ? MMatrix() : shape.world;
            const MMatrix axes = world ? MMatrix() : MTransformationMatrix(shape.world).asRotateMatrix();
            std::vector<MPoint> positions = shape.positions, moved;
            if (db.isFlagSet("s"))
            {
                MVector s = Triple(db, "s", &Same);
                MMatrix factors;
                for (int i = 0; i < 3; ++i)
                    factors[i][i] = s[i];
                AboutPivot(positions, centre, factors, axes, moved);
                positions.swap(moved);
            }
            if (db.isFlagSet("ro"))
            {
                MVector r = Triple(db, "ro", &MAngle::uiToInternal);
                AboutPivot(positions, centre, MEulerRotation(r.x, r.y, r.z).asMatrix(), axes, moved);
                positions.swap(moved);
            }
            if (db.isFlagSet("t"))
            {
                const MVector t = Triple(db, "t", &MDistance::uiToInternal);
                const MMatrix toSpace = space.inverse();
                for (auto& p : positions)
                {
                    MPoint q = Place(p, toSpace);
                    q = db.isFlagSet("r") ? q + t : MPoint(t.x, t.y, t.z);
                    p = Place(q, space);
                }
            }
            MStatus status = points_.move(shape, positions);
            if (!status)
                return MStatus(status.statusCode(), std::string("xform: ") + status.errorString().asChar());
        }
        return MS::kSuccess;
    }

    /// The positions of the points of components, one after the other: in world space with -ws, else in their
    /// shape's space.
    MStatus queryPoints(const MArgDatabase& db, const std::vector<ShapePoints>& points)
    {
        std::vector<double> out;
        for (const auto& shape : points)
        {
            MMatrix toLocal = db.isFlagSet("ws") ? MMatrix() : shape.world.inverse();
            for (const auto& p : shape.positions)
            {
                MPoint q = Place(p, toLocal);
                for (int i = 0; i < 3; ++i)
                    out.push_back(MDistance::internalToUI(q[i]));
            }
        }
        setResult(MDoubleArray(out.data(), static_cast<unsigned>(out.size())));
        return MS::kSuccess;
    }

    MStatus query(const MArgDatabase& db, Node& node)
    {
        TransformChannels c = ReadTransformChannels(node);
        bool world = db.isFlagSet("ws");
        MMatrix worldMatrix = WorldMatrix(node);
        std::vector<double> out;
        auto distances = [&](const double v[3])
        {
            for (int i = 0; i < 3; ++i)
                out.push_back(MDistance::internalToUI(v[i]));
        };
        if (db.isFlagSet("t"))
        {
            double t[3] = {worldMatrix[3][0], worldMatrix[3][1], worldMatrix[3][2]};
            distances(world ? t : c.translate);
        }
        else if (db.isFlagSet("ro"))
        {
            double r[3] = {c.rotate[0], c.rotate[1], c.rotate[2]};
            if (world)
            {
                TransformChannels near = c;
                SetRotationFrom(near, MTransformationMatrix(worldMatrix).rotation());
                std::copy(near.rotate, near.rotate + 3, r);
            }
            for (double v : r)
                out.push_back(MAngle::internalToUI(v));
        }
        else if (db.isFlagSet("s"))
        {
            double s[3] = {c.scale[0], c.scale[1], c.scale[2]};
            if (world)
                MTransformationMatrix(worldMatrix).getScale(s, MSpace::kTransform);
            out.assign(s, s + 3);
        }
        else if (db.isFlagSet("sh"))
            out.assign(c.shear, c.shear + 3);
        else if (db.isFlagSet("ra"))
            for (double v : c.rotateAxis)
                out.push_back(MAngle::internalToUI(v));
        else if (db.isFlagSet("rp") || db.isFlagSet("sp") || db.isFlagSet("piv"))
        {
            const double* p = db.isFlagSet("sp") ? c.scalePivot : c.rotatePivot;
            MPoint point(p[0], p[1], p[2]);
            if (world)
                point = Place(point, worldMatrix);
            double v[3] = {point.x, point.y, point.z};
            distances(v);
            if (db.isFlagSet("piv"))
                distances(v);
        }
        else if (db.isFlagSet("m"))
        {
            MMatrix m = world ? worldMatrix : ChannelMatrix(c);
            for (int i = 0; i < 16; ++i)
                out.push_back(i / 4 == 3 && i % 4 < 3 ? MDistance::internalToUI(m[i / 4][i % 4]) : m[i / 4][i % 4]);
        }
        else if (db.isFlagSet("bb") || db.isFlagSet("bbi"))
        {
            double box[6] = {0, 0, 0, 0, 0, 0};
            WorldBoundingBox(node, box);
            distances(box);
            distances(box + 3);
        }
        else if (db.isFlagSet("roo"))
        {
            const char* orders[6] = {"xyz", "yzx", "zxy", "xzy", "yxz", "zyx"};
            setResult(MString(orders[c.rotateOrder]));
            return MS::kSuccess;
        }
        else
            return MStatus(MS::kInvalidParameter, "xform: the flag to query is missing");
        setResult(MDoubleArray(out.data(), static_cast<unsigned>(out.size())));
        return MS::kSuccess;
    }

    /// Three values of a flag in internal units.
    static MVector Triple(const MArgDatabase& db, const char* flag, double (*toInternal)(double))
    {
        MArgList args;
        db.getFlagArgumentList(flag, 0, args);
        return MVector(toInternal(args.asDouble(0)), toInternal(args.asDouble(1)), toInternal(args.asDouble(2)));
    }
    static double Same(double v) { return v; }

    MStatus edit(const MArgDatabase& db, Node& node)
    {
        bool world = db.isFlagSet("ws");
        bool relative = db.isFlagSet("r");
        TransformChannels c = ReadTransformChannels(node);
        if (db.isFlagSet("roo"))
        {
            const std::string orders[6] = {"xyz", "yzx", "zxy", "xzy", "yxz", "zyx"};
            auto it = std::find(std::begin(orders), std::end(orders), FlagString(db, "roo"));
            if (it == std::end(orders))
                return MStatus(MS::kInvalidParameter, "xform: unknown rotate order " + FlagString(db, "roo"));
            // -preserve keeps the orientation: the angles change to give it in the new order.
            const MQuaternion orientation = MEulerRotation(c.rotate[0], c.rotate[1], c.rotate[2],
                                                           static_cast<MEulerRotation::RotationOrder>(c.rotateOrder))
                                                .asQuaternion();
            c.rotateOrder = static_cast<int>(it - std::begin(orders));
            if (FlagBool(db, "p"))
                SetRotationFrom(c, orientation);
        }
        if (db.isFlagSet("ra"))
        {
            // -preserve keeps the orientation: the rotation makes up for the new axis.
            const MMatrix before = ChannelMatrix(c);
            MVector r = Triple(db, "ra", &MAngle::uiToInternal);
            for (int i = 0; i < 3; ++i)
                c.rotateAxis[i] = relative ? c.rotateAxis[i] + r[i] : r[i];
            if (FlagBool(db, "p"))
                c = ChannelsForMatrix(c, before);
        }
        if (db.isFlagSet("ztp"))
        {
            // The pivots go to the origin of the object's space; the translation keeps the object where it is.
            const MMatrix before = ChannelMatrix(c);
            std::fill(std::begin(c.rotatePivot), std::end(c.rotatePivot), 0.0);
            std::fill(std::begin(c.scalePivot), std::end(c.scalePivot), 0.0);
            c = ChannelsForMatrix(c, before);
        }
        if (db.isFlagSet("m"))
        {
            MArgList args;
            db.getFlagArgumentList("m", 0, args);
            if (args.length() != 16)
                return MStatus(MS::kInvalidParameter, "xform: -matrix takes 16 values");
            MMatrix m;
            for (unsigned i = 0; i < 16; ++i)
                m[i / 4][i % 4] =
                    i / 4 == 3 && i % 4 < 3 ? MDistance::uiToInternal(args.asDouble(i)) : args.asDouble(i);
            c = world ? ChannelsForMatrix(c, m * ParentWorldMatrix(node).inverse()) : ChannelsForMatrix(c, m);
        }
        if (db.isFlagSet("s"))
        {
            MVector s = Triple(db, "s", &Same);
            for (int i = 0; i < 3; ++i)
                c.scale[i] = relative ? c.scale[i] * s[i] : s[i];
        }
        if (db.isFlagSet("sh"))
        {
            MVector s = Triple(db, "sh", &Same);
            for (int i = 0; i < 3; ++i)
                c.shear[i] = relative ? c.shear[i] + s[i] : s[i];
        }
        if (db.isFlagSet("ro"))
        {
            MVector r = Triple(db, "ro", &MAngle::uiToInternal);
            for (int i = 0; i < 3; ++i)
                c.rotate[i] = relative ? c.rotate[i] + r[i] : r[i];
            if (world && !relative)
            {
                // A world rotation: the local one that gives it under the parent's.
                MTransformationMatrix wanted(ChannelMatrix(c) * ParentWorldMatrix(node));
                MTransformationMatrix rotated = wanted;
                rotated.setRotation(
                    MEulerRotation(r.x, r.y, r.z, static_cast<MEulerRotation::RotationOrder>(c.rotateOrder)));
                c = ChannelsForMatrix(c, rotated.asMatrix() * ParentWorldMatrix(node).inverse());
            }
        }
        for (const char* pivot : {"rp", "sp", "piv"})
            if (db.isFlagSet(pivot))
            {
                MVector p = Triple(db, pivot, &MDistance::uiToInternal);
                MPoint local =
                    world ? Place(MPoint(p.x, p.y, p.z), WorldMatrix(node).inverse()) : MPoint(p.x, p.y, p.z);
                double v[3] = {local.x, local.y, local.z};
                if (std::string(pivot) != "sp")
                    std::copy(v, v + 3, c.rotatePivot);
                if (std::string(pivot) != "rp")
                    std::copy(v, v + 3, c.scalePivot);
            }
        if (db.isFlagSet("cp"))
        {
            double box[6];
            if (WorldBoundingBox(node, box))
            {
                MPoint centre((box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2);
                MPoint local = Place(centre, WorldMatrix(node).inverse());
                double v[3] = {local.x, local.y, local.z};
                std::copy(v, v + 3, c.rotatePivot);
                std::copy(v, v + 3, c.scalePivot);
            }
        }
        if (db.isFlagSet("t"))
        {
            MVector t = Triple(db, "t", &MDistance::uiToInternal);
            if (world)
            {
                // The world translation: relative ones move by a world vector, absolute ones place the matrix.
                MMatrix current = ChannelMatrix(c) * ParentWorldMatrix(node);
                MVector target = relative ? MVector(current[3][0], current[3][1], current[3][2]) + t : t;
                MVector moveBy = target - MVector(current[3][0], current[3][1], current[3][2]);
                MVector local = Carry(moveBy, ParentWorldMatrix(node).inverse());
                for (int i = 0; i < 3; ++i)
                    c.translate[i] += local[i];
            }
            else
                for (int i = 0; i < 3; ++i)
                    c.translate[i] = relative ? c.translate[i] + t[i] : t[i];
        }
        return apply(node, c);
    }
};

class MakeIdentityCommand : public ParsedCommand<BuiltinCommand>
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        s.addFlag("a", "apply", MSyntax::kBoolean);
        s.addFlag("t", "translate", MSyntax::kBoolean);
        s.addFlag("r", "rotate", MSyntax::kBoolean);
        s.addFlag("s", "scale", MSyntax::kBoolean);
        s.addFlag("n", "normal", MSyntax::kLong);
        s.addFlag("pn", "preserveNormals", MSyntax::kBoolean);
        s.setObjectType(MSyntax::kStringObjects);
        return s;
    }
    bool isUndoable() const override { return !edits_.empty(); }

    MStatus run(const MArgDatabase& db) override
    {
        std::vector<NodePtr> targets;
        MStatus status = TransformTargets(ObjectNames(db), "makeIdentity", targets);
        if (!status)
            return status;
        // Without any of -t/-r/-s all three are reset.
        bool all = !db.isFlagSet("t") && !db.isFlagSet("r") && !db.isFlagSet("s");
        parts_ = {all || FlagBool(db, "t"), all || FlagBool(db, "r"), all || FlagBool(db, "s")};
        apply_ = FlagBool(db, "a");
        for (const auto& node : targets)
            record(*node);
        if (apply_)
            for (auto& e : edits_)
            {
                status = freeze(e);
                if (!status)
                    return status;
            }
        return writeAfter();
    }
    MStatus redoIt() override
    {
        MStatus status = modifier_.doIt();
        if (!status)
            return status;
        for (const auto& e : edits_)
            for (const auto& g : e.geometry)
                setGeometry(g, true);
        return writeAfter();
    }
    MStatus undoIt() override
    {
        for (auto it = edits_.rbegin(); it != edits_.rend(); ++it)
        {
            WriteTransformChannels(*it->node, it->before);
            for (const auto& g : it->geometry)
                setGeometry(g, false);
        }
        return modifier_.undoIt();
    }

private:
    struct Parts
    {
        bool translate = true, rotate = true, scale = true;
    };
    /// A shape's own geometry before and after the freeze (shapes with history get a transformGeometry node
    /// instead).
    struct ShapeGeometry
    {
        NodePtr shape;
        std::shared_ptr<MeshGeometry> mesh, frozenMesh;
        std::shared_ptr<CurveGeometry> curve, frozenCurve;
        std::shared_ptr<SurfaceGeometry> surface, frozenSurface;
    };
    struct Edit
    {
        NodePtr node;
        TransformChannels before, after;
        std::vector<NodePtr> shapes;
        std::vector<ShapeGeometry> geometry;
        /// 1 + the index of the parent's edit (0: none).
        std::size_t parent = 0;
        /// What the freeze moved into the geometry and children.
        MMatrix baked;
    };

    /// Records a transform and, with -apply, every transform below it (parents first).
    void record(Node& node)
    {
        Edit e{node.self(), ReadTransformChannels(node), ReadTransformChannels(node), {}, {}, 0, MMatrix()};
        if (parts_.translate)
            std::fill(e.after.translate, e.after.translate + 3, 0.0);
        if (parts_.rotate)
            std::fill(e.after.rotate, e.after.rotate + 3, 0.0);
        if (parts_.scale)
        {
            std::fill(e.after.scale, e.after.scale + 3, 1.0);
            std::fill(e.after.shear, e.after.shear + 3, 0.0);
        }
        for (Node* child : node.children)
            if (child->apiType() == MFn::kMesh || child->apiType() == MFn::kNurbsCurve ||
                child->apiType() == MFn::kNurbsSurface)
                e.shapes.push_back(child->self());
        std::size_t index = edits_.size();
        edits_.push_back(e);
        if (apply_)
            for (Node* child : node.children)
                if (child->type->isA("transform"))
                {
                    std::size_t childIndex = edits_.size();
                    record(*child);
                    edits_[childIndex].parent = index + 1;
                }
    }

    MStatus writeAfter()
    {
        for (const auto& e : edits_)
        {
            MStatus status = WriteTransformChannels(*e.node, e.after);
            if (!status)
                return status;
        }
        return MS::kSuccess;
    }

    /// What the freeze takes out of the transform (and what its parent's freeze pushed into it) goes into its
    /// shapes' geometry and on to the transforms below.
    MStatus freeze(Edit& e)
    {
        MMatrix inherited = e.parent ? edits_[e.parent - 1].baked : MMatrix();
        e.baked = ChannelMatrix(e.before) * inherited * ChannelMatrix(e.after).inverse();
        for (const auto& shape : e.shapes)
        {
            const char* input = shape->apiType() == MFn::kMesh ? "inMesh" : "create";
            MPlug in(shape, WholeAttributePath(shape->findAttribute(input)));
            if (in.isDestination())
            {
                MStatus status = insertTransformGeometry(in, e.baked);
                if (status)
                    status = turnOffsets(*shape, e.baked);
                if (!status)
                    return status;
                continue;
            }
            ShapeGeometry g{shape, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
            MObject object(shape);
            if (shape->apiType() == MFn::kMesh)
            {
                g.mesh = std::make_shared<MeshGeometry>(*MeshGeometryForRead(object));
                g.frozenMesh = std::make_shared<MeshGeometry>(*g.mesh);
                for (auto& p : g.frozenMesh->editPoints())
                {
                    MPoint q = Place(MPoint(p.x, p.y, p.z), e.baked);
                    p = MFloatPoint(float(q.x), float(q.y), float(q.z));
                }
            }
            else if (shape->apiType() == MFn::kNurbsCurve)
            {
                g.curve = std::make_shared<CurveGeometry>(*CurveGeometryForRead(object));
                g.frozenCurve = std::make_shared<CurveGeometry>(*g.curve);
                for (auto& p : g.frozenCurve->cvs)
                {
                    MPoint q = Place(p, e.baked);
                    p = MPoint(q.x, q.y, q.z, p.w);
                }
            }
            else
            {
                g.surface = std::make_shared<SurfaceGeometry>(*SurfaceGeometryForRead(object));
                g.frozenSurface = std::make_shared<SurfaceGeometry>(*g.surface);
                for (auto& p : g.frozenSurface->cvs)
                {
                    MPoint q = Place(p, e.baked);
                    p = MPoint(q.x, q.y, q.z, p.w);
                }
            }
            setGeometry(g, true);
            e.geometry.push_back(g);
        }
        return MS::kSuccess;
    }

    /// A shape with history gets its frozen part from a transformGeometry node put before its input.
    MStatus insertTransformGeometry(const MPlug& input, const MMatrix& matrix)
    {
        MStatus status;
        MPlugArray sources;
        input.connectedTo(sources, true, false);
        MObject node = modifier_.MDGModifier::createNode("transformGeometry", &status);
        if (!status)
            return status;
        status = modifier_.doIt();
        if (!status)
            return status;
        MFnDependencyNode fn(node);
        MObject value = MFnMatrixData().create(matrix);
        fn.findPlug("transform", true).setValue(value);
        modifier_.disconnect(sources[0], input);
        modifier_.connect(sources[0], fn.findPlug("inputGeometry", true));
        modifier_.connect(fn.findPlug("outputGeometry", true), input);
        return modifier_.doIt();
    }

    /// The offsets a shape with history puts on top of its input (a mesh's tweaks, a curve's control points) turn
    /// and scale with the geometry the transformGeometry node now gives it.
    MStatus turnOffsets(Node& shape, const MMatrix& matrix)
    {
        MObject object(shape.self());
        MPlug offsets(object,
                      MFnDependencyNode(object).attribute(shape.apiType() == MFn::kMesh ? "pnts" : "controlPoints"));
        MIntArray indices;
        offsets.getExistingArrayAttributeIndices(indices);
        for (unsigned i = 0; i < indices.length(); ++i)
        {
            MPlug element = offsets.elementByLogicalIndex(static_cast<unsigned>(indices[i]));
            MVector offset(element.child(0).asDouble(), element.child(1).asDouble(), element.child(2).asDouble());
            MVector turned = offset * matrix;
            for (unsigned axis = 0; axis < 3; ++axis)
                modifier_.newPlugValueDouble(element.child(axis), turned[axis]);
        }
        return indices.length() ? modifier_.doIt() : MStatus(MS::kSuccess);
    }

    /// Gives the shape its frozen geometry, or the geometry it had.
    static void setGeometry(const ShapeGeometry& g, bool frozen)
    {
        if (const auto& mesh = frozen ? g.frozenMesh : g.mesh)
            SetMeshNodeGeometry(*g.shape, std::make_shared<MeshGeometry>(*mesh));
        if (const auto& curve = frozen ? g.frozenCurve : g.curve)
            SetCurveNodeGeometry(*g.shape, std::make_shared<CurveGeometry>(*curve));
        if (const auto& surface = frozen ? g.frozenSurface : g.surface)
            SetSurfaceNodeGeometry(*g.shape, std::make_shared<SurfaceGeometry>(*surface));
    }

    Parts parts_;
    bool apply_ = false;
    std::vector<Edit> edits_;
};
} // namespace

void RegisterTransformCommands(Session& session)
{
    AddBuiltinCommand(session, "move", CreateCommand<MoveCommand>, AxisCommand::Syntax);
    AddBuiltinCommand(session, "rotate", CreateCommand<RotateCommand>, AxisCommand::PivotSyntax);
    AddBuiltinCommand(session, "scale", CreateCommand<ScaleCommand>, AxisCommand::PivotSyntax);
    AddBuiltinCommand(session, "xform", CreateCommand<XformCommand>, XformCommand::Syntax);
    AddBuiltinCommand(session, "makeIdentity", CreateCommand<MakeIdentityCommand>, MakeIdentityCommand::Syntax);
}

} // namespace MayaHost
