// Geometry creation commands: polySphere, polyPlane, polyCube, circle and sphere (a transform, a shape and the
// creator node feeding it; in query and edit mode the creator's settings), polyCreateFacet (a mesh of one polygon,
// holes allowed) and curve (a NURBS curve from CVs, knots and a degree, or through edit points).
#include <algorithm>
#include <cctype>
#include <climits>

#include <maya/MAngle.h>
#include <maya/MDistance.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MGlobal.h>
#include <maya/MHostValue.h>
#include <maya/MPointArray.h>

#include "StandIns/Maya/src/commands/BuiltinCommand.h"
#include "StandIns/Maya/src/commands/History.h"
#include "StandIns/Maya/src/graph/Node.h"
#include "StandIns/Maya/src/nodes/CurveNode.h"
#include "StandIns/Maya/src/nodes/MeshGeometry.h"
#include "StandIns/Maya/src/nodes/MeshNode.h"

namespace MayaHost
{
namespace
{
MPlug NamedPlug(const MObject& node, const char* attribute)
{
    MFnDependencyNode fn(node);
    return fn.findPlug(attribute, true);
}

/// Queues a transform of the name given and a shape under it.
MStatus AddTransformAndShape(MDagModifier& modifier, const std::string& name, const char* shapeType, MObject& transform,
                             MObject& shape)
{
    MStatus status;
    transform = modifier.createNode("transform", MObject::kNullObj, &status);
    if (!status)
        return status;
    modifier.renameNode(transform, MString(name.c_str()));
    shape = modifier.createNode(shapeType, transform, &status);
    return status;
}

/// Commands that create a transform with a shape under it, named by -n or after the command ("curve1").
class ShapeCommand : public ParsedCommand<BuiltinCommand>
{
protected:
    /// Queues the transform (named by -n, or defaultName) and the shape under it.
    MStatus addTransformAndShape(const MArgDatabase& db, const char* defaultName, const char* shapeType,
                                 MObject& transform, MObject& shape)
    {
        return AddTransformAndShape(modifier_, FlagString(db, "n", defaultName), shapeType, transform, shape);
    }
};

/// A new mesh joins the initial shading group, as in Maya.
void JoinInitialShadingGroup(const MObject& shape)
{
    MGlobal::executeCommand(
        MString(("sets -fe initialShadingGroup " + QuoteMel(NodeName(NodeOf(shape), true))).c_str()), false, true);
}

/// What a creator command makes: its creator node type and the name of the objects ("pCube1"), the shape it feeds
/// (from the creator's output into the shape's input) and whether the shape joins the initial shading group.
struct CreatorKind
{
    const char* creatorType;
    const char* baseName;
    const char* shapeType;
    const char* output;
    const char* input;
    bool shaded;
};

/// A flag of a creator command that sets an attribute of the creator: flag names, the attribute, and the argument
/// type and count (3 for a compound of three numbers).
struct CreatorFlag
{
    const char* shortName;
    const char* longName;
    const char* attribute;
    MSyntax::MArgType type;
    int count;
};

/// A number of a creator's attribute as flags give and queries return it: distances and angles in UI units.
double ToUI(const MPlug& plug, double value)
{
    const MFn::Type type = plug.attribute().apiType();
    return type == MFn::kDoubleLinearAttribute  ? MDistance::internalToUI(value)
           : type == MFn::kDoubleAngleAttribute ? MAngle::internalToUI(value)
                                                : value;
}

double FromUI(const MPlug& plug, double value)
{
    const MFn::Type type = plug.attribute().apiType();
    return type == MFn::kDoubleLinearAttribute  ? MDistance::uiToInternal(value)
           : type == MFn::kDoubleAngleAttribute ? MAngle::uiToInternal(value)
                                                : value;
}

/// Creates transform + shape + creator node, wires the creator's output to the shape's input, and names them. In
/// query and edit mode the object is the creator node (or an object it feeds) and the flags its attributes.
class CreatorCommand : public ShapeCommand
{
public:
    CreatorCommand(CreatorKind kind, std::vector<CreatorFlag> flags)
        : kind_(kind)
        , flags_(std::move(flags))
    {
    }

