// Commands on NURBS curves: arclen, the length of a curve in world space, or with -constructionHistory a curveInfo
// node fed by the curve that gives it.
#include <maya/MDistance.h>
#include <maya/MFnDependencyNode.h>

#include "StandIns/Maya/src/commands/BuiltinCommand.h"
#include "StandIns/Maya/src/nodes/CurveNode.h"

namespace MayaHost
{
namespace
{
class ArclenCommand : public ParsedCommand<BuiltinCommand>
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        s.addFlag("ch", "constructionHistory", MSyntax::kBoolean);
        s.setObjectType(MSyntax::kStringObjects, 0, 1);
        return s;
    }

    MStatus run(const MArgDatabase& db) override
    {
        MSelectionList list;
        MStatus status = ObjectsOrSelection(db, list);
        if (!status)
            return status;
        Node* curve = nullptr;
        for (unsigned i = 0; i < list.length() && !curve; ++i)
        {
            MObject object;
            list.getDependNode(i, object);
            if (Node* node = NodeOf(object))
            {
                std::vector<Node*> shapes = ShapesOfType(*node, "nurbsCurve");
                curve = shapes.empty() ? nullptr : shapes.front();
            }
        }
        if (!curve)
            return MStatus(MS::kInvalidParameter, "arclen: a NURBS curve is expected");
        MObject shape(curve->self());
        if (!FlagBool(db, "ch"))
        {
            std::shared_ptr<CurveGeometry> geometry = CurveGeometryForRead(shape);
            if (!geometry)
                return MStatus(MS::kFailure, "arclen: the curve has no geometry");
            CurveGeometry world = *geometry;
            const MMatrix matrix = CurveWorldMatrix(shape);
            for (auto& cv : world.cvs)
            {
                const double w = cv.w;
                cv = MPoint(cv.x, cv.y, cv.z) * matrix;
                cv.w = w;
            }
            setResult(MDistance::internalToUI(world.length()));
            return MS::kSuccess;
        }
        return makeCurveInfo(shape);
    }

private:
    /// A curveInfo node fed by the curve's world space; its name is the result.
    MStatus makeCurveInfo(const MObject& shape)
    {
        MStatus status;
        MObject info = modifier_.MDGModifier::createNode("curveInfo", &status);
        if (!status)
            return status;
        modifier_.renameNode(info, "curveInfo#");
        MFnDependencyNode curveFn(shape), infoFn(info);
        status = applyEdits();
        if (!status)
            return status;
        modifier_.connect(curveFn.findPlug("worldSpace", true).elementByLogicalIndex(0),
                          infoFn.findPlug("inputCurve", true));
        status = applyEdits();
        if (!status)
            return status;
        undoable_ = true;
        setResult(MString(NodeOf(info)->name.c_str()));
        return MS::kSuccess;
    }
};
} // namespace

void RegisterCurveCommands(Session& session)
{
    AddBuiltinCommand(session, "arclen", CreateCommand<ArclenCommand>, ArclenCommand::Syntax);
}

} // namespace MayaHost
