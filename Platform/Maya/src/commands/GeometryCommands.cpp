// Geometry creation commands: polySphere, polyPlane and polyCube (a transform, a mesh shape and the creator node
// feeding it; in query and edit mode the creator's settings) and curve (a NURBS curve from CVs, knots and a degree,
// or through edit points).
#include <maya/MDistance.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MGlobal.h>
#include <maya/MPointArray.h>

#include "Platform/Maya/src/commands/BuiltinCommand.h"
#include "Platform/Maya/src/commands/History.h"
#include "Platform/Maya/src/graph/Node.h"
#include "Platform/Maya/src/nodes/CurveNode.h"

namespace MayaHost
{
namespace
{
MPlug NamedPlug(const MObject& node, const char* attribute)
{
    MFnDependencyNode fn(node);
    return fn.findPlug(attribute, true);
}

/// Commands that create a transform with a shape under it, named by -n or after the command ("curve1").
class ShapeCommand : public ParsedCommand<BuiltinCommand>
{
protected:
    /// Queues the transform (named by -n, or defaultName) and the shape under it.
    MStatus addTransformAndShape(const MArgDatabase& db, const char* defaultName, const char* shapeType,
                                 MObject& transform, MObject& shape)
    {
        MStatus status;
        transform = modifier_.createNode("transform", MObject::kNullObj, &status);
        if (!status)
            return status;
        modifier_.renameNode(transform, MString(FlagString(db, "n", defaultName).c_str()));
        shape = modifier_.createNode(shapeType, transform, &status);
        return status;
    }
};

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
        result.append(MString(t->name.c_str()));
        if (FlagBool(db, "ch", true))
        {
            result.append(MString(NodeOf(creator)->name.c_str()));
            Session::Get().currentNode = NodeOf(creator)->name;
        }
        else
        {
            // Without history the shape keeps the geometry the creator gave it, and the creator goes.
            modifier_.deleteNode(creator);
            status = applyEdits();
            if (!status)
                return status;
            Session::Get().currentNode = NodeOf(shape)->name;
        }
        // New meshes join the initial shading group, as in Maya.
        MGlobal::executeCommand(MString(("sets -fe initialShadingGroup " + QuoteMel(NodeOf(shape)->name)).c_str()),
                                false, true);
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
                else
                    modifier_.newPlugValueInt(plug, static_cast<int>(value));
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
        Session::Get().currentNode = t->name;
        undoable_ = true;
        setResult(MString(t->name.c_str()));
        return MS::kSuccess;
    }
};
} // namespace

void RegisterGeometryCommands(Session& session)
{
    AddBuiltinCommand(session, "polySphere", CreateCommand<PolySphereCommand>, PolySphereCommand::Syntax);
    AddBuiltinCommand(session, "polyPlane", CreateCommand<PolyPlaneCommand>, PolyPlaneCommand::Syntax);
    AddBuiltinCommand(session, "polyCube", CreateCommand<PolyCubeCommand>, PolyCubeCommand::Syntax);
    AddBuiltinCommand(session, "curve", CreateCommand<CurveCommand>, CurveCommand::Syntax);
}

} // namespace MayaHost