    /// The flags of a creator command: its name, history, and the creator's attribute flags.
    static MSyntax CreatorSyntax(const std::vector<CreatorFlag>& flags)
    {
        MSyntax s;
        s.addFlag("n", "name", MSyntax::kString);
        for (const auto& flag : flags)
            if (flag.count == 3)
                s.addFlag(flag.shortName, flag.longName, flag.type, flag.type, flag.type);
            else
                s.addFlag(flag.shortName, flag.longName, flag.type);
        s.addFlag("ch", "constructionHistory", MSyntax::kBoolean);
        s.setObjectType(MSyntax::kStringObjects, 0, 1);
        s.enableQuery(true);
        s.enableEdit(true);
        return s;
    }

    MStatus run(const MArgDatabase& db) override
    {
        if (db.isQuery() || db.isEdit())
            return queryOrEdit(db);
        if (ObjectNames(db).length() != 0)
            return MStatus(MS::kInvalidParameter,
                           std::string(kind_.creatorType) + ": objects are only given in query and edit mode");
        MObject transform, shape;
        MStatus status =
            addTransformAndShape(db, (std::string(kind_.baseName) + "#").c_str(), kind_.shapeType, transform, shape);
        if (!status)
            return status;
        MObject creator = modifier_.MDGModifier::createNode(kind_.creatorType, &status);
        if (!status)
            return status;
        status = applyEdits();
        if (!status)
            return status;
        Node* t = NodeOf(transform);
        modifier_.renameNode(shape, MString(ShapeName(t->name).c_str()));
        modifier_.renameNode(creator, MString((std::string(kind_.creatorType) + "#").c_str()));
        status = setCreatorValues(db, creator);
        if (!status)
            return status;
        modifier_.connect(NamedPlug(creator, kind_.output), NamedPlug(shape, kind_.input));
        status = applyEdits();
        return status ? finish(db, transform, shape, creator) : status;
    }

private:
    /// Without history the shape keeps the geometry the creator gave it, and the creator goes; the result is the
    /// object's name and the creator's.
    MStatus finish(const MArgDatabase& db, const MObject& transform, const MObject& shape, const MObject& creator)
    {
        MStringArray result;
        result.append(MString(NodeName(NodeOf(transform), false).c_str()));
        if (FlagBool(db, "ch", true))
        {
            result.append(MString(NodeName(NodeOf(creator), false).c_str()));
            Session::Get().currentNode = NodeName(NodeOf(creator), true);
        }
        else
        {
            modifier_.deleteNode(creator);
            MStatus status = applyEdits();
            if (!status)
                return status;
            Session::Get().currentNode = NodeName(NodeOf(shape), true);
        }
        if (kind_.shaded)
            JoinInitialShadingGroup(shape);
        SelectOnly(transform);
        undoable_ = true;
        setResult(result);
        return MS::kSuccess;
    }

    /// Queues the creator attributes of the flags given.
    MStatus setCreatorValues(const MArgDatabase& db, const MObject& creator)
    {
        for (const auto& flag : flags_)
        {
            if (!db.isFlagSet(flag.shortName))
                continue;
            MPlug plug = NamedPlug(creator, flag.attribute);
            if (plug.isNull())
                continue;
            if (flag.count == 3)
            {
                if (plug.numChildren() != 3)
                    continue;
                for (unsigned i = 0; i < 3; ++i)
                    modifier_.newPlugValueDouble(plug.child(i),
                                                 FromUI(plug.child(i), db.flagArgumentDouble(flag.shortName, i)));
                continue;
            }
            const double value = db.flagArgumentDouble(flag.shortName, 0);
            if (flag.type == MSyntax::kLong || flag.type == MSyntax::kBoolean)
                // Saturated into an int; the attribute's limits clamp it further.
                modifier_.newPlugValueInt(
                    plug, static_cast<int>(std::clamp<long long>(MHostValue::IntFromFloat(value), INT_MIN, INT_MAX)));
            else
                modifier_.newPlugValueDouble(plug, FromUI(plug, value)); // sizes come in UI units
        }
        return MS::kSuccess;
    }

