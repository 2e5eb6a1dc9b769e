// Geometry creation commands: polySphere and polyPlane (a transform, a mesh shape and the creator node feeding
// it) and curve (a NURBS curve from CVs, knots and a degree, or through edit points).
#include <maya/MFnDependencyNode.h>
#include <maya/MGlobal.h>
#include <maya/MPointArray.h>

#include "Platform/Maya/src/commands/BuiltinCommand.h"
#include "Platform/Maya/src/graph/Node.h"
#include "Platform/Maya/src/nodes/CurveNode.h"

namespace MayaHost
{
namespace
{
/// "pSphere1" -> "pSphereShape1": the shape takes the transform's name with "Shape" before its number.
std::string ShapeName(const std::string& transform)
{
    std::size_t end = transform.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(transform[end - 1])))
        --end;
    return transform.substr(0, end) + "Shape" + transform.substr(end);
}

MPlug PlugOf(const MObject& node, const char* attribute)
{
    MFnDependencyNode fn(node);
    return fn.findPlug(attribute, true);
}

/// Creates transform + shape + creator node, wires creator.output to shape.inMesh, and names them.
class PolyPrimitiveCommand : public BuiltinCommand
{
protected:
    MStatus build(const MArgDatabase& db, const char* creatorType, const char* baseName,
                  const std::vector<std::pair<const char*, const char*>>& numericFlags)
    {
        MStatus status;
        MObject transform = modifier_.createNode("transform", MObject::kNullObj, &status);
        if (!status)
            return status;
        MString name = baseName;
        name += "#";
        if (db.isFlagSet("n"))
            db.getFlagArgument("n", 0, name);
        modifier_.renameNode(transform, name);
        MObject shape = modifier_.createNode("mesh", transform, &status);
        if (!status)
            return status;
        MObject creator = modifier_.MDGModifier::createNode(creatorType, &status);
        if (!status)
            return status;
        status = modifier_.doIt();
        if (!status)
        {
            modifier_.undoIt();
            return status;
        }
        Node* t = NodeOf(transform);
        modifier_.renameNode(shape, MString(ShapeName(t->name).c_str()));
        modifier_.renameNode(creator, MString((std::string(creatorType) + "#").c_str()));
        for (const auto& flag : numericFlags)
            if (db.isFlagSet(flag.first))
            {
                double value = 0.0;
                db.getFlagArgument(flag.first, 0, value);
                MPlug plug = PlugOf(creator, flag.second);
                if (plug.isNull())
                    continue;
                if (plug.attribute().apiType() == MFn::kNumericAttribute &&
                    (std::string(flag.second).find("subdivisions") == 0))
                    modifier_.newPlugValueInt(plug, static_cast<int>(value));
                else
                    modifier_.newPlugValueDouble(plug, value);
            }
        modifier_.connect(PlugOf(creator, "output"), PlugOf(shape, "inMesh"));
        status = modifier_.doIt();
        if (!status)
        {
            modifier_.undoIt();
            return status;
        }
        Session::Get().currentNode = NodeOf(creator)->name;
        MSelectionList list;
        list.add(transform);
        MGlobal::setActiveSelectionList(list);
        undoable_ = true;
        MStringArray result;
        result.append(MString(t->name.c_str()));
        result.append(MString(NodeOf(creator)->name.c_str()));
        setResult(result);
        return MS::kSuccess;
    }
};

class PolySphereCommand : public PolyPrimitiveCommand
{
public:
    static void* Create() { return new PolySphereCommand(); }
    static MSyntax Syntax()
    {
        MSyntax s;
        s.addFlag("n", "name", MSyntax::kString);
        s.addFlag("r", "radius", MSyntax::kDistance);
        s.addFlag("sx", "subdivisionsX", MSyntax::kLong);
        s.addFlag("sy", "subdivisionsY", MSyntax::kLong);
        s.addFlag("ch", "constructionHistory", MSyntax::kBoolean);
        return s;
    }
    MStatus doIt(const MArgList& args) override
    {
        MStatus status;
        MArgDatabase db(syntax(), args, &status);
        if (!status)
            return status;
        return build(db, "polySphere", "pSphere",
                     {{"r", "radius"}, {"sx", "subdivisionsAxis"}, {"sy", "subdivisionsHeight"}});
    }
};

