// The time node: its outTime follows the scene's current time.
#include <maya/MFnUnitAttribute.h>
#include <maya/MPxNode.h>

#include "StandIns/Maya/src/graph/Scene.h"
#include "StandIns/Maya/src/nodes/BuiltinTypes.h"

namespace MayaHost
{
namespace
{
class TimeNode : public MPxNode
{
public:
    static void* Create() { return new TimeNode(); }
};

MStatus ComputeOutTime(Node& node, const MPlug& plug)
{
    Slot* slot = node.slot(plug.hostPath(), true);
    if (!slot)
        return MS::kFailure;
    slot->value.setNumericType(MFnNumericData::kDouble);
    slot->value.set(0, node.scene->currentTime().asUnits(MTime::kSeconds));
    slot->dirty = false;
    return MS::kSuccess;
}
} // namespace

void RegisterTimeType(Session& session)
{
    BuiltinTypeDescription typeDescription;
    typeDescription.name = "time";
    typeDescription.parent = "dependNode";
    typeDescription.apiType = MFn::kTime;
    typeDescription.creator = &TimeNode::Create;
    typeDescription.initialize = []
    {
        MFnUnitAttribute unit;
        MObject outTime = unit.create("outTime", "o", MFnUnitAttribute::kTime, 0.0);
        unit.setWritable(false);
        unit.setStorable(false);
        Add(outTime);
        AttributeOf(outTime)->hostCompute = ComputeOutTime;
    };
    RegisterBuiltinType(session, typeDescription);
}

} // namespace MayaHost