    /// The creator node named, or the one feeding the named object's shape.
    NodePtr creatorOf(const MArgDatabase& db, MStatus& status) const
    {
        const std::string type = kind_.creatorType;
        MStringArray names = ObjectNames(db);
        if (names.length() != 1)
        {
            status = MStatus(MS::kInvalidParameter, type + ": one " + type + " node is expected");
            return nullptr;
        }
        NodePtr node = NodeFromName(names[0].asChar(), &status);
        if (!node || node->type->name == type)
            return node;
        for (Node* n : UpstreamNodes(HistoryRoots(*node)))
            if (n->type->name == type)
                return n->self();
        status = MStatus(MS::kInvalidParameter, type + ": " + node->name + " has no " + type + " node");
        return nullptr;
    }

    MStatus queryOrEdit(const MArgDatabase& db)
    {
        MStatus status;
        NodePtr creator = creatorOf(db, status);
        if (!creator)
            return status;
        if (db.isEdit())
        {
            status = setCreatorValues(db, MObject(creator));
            if (status)
                status = applyEdits();
            undoable_ = status.statusCode() == MS::kSuccess;
            return status;
        }
        for (const auto& flag : flags_)
            if (db.isFlagSet(flag.shortName))
            {
                MPlug plug = NamedPlug(MObject(creator), flag.attribute);
                if (flag.count == 3)
                {
                    MDoubleArray values;
                    for (unsigned i = 0; i < plug.numChildren(); ++i)
                        values.append(ToUI(plug.child(i), plug.child(i).asDouble()));
                    setResult(values);
                }
                else if (flag.type == MSyntax::kLong || flag.type == MSyntax::kBoolean)
                    setResult(plug.asInt());
                else
                    setResult(ToUI(plug, plug.asDouble()));
                return MS::kSuccess;
            }
        return MStatus(MS::kInvalidParameter, std::string(kind_.creatorType) + ": the flag to query is missing");
    }

