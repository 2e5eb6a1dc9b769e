// The object set node: members are connected to its member arrays.
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MPxNode.h>

#include "Platform/Maya/src/nodes/BuiltinTypes.h"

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
    BuiltinTypeSpec spec;
    spec.name = "objectSet";
    spec.parent = "dependNode";
    spec.apiType = MFn::kSet;
    spec.kind = MPxNode::kObjectSet;
    spec.creator = &SetNode::Create;
    spec.initialize = []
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
    RegisterBuiltinType(session, spec);
}

} // namespace MayaHost