class PolyPlaneCommand : public PolyPrimitiveCommand
{
public:
    static void* Create() { return new PolyPlaneCommand(); }
    static MSyntax Syntax()
    {
        MSyntax s;
        s.addFlag("n", "name", MSyntax::kString);
        s.addFlag("w", "width", MSyntax::kDistance);
        s.addFlag("h", "height", MSyntax::kDistance);
        s.addFlag("sx", "subdivisionsX", MSyntax::kLong);
        s.addFlag("sy", "subdivisionsY", MSyntax::kLong);
        s.addFlag("ch", "constructionHistory", MSyntax::kBoolean);
        return s;
    }
    MStatus doIt(const MArgList& args) override
    {
        MStatus status;
        MArgDatabase db(syntax(), args, &status);
        if (!status)
            return status;
        return build(db, "polyPlane", "pPlane",
                     {{"w", "width"}, {"h", "height"}, {"sx", "subdivisionsWidth"}, {"sy", "subdivisionsHeight"}});
    }
};

class CurveCommand : public BuiltinCommand
{
public:
    static void* Create() { return new CurveCommand(); }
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
    MStatus doIt(const MArgList& args) override
    {
        MStatus status;
        MArgDatabase db(syntax(), args, &status);
        if (!status)
            return status;
        int degree = 3;
        if (db.isFlagSet("d"))
            db.getFlagArgument("d", 0, degree);
        if (degree < 1 || degree > 7)
            return MStatus(MS::kInvalidParameter, "curve: the degree must be between 1 and 7");
        auto points = [&](const char* flag)
        {
            std::vector<MPoint> out;
            for (unsigned i = 0; i < db.numberOfFlagUses(flag); ++i)
            {
                MArgList use;
                db.getFlagArgumentList(flag, i, use);
                out.emplace_back(use.asDouble(0), use.asDouble(1), use.asDouble(2));
            }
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
            unsigned knotUses = db.numberOfFlagUses("k");
            if (knotUses)
            {
                for (unsigned i = 0; i < knotUses; ++i)
                {
                    MArgList use;
                    db.getFlagArgumentList("k", i, use);
                    geometry->knots.push_back(use.asDouble(0));
                }
            }
            else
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
            bool periodic = false;
            if (db.isFlagSet("per"))
                db.getFlagArgument("per", 0, periodic);
            geometry->form = periodic ? CurveGeometry::kPeriodic : CurveGeometry::kOpen;
        }
        status = geometry->validate();
        if (!status)
            return MStatus(status.statusCode(), "curve: " + std::string(status.errorString().asChar()));
        MObject transform = modifier_.createNode("transform", MObject::kNullObj, &status);
        if (!status)
            return status;
        MString name = "curve#";
        if (db.isFlagSet("n"))
            db.getFlagArgument("n", 0, name);
        modifier_.renameNode(transform, name);
        MObject shape = modifier_.createNode("nurbsCurve", transform, &status);
        if (!status)
            return status;
        status = modifier_.doIt();
        if (!status)
        {
            modifier_.undoIt();
            return status;
        }
        Node* t = NodeOf(transform);
        modifier_.renameNode(shape, MString(ShapeName(t->name).c_str()));
        modifier_.doIt();
        SetCurveNodeGeometry(*NodeOf(shape), geometry);
        MSelectionList list;
        list.add(transform);
        MGlobal::setActiveSelectionList(list);
        Session::Get().currentNode = t->name;
        undoable_ = true;
        setResult(MString(t->name.c_str()));
        return MS::kSuccess;
    }
};
} // namespace

void RegisterGeometryCommands(Session& session)
{
    AddBuiltinCommand(session, "polySphere", PolySphereCommand::Create, PolySphereCommand::Syntax);
    AddBuiltinCommand(session, "polyPlane", PolyPlaneCommand::Create, PolyPlaneCommand::Syntax);
    AddBuiltinCommand(session, "curve", CurveCommand::Create, CurveCommand::Syntax);
}

} // namespace MayaHost