    CreatorKind kind_;
    std::vector<CreatorFlag> flags_;
};

constexpr CreatorKind kPolySphere{"polySphere", "pSphere", "mesh", "output", "inMesh", true};
constexpr CreatorKind kPolyPlane{"polyPlane", "pPlane", "mesh", "output", "inMesh", true};
constexpr CreatorKind kPolyCube{"polyCube", "pCube", "mesh", "output", "inMesh", true};
constexpr CreatorKind kNurbsCircle{"makeNurbCircle", "nurbsCircle", "nurbsCurve", "outputCurve", "create", false};
constexpr CreatorKind kNurbsSphere{"makeNurbSphere", "nurbsSphere", "nurbsSurface", "outputSurface", "create", true};

/// The flags every polygon primitive has: its axis and UV layout.
std::vector<CreatorFlag> PrimitiveFlags(std::vector<CreatorFlag> own)
{
    own.push_back({"ax", "axis", "axis", MSyntax::kDouble, 3});
    own.push_back({"cuv", "createUVs", "createUVs", MSyntax::kLong, 1});
    return own;
}

const std::vector<CreatorFlag>& SphereFlags()
{
    static const std::vector<CreatorFlag> flags = PrimitiveFlags({
        {"r", "radius", "radius", MSyntax::kDistance, 1},
        {"sx", "subdivisionsX", "subdivisionsAxis", MSyntax::kLong, 1},
        {"sy", "subdivisionsY", "subdivisionsHeight", MSyntax::kLong, 1},
        {"sa", "subdivisionsAxis", "subdivisionsAxis", MSyntax::kLong, 1},
        {"sh", "subdivisionsHeight", "subdivisionsHeight", MSyntax::kLong, 1},
    });
    return flags;
}

const std::vector<CreatorFlag>& PlaneFlags()
{
    static const std::vector<CreatorFlag> flags = PrimitiveFlags({
        {"w", "width", "width", MSyntax::kDistance, 1},
        {"h", "height", "height", MSyntax::kDistance, 1},
        {"sx", "subdivisionsX", "subdivisionsWidth", MSyntax::kLong, 1},
        {"sy", "subdivisionsY", "subdivisionsHeight", MSyntax::kLong, 1},
        {"sw", "subdivisionsWidth", "subdivisionsWidth", MSyntax::kLong, 1},
        {"sh", "subdivisionsHeight", "subdivisionsHeight", MSyntax::kLong, 1},
    });
    return flags;
}

const std::vector<CreatorFlag>& CubeFlags()
{
    static const std::vector<CreatorFlag> flags = PrimitiveFlags({
        {"w", "width", "width", MSyntax::kDistance, 1},
        {"h", "height", "height", MSyntax::kDistance, 1},
        {"d", "depth", "depth", MSyntax::kDistance, 1},
        {"sx", "subdivisionsX", "subdivisionsWidth", MSyntax::kLong, 1},
        {"sy", "subdivisionsY", "subdivisionsHeight", MSyntax::kLong, 1},
        {"sz", "subdivisionsZ", "subdivisionsDepth", MSyntax::kLong, 1},
        {"sw", "subdivisionsWidth", "subdivisionsWidth", MSyntax::kLong, 1},
        {"sh", "subdivisionsHeight", "subdivisionsHeight", MSyntax::kLong, 1},
        {"sd", "subdivisionsDepth", "subdivisionsDepth", MSyntax::kLong, 1},
    });
    return flags;
}

const std::vector<CreatorFlag>& CircleFlags()
{
    static const std::vector<CreatorFlag> flags = {
        {"c", "center", "center", MSyntax::kDistance, 3},
        {"nr", "normal", "normal", MSyntax::kDistance, 3},
        {"r", "radius", "radius", MSyntax::kDistance, 1},
        {"s", "sections", "sections", MSyntax::kLong, 1},
        {"d", "degree", "degree", MSyntax::kLong, 1},
        {"sw", "sweep", "sweep", MSyntax::kAngle, 1},
        {"ut", "useTolerance", "useTolerance", MSyntax::kBoolean, 1},
        {"tol", "tolerance", "tolerance", MSyntax::kDistance, 1},
    };
    return flags;
}

const std::vector<CreatorFlag>& NurbsSphereFlags()
{
    static const std::vector<CreatorFlag> flags = {
        {"ax", "axis", "axis", MSyntax::kDistance, 3},
        {"p", "pivot", "pivot", MSyntax::kDistance, 3},
        {"r", "radius", "radius", MSyntax::kDistance, 1},
        {"s", "sections", "sections", MSyntax::kLong, 1},
        {"nsp", "spans", "spans", MSyntax::kLong, 1},
        {"d", "degree", "degree", MSyntax::kLong, 1},
        {"ssw", "startSweep", "startSweep", MSyntax::kAngle, 1},
        {"esw", "endSweep", "endSweep", MSyntax::kAngle, 1},
        {"ut", "useTolerance", "useTolerance", MSyntax::kBoolean, 1},
        {"tol", "tolerance", "tolerance", MSyntax::kDistance, 1},
        {"hr", "heightRatio", "heightRatio", MSyntax::kDouble, 1},
    };
    return flags;
}

template <const CreatorKind& Kind, const std::vector<CreatorFlag>& (*Flags)()>
class Creator : public CreatorCommand
{
public:
    Creator()
        : CreatorCommand(Kind, Flags())
    {
    }
    static MSyntax Syntax() { return CreatorSyntax(Flags()); }
};

using PolySphereCommand = Creator<kPolySphere, SphereFlags>;
using PolyPlaneCommand = Creator<kPolyPlane, PlaneFlags>;
using PolyCubeCommand = Creator<kPolyCube, CubeFlags>;
using CircleCommand = Creator<kNurbsCircle, CircleFlags>;
using NurbsSphereCommand = Creator<kNurbsSphere, NurbsSphereFlags>;

/// polyCreateFacet: a mesh of one polygon through the points of -p (world space; the new transform is at the
/// origin), with holes: -hl, or -p without numbers (as Python gives it), starts a hole made of the points after it.
/// The face's loops are read from the raw arguments, as their order matters; the other flags go through the syntax.
class PolyCreateFacetCommand : public BuiltinCommand
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        s.addFlag("p", "point", MSyntax::kDistance, MSyntax::kDistance, MSyntax::kDistance);
        s.makeFlagMultiUse("p");
        s.addFlag("hl", "hole");
        s.makeFlagMultiUse("hl");
        s.addFlag("n", "name", MSyntax::kString);
        s.addFlag("ch", "constructionHistory", MSyntax::kBoolean);
        s.addFlag("tx", "texture", MSyntax::kLong);
        s.addFlag("s", "subdivision", MSyntax::kLong);
        return s;
    }

