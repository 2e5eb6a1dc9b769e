// Geometry creation commands: polySphere, polyPlane and polyCube (a transform, a mesh shape and the creator node
// feeding it; in query and edit mode the creator's settings), polyCreateFacet (a mesh of one polygon, holes
// allowed) and curve (a NURBS curve from CVs, knots and a degree, or through edit points).
#include <algorithm>
#include <cctype>
#include <climits>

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

/// Creates transform + mesh shape + creator node, wires creator.output to shape.inMesh, and names them.
class PolyPrimitiveCommand : public ShapeCommand
{
public:
    /// Flags that set attributes of the creator node: flag, attribute.
    using FlagAttributes = std::vector<std::pair<const char*, const char*>>;

    PolyPrimitiveCommand(const char* creatorType, const char* baseName, FlagAttributes flagAttributes)
        : creatorType_(creatorType)
        , baseName_(baseName)
        , flagAttributes_(std::move(flagAttributes))
    {
    }

    /// The flags of a primitive: its name, its size flags (distances) and its subdivisions. In query and edit mode
    /// the object is the creator node (or the object it feeds).
    static MSyntax PrimitiveSyntax(const std::vector<std::pair<const char*, const char*>>& sizeFlags,
                                   bool subdivisionsZ = false)
    {
        MSyntax s;
        s.addFlag("n", "name", MSyntax::kString);
        for (const auto& flag : sizeFlags)
            s.addFlag(flag.first, flag.second, MSyntax::kDistance);
        s.addFlag("sx", "subdivisionsX", MSyntax::kLong);
        s.addFlag("sy", "subdivisionsY", MSyntax::kLong);
        if (subdivisionsZ)
            s.addFlag("sz", "subdivisionsZ", MSyntax::kLong);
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
            return MStatus(MS::kInvalidParameter, creatorType_ + ": objects are only given in query and edit mode");
        MObject transform, shape;
        MStatus status = addTransformAndShape(db, (baseName_ + "#").c_str(), "mesh", transform, shape);
        if (!status)
            return status;
        MObject creator = modifier_.MDGModifier::createNode(creatorType_.c_str(), &status);
        if (!status)
            return status;
        status = applyEdits();
        if (!status)
            return status;
        Node* t = NodeOf(transform);
        modifier_.renameNode(shape, MString(ShapeName(t->name).c_str()));
        modifier_.renameNode(creator, MString((creatorType_ + "#").c_str()));
        setCreatorValues(db, creator);
        modifier_.connect(NamedPlug(creator, "output"), NamedPlug(shape, "inMesh"));
        status = applyEdits();
        if (!status)
            return status;
        MStringArray result;
        result.append(MString(NodeName(t, false).c_str()));
        if (FlagBool(db, "ch", true))
        {
            result.append(MString(NodeName(NodeOf(creator), false).c_str()));
            Session::Get().currentNode = NodeName(NodeOf(creator), true);
        }
        else
        {
            // Without history the shape keeps the geometry the creator gave it, and the creator goes.
            modifier_.deleteNode(creator);
            status = applyEdits();
            if (!status)
                return status;
            Session::Get().currentNode = NodeName(NodeOf(shape), true);
        }
        JoinInitialShadingGroup(shape);
        SelectOnly(transform);
        undoable_ = true;
        setResult(result);
        return MS::kSuccess;
    }

private:
    /// Queues the creator attributes of the flags given.
    void setCreatorValues(const MArgDatabase& db, const MObject& creator)
    {
        for (const auto& flag : flagAttributes_)
            if (db.isFlagSet(flag.first))
            {
                double value = db.flagArgumentDouble(flag.first, 0);
                MPlug plug = NamedPlug(creator, flag.second);
                if (plug.isNull())
                    continue;
                if (plug.attribute().apiType() == MFn::kDoubleLinearAttribute)
                    modifier_.newPlugValueDouble(plug, MDistance::uiToInternal(value)); // sizes come in UI units
                else // saturated into an int; the attribute's limits clamp it further
                    modifier_.newPlugValueInt(plug, static_cast<int>(std::clamp<long long>(
                                                        MHostValue::IntFromFloat(value), INT_MIN, INT_MAX)));
            }
    }

