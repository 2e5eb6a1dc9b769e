// The object set node: members are connected to its member arrays.
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MPxNode.h>

#include "StandIns/Maya/src/nodes/BuiltinTypes.h"

namespace MayaHost
{
namespace
{
class SetNode : public MPxNode
{
public:
    static void* Create() { return new SetNode(); }
};
} // namespace

void RegisterSetType(Session& session)
{
    BuiltinTypeDescription typeDescription;
    typeDescription.name = "objectSet";
    typeDescription.parent = "dependNode";
    typeDescription.apiType = MFn::kSet;
    typeDescription.kind = MPxNode::kObjectSet;
    typeDescription.creator = &SetNode::Create;
    typeDescription.initialize = []
    {
        MFnMessageAttribute message;
        MObject dag = message.create("dagSetMembers", "dsm");
        message.setArray(true);
        message.setIndexMatters(false);
        Add(dag);
        MObject dn = message.create("dnSetMembers", "dnsm");
        message.setArray(true);
        message.setIndexMatters(false);
        Add(dn);
        MFnTypedAttribute typed;
        MObject annotation = typed.create("annotation", "an", MFnData::kString);
        Add(annotation);
    };
    RegisterBuiltinType(session, typeDescription);
}

} // namespace MayaHost