    MStatus doIt(const MArgList& args) override
    {
        std::vector<std::vector<MPoint>> loops(1);
        MArgList rest;
        MStatus status = splitLoops(args, loops, rest);
        if (!status)
            return status;
        MArgDatabase db(syntax(), rest, &status);
        if (!status)
            return status;
        if (FlagInt(db, "tx", 0) != 0 || FlagInt(db, "s", 1) != 1)
            return MStatus(MS::kInvalidParameter,
                           "polyCreateFacet: only -texture 0 and -subdivision 1 are supported here");
        auto geometry = std::make_shared<MeshGeometry>();
        status = buildFace(loops, *geometry);
        if (!status)
            return status;
        MObject transform, shape;
        status = AddTransformAndShape(modifier_, FlagString(db, "n", "polySurface#"), "mesh", transform, shape);
        if (status)
            status = applyEdits();
        if (!status)
            return status;
        modifier_.renameNode(shape, MString(ShapeName(NodeOf(transform)->name).c_str()));
        modifier_.doIt();
        SetMeshNodeGeometry(*NodeOf(shape), geometry);
        JoinInitialShadingGroup(shape);
        SelectOnly(transform);
        Session::Get().currentNode = NodeName(NodeOf(shape), true);
        undoable_ = true;
        MStringArray result;
        result.append(MString(NodeName(NodeOf(transform), false).c_str()));
        setResult(result);
        return MS::kSuccess;
    }

private:
    static bool IsFlag(const MString& word)
    {
        const char* text = word.asChar();
        return text[0] == '-' && std::isalpha(static_cast<unsigned char>(text[1]));
    }

    /// Gathers the points of -p into loops (a new loop at each -hl or -p without numbers) and leaves the other
    /// arguments in `rest`.
    static MStatus splitLoops(const MArgList& args, std::vector<std::vector<MPoint>>& loops, MArgList& rest)
    {
        for (unsigned i = 0; i < args.length(); ++i)
        {
            MString word = args.asString(i);
            if (word == "-hl" || word == "-hole")
            {
                loops.emplace_back();
                continue;
            }
            if (word != "-p" && word != "-point")
            {
                rest.addArg(word);
                continue;
            }
            if (i + 1 >= args.length() || IsFlag(args.asString(i + 1)))
            {
                loops.emplace_back();
                continue;
            }
            double xyz[3] = {0, 0, 0};
            for (int k = 0; k < 3; ++k)
            {
                MStatus status;
                xyz[k] = i + 1 < args.length() ? args.asDouble(++i, &status) : (status = MS::kFailure, 0.0);
                if (!status)
                    return MStatus(MS::kInvalidParameter, "polyCreateFacet: -point takes three numbers");
            }
            loops.back().emplace_back(MDistance::uiToInternal(xyz[0]), MDistance::uiToInternal(xyz[1]),
                                      MDistance::uiToInternal(xyz[2]));
        }
        return MS::kSuccess;
    }

    /// One polygon: the first loop outside, the others holes (a hole of no points is left out).
    static MStatus buildFace(const std::vector<std::vector<MPoint>>& loops, MeshGeometry& g)
    {
        if (loops.front().size() < 3)
            return MStatus(MS::kInvalidParameter, "polyCreateFacet: a face needs at least three points");
        std::vector<int> holeCounts, holeVertices;
        for (std::size_t l = 0; l < loops.size(); ++l)
        {
            if (l > 0 && loops[l].empty())
                continue;
            if (loops[l].size() < 3)
                return MStatus(MS::kInvalidParameter, "polyCreateFacet: a hole needs at least three points");
            for (const MPoint& p : loops[l])
            {
                (l == 0 ? g.editFaceConnects() : holeVertices).push_back(g.numVertices());
                g.editPoints().emplace_back(p);
            }
            if (l > 0)
                holeCounts.push_back(static_cast<int>(loops[l].size()));
        }
        g.editFaceCounts().push_back(static_cast<int>(g.faceConnects().size()));
        UVSet uv;
        uv.name = "map1";
        g.uvSets.push_back(uv);
        return holeCounts.empty() ? MStatus(MS::kSuccess) : g.addHoles(0, holeCounts, holeVertices);
    }
};