    /// The creator node named, or the one feeding the named object's mesh.
    NodePtr creatorOf(const MArgDatabase& db, MStatus& status) const
    {
        MStringArray names = ObjectNames(db);
        if (names.length() != 1)
        {
            status = MStatus(MS::kInvalidParameter, creatorType_ + ": one " + creatorType_ + " node is expected");
            return nullptr;
        }
        NodePtr node = NodeFromName(names[0].asChar(), &status);
        if (!node || node->type->name == creatorType_)
            return node;
        for (Node* n : UpstreamNodes(HistoryRoots(*node)))
            if (n->type->name == creatorType_)
                return n->self();
        status = MStatus(MS::kInvalidParameter, creatorType_ + ": " + node->name + " has no " + creatorType_ + " node");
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
            setCreatorValues(db, MObject(creator));
            status = applyEdits();
            undoable_ = status.statusCode() == MS::kSuccess;
            return status;
        }
        for (const auto& flag : flagAttributes_)
            if (db.isFlagSet(flag.first))
            {
                MPlug plug = NamedPlug(MObject(creator), flag.second);
                if (plug.attribute().apiType() == MFn::kDoubleLinearAttribute)
                    setResult(MDistance::internalToUI(plug.asDouble()));
                else
                    setResult(plug.asInt());
                return MS::kSuccess;
            }
        return MStatus(MS::kInvalidParameter, creatorType_ + ": the flag to query is missing");
    }

    std::string creatorType_;
    std::string baseName_;
    FlagAttributes flagAttributes_;
};

class PolySphereCommand : public PolyPrimitiveCommand
{
public:
    PolySphereCommand()
        : PolyPrimitiveCommand("polySphere", "pSphere",
                               {{"r", "radius"}, {"sx", "subdivisionsAxis"}, {"sy", "subdivisionsHeight"}})
    {
    }
    static MSyntax Syntax() { return PrimitiveSyntax({{"r", "radius"}}); }
};

class PolyPlaneCommand : public PolyPrimitiveCommand
{
public:
    PolyPlaneCommand()
        : PolyPrimitiveCommand(
              "polyPlane", "pPlane",
              {{"w", "width"}, {"h", "height"}, {"sx", "subdivisionsWidth"}, {"sy", "subdivisionsHeight"}})
    {
    }
    static MSyntax Syntax() { return PrimitiveSyntax({{"w", "width"}, {"h", "height"}}); }
};

class PolyCubeCommand : public PolyPrimitiveCommand
{
public:
    PolyCubeCommand()
        : PolyPrimitiveCommand("polyCube", "pCube",
                               {{"w", "width"},
                                {"h", "height"},
                                {"d", "depth"},
                                {"sx", "subdivisionsWidth"},
                                {"sy", "subdivisionsHeight"},
                                {"sz", "subdivisionsDepth"}})
    {
    }
    static MSyntax Syntax() { return PrimitiveSyntax({{"w", "width"}, {"h", "height"}, {"d", "depth"}}, true); }
};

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
        return s;
    }
    MStatus run(const MArgDatabase& db) override
    {
        int degree = FlagInt(db, "d", 3);
        if (degree < 1 || degree > 7)
            return MStatus(MS::kInvalidParameter, "curve: the degree must be between 1 and 7");
        auto points = [&](const char* flag)
        {
            std::vector<MPoint> out;
            for (const MArgList& use : FlagUses(db, flag))
                out.emplace_back(MDistance::uiToInternal(use.asDouble(0)), MDistance::uiToInternal(use.asDouble(1)),
                                 MDistance::uiToInternal(use.asDouble(2)));
            return out;
        };
        auto geometry = std::make_shared<CurveGeometry>();
        std::vector<MPoint> cvs = points("p");
        std::vector<MPoint> eps = points("ep");
        if (!cvs.empty() && !eps.empty())
            return MStatus(MS::kInvalidParameter, "curve: give either -point or -editPoint, not both");
        if (!eps.empty())
        {
            if (eps.size() < 2)
                return MStatus(MS::kInvalidParameter, "curve: at least two edit points are needed");
            *geometry = CurveGeometry::Interpolate(eps, degree, false);
        }
        else
        {
            if (static_cast<int>(cvs.size()) < degree + 1)
                return MStatus(MS::kInvalidParameter, "curve: a curve of degree " + std::to_string(degree) +
                                                          " needs at least " + std::to_string(degree + 1) + " points");
            geometry->degree = degree;
            geometry->cvs = cvs;
            for (const MArgList& use : FlagUses(db, "k"))
                geometry->knots.push_back(use.asDouble(0));
            if (geometry->knots.empty())
            {
                // Clamped knots 0..spans, the first and last repeated degree times.
                int spans = static_cast<int>(cvs.size()) - degree;
                for (int i = 0; i < degree - 1; ++i)
                    geometry->knots.push_back(0.0);
                for (int i = 0; i <= spans; ++i)
                    geometry->knots.push_back(i);
                for (int i = 0; i < degree - 1; ++i)
                    geometry->knots.push_back(spans);
            }
            geometry->form = FlagBool(db, "per") ? CurveGeometry::kPeriodic : CurveGeometry::kOpen;
        }
        MStatus status = geometry->validate();
        if (!status)
            return MStatus(status.statusCode(), "curve: " + std::string(status.errorString().asChar()));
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
}

} // namespace MayaHost
