// hostManipulator: what a user does to a base manipulator of a tool's container, for scripts: drags a free-point
// triad through points or the end of a direction manipulator through points (-dragTo, one use per step), clicks a
// state manipulator (-click), or queries a child's point, state or visibility as the view shows them.
#include <maya/MDagPath.h>
#include <maya/MDoubleArray.h>
#include <maya/MFnDirectionManip.h>
#include <maya/MFnFreePointTriadManip.h>
#include <maya/MFnManip3D.h>
#include <maya/MFnStateManip.h>
#include <maya/MHostManipulators.h>
#include <maya/MPxManipContainer.h>

#include "StandIns/Maya/src/commands/BuiltinCommand.h"
#include "StandIns/Maya/src/graph/Node.h"

namespace MayaHost
{
namespace
{
/// hostManipulator [-dragTo x y z]... [-click] [-q -point | -state | -visible] child: exactly one action.
class HostManipulatorCommand : public ParsedCommand<>
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        s.addFlag("dt", "dragTo", MSyntax::kDouble, MSyntax::kDouble, MSyntax::kDouble);
        s.makeFlagMultiUse("dt");
        s.addFlag("c", "click");
        s.addFlag("pt", "point");
        s.addFlag("st", "state");
        s.addFlag("vis", "visible");
        s.enableQuery(true);
        s.setObjectType(MSyntax::kStringObjects, 1, 1);
        return s;
    }
    MStatus run(const MArgDatabase& db) override
    {
        MDagPath child;
        MSelectionList list;
        const MString name = ObjectNames(db)[0];
        if (!list.add(name) || !list.getDagPath(0, child))
            return MStatus(MS::kInvalidParameter, std::string("hostManipulator: no manipulator ") + name.asChar());
        if (db.isQuery())
            return Query(db, child);
        if (db.isFlagSet("c"))
            return MHostClickStateManip(child);
        if (!db.isFlagSet("dt"))
            return MStatus(MS::kInvalidParameter, "hostManipulator: give -dragTo, -click or a query");
        MPointArray points;
        for (const MArgList& use : FlagUses(db, "dt"))
            points.append(MPoint(use.asDouble(0), use.asDouble(1), use.asDouble(2)));
        MStatus isTriad;
        MFnFreePointTriadManip triad(child, &isTriad);
        return isTriad ? MHostDragFreePointTriadManip(child, points) : MHostDragDirectionManip(child, points);
    }

private:
    MStatus Query(const MArgDatabase& db, const MDagPath& child)
    {
        MPxManipContainer* container = ContainerOf(child);
        if (!container)
            return MStatus(MS::kInvalidParameter, "hostManipulator: the object is no base manipulator");
        const MStatus refreshed = MHostRefreshManipulators(container->thisMObject());
        if (!refreshed)
            return refreshed;
        if (db.isFlagSet("vis"))
        {
            setResult(MFnManip3D(child).isVisible());
            return MS::kSuccess;
        }
        if (db.isFlagSet("st"))
        {
            MStatus status;
            const unsigned state = MFnStateManip(child).state(&status);
            if (status)
                setResult(int(state));
            return status;
        }
        MStatus status;
        const unsigned index = MFnFreePointTriadManip(child).pointIndex(&status);
        MPoint point;
        if (status)
            status = container->getConverterManipValue(index, point);
        if (!status)
            return MStatus(MS::kInvalidParameter, "hostManipulator: -point is a free-point triad's");
        MDoubleArray result;
        result.append(point.x);
        result.append(point.y);
        result.append(point.z);
        setResult(result);
        return MS::kSuccess;
    }
    static MPxManipContainer* ContainerOf(const MDagPath& child)
    {
        MDagPath parent = child;
        parent.pop();
        Node* node = NodeOf(parent.node());
        return node ? dynamic_cast<MPxManipContainer*>(node->user) : nullptr;
    }
};
} // namespace

void RegisterManipulatorCommands(Session& session)
{
    AddBuiltinCommand(session, "hostManipulator", CreateCommand<HostManipulatorCommand>,
                      HostManipulatorCommand::Syntax);
}

} // namespace MayaHost