/// curve: a new curve from CVs (-p, with -k knots and -d degree) or through edit points (-ep); with -a the points
/// go at the end of an existing curve's CVs, with -r the new curve replaces an existing one's geometry (points in
/// the curve's object space, or the world's with -ws).
class CurveCommand : public ShapeCommand
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        s.addFlag("d", "degree", MSyntax::kLong);
        s.addFlag("p", "point", MSyntax::kDistance, MSyntax::kDistance, MSyntax::kDistance);
        s.makeFlagMultiUse("p");
        s.addFlag("k", "knot", MSyntax::kDouble);
        s.makeFlagMultiUse("k");
        s.addFlag("ep", "editPoint", MSyntax::kDistance, MSyntax::kDistance, MSyntax::kDistance);
        s.makeFlagMultiUse("ep");
        s.addFlag("n", "name", MSyntax::kString);
        s.addFlag("per", "periodic", MSyntax::kBoolean);
        s.addFlag("bez", "bezier");
        s.addFlag("a", "append");
        s.addFlag("r", "replace");
        s.addFlag("os", "objectSpace");
        s.addFlag("ws", "worldSpace");
        s.setObjectType(MSyntax::kStringObjects, 0, 1);
        return s;
    }

    MStatus run(const MArgDatabase& db) override
    {
        if (db.isFlagSet("a") || db.isFlagSet("r"))
            return edit(db);
        if (ObjectNames(db).length() != 0)
            return MStatus(MS::kInvalidParameter, "curve: a curve is only named with -append or -replace");
        auto geometry = std::make_shared<CurveGeometry>();
        MStatus status = build(db, Points(db, "p"), *geometry);
        if (!status)
            return status;
        MObject transform, shape;
        status = addTransformAndShape(db, "curve#", "nurbsCurve", transform, shape);
        if (!status)
            return status;
        status = applyEdits();
        if (!status)
            return status;
        Node* t = NodeOf(transform);
        modifier_.renameNode(shape, MString(ShapeName(t->name).c_str()));
        modifier_.doIt();
        SetCurveNodeGeometry(*NodeOf(shape), geometry);
        SelectOnly(transform);
        Session::Get().currentNode = NodeName(t, true);
        undoable_ = true;
        setResult(MString(NodeName(t, false).c_str()));
        return MS::kSuccess;
    }

    MStatus undoIt() override
    {
        if (edited_)
            SetCurveNodeGeometry(*edited_, std::make_shared<CurveGeometry>(before_));
        return edited_ ? MStatus(MS::kSuccess) : ShapeCommand::undoIt();
    }
    MStatus redoIt() override
    {
        if (edited_)
            SetCurveNodeGeometry(*edited_, std::make_shared<CurveGeometry>(after_));
        return edited_ ? MStatus(MS::kSuccess) : ShapeCommand::redoIt();
    }

private:
    static std::vector<MPoint> Points(const MArgDatabase& db, const char* flag)
    {
        std::vector<MPoint> out;
        for (const MArgList& use : FlagUses(db, flag))
            out.emplace_back(MDistance::uiToInternal(use.asDouble(0)), MDistance::uiToInternal(use.asDouble(1)),
                             MDistance::uiToInternal(use.asDouble(2)));
        return out;
    }

    /// The geometry of the CVs (or of -ep's edit points) with the flags' degree, knots and form.
    static MStatus build(const MArgDatabase& db, const std::vector<MPoint>& cvs, CurveGeometry& geometry,
                         int defaultDegree = 3)
    {
        const int degree = FlagInt(db, "d", defaultDegree);
        if (degree < 1 || degree > 7)
            return MStatus(MS::kInvalidParameter, "curve: the degree must be between 1 and 7");
        const std::vector<MPoint> eps = Points(db, "ep");
        if (!cvs.empty() && !eps.empty())
            return MStatus(MS::kInvalidParameter, "curve: give either -point or -editPoint, not both");
        if (!eps.empty())
        {
            if (eps.size() < 2)
                return MStatus(MS::kInvalidParameter, "curve: at least two edit points are needed");
            geometry = CurveGeometry::Interpolate(eps, degree, false);
        }
        else
        {
            if (static_cast<int>(cvs.size()) < degree + 1)
                return MStatus(MS::kInvalidParameter, "curve: a curve of degree " + std::to_string(degree) +
                                                          " needs at least " + std::to_string(degree + 1) + " points");
            geometry.degree = degree;
            geometry.cvs = cvs;
            geometry.knots.clear();
            for (const MArgList& use : FlagUses(db, "k"))
                geometry.knots.push_back(use.asDouble(0));
            if (geometry.knots.empty())
            {
                // Clamped knots 0..spans, the first and last repeated degree times.
                const int spans = static_cast<int>(cvs.size()) - degree;
                for (int i = 0; i < degree - 1; ++i)
                    geometry.knots.push_back(0.0);
                for (int i = 0; i <= spans; ++i)
                    geometry.knots.push_back(i);
                for (int i = 0; i < degree - 1; ++i)
                    geometry.knots.push_back(spans);
            }
            geometry.form = FlagBool(db, "per") ? CurveGeometry::kPeriodic : CurveGeometry::kOpen;
        }
        MStatus status = geometry.validate();
        return status ? status : MStatus(status.statusCode(), "curve: " + std::string(status.errorString().asChar()));
    }

    /// -append and -replace on the curve named: new geometry for it, undoably.
    MStatus edit(const MArgDatabase& db)
    {
        if (db.isFlagSet("a") && db.isFlagSet("r"))
            return MStatus(MS::kInvalidParameter, "curve: give either -append or -replace, not both");
        MStringArray names = ObjectNames(db);
        if (names.length() != 1)
            return MStatus(MS::kInvalidParameter, "curve: -append and -replace name the curve to change");
        MStatus status;
        NodePtr node = NodeFromName(names[0].asChar(), &status);
        if (!node)
            return status;
        std::vector<Node*> shapes = ShapesOfType(*node, "nurbsCurve");
        if (shapes.empty())
            return MStatus(MS::kInvalidParameter, "curve: " + std::string(names[0].asChar()) + " is not a NURBS curve");
        Node& shape = *shapes.front();
        if (MFnDependencyNode(MObject(shape.self())).findPlug("create", true).isDestination())
            return MStatus(MS::kInvalidParameter, "curve: " + shape.name + " has history; it cannot be edited");
        std::vector<MPoint> points = Points(db, "p");
        if (db.isFlagSet("ws"))
        {
            const MMatrix toObject = CurveWorldMatrix(MObject(shape.self())).inverse();
            for (auto& p : points)
                p *= toObject;
        }
        before_ = *CurveGeometryForRead(MObject(shape.self()));
        if (db.isFlagSet("a"))
        {
            if (db.isFlagSet("ep") || db.isFlagSet("k"))
                return MStatus(MS::kInvalidParameter, "curve: -append takes points (-p) only");
            if (points.empty())
                return MStatus(MS::kInvalidParameter, "curve: -append needs points to append");
            points.insert(points.begin(), before_.cvs.begin(), before_.cvs.end());
        }
        status = build(db, points, after_, before_.degree);
        if (!status)
            return status;
        edited_ = shape.self();
        SetCurveNodeGeometry(shape, std::make_shared<CurveGeometry>(after_));
        undoable_ = true;
        setResult(MString(NodeName(shape.parents.empty() ? &shape : shape.parents.front(), false).c_str()));
        return MS::kSuccess;
    }

    NodePtr edited_;
    CurveGeometry before_, after_;
};
} // namespace

void RegisterGeometryCommands(Session& session)
{
    AddBuiltinCommand(session, "polySphere", CreateCommand<PolySphereCommand>, PolySphereCommand::Syntax);
    AddBuiltinCommand(session, "polyPlane", CreateCommand<PolyPlaneCommand>, PolyPlaneCommand::Syntax);
    AddBuiltinCommand(session, "polyCube", CreateCommand<PolyCubeCommand>, PolyCubeCommand::Syntax);
    AddBuiltinCommand(session, "polyCreateFacet", CreateCommand<PolyCreateFacetCommand>,
                      PolyCreateFacetCommand::Syntax);
    AddBuiltinCommand(session, "curve", CreateCommand<CurveCommand>, CurveCommand::Syntax);
    AddBuiltinCommand(session, "circle", CreateCommand<CircleCommand>, CircleCommand::Syntax);
    AddBuiltinCommand(session, "sphere", CreateCommand<NurbsSphereCommand>, NurbsSphereCommand::Syntax);
}

} // namespace MayaHost
