// The object set node: members are connected to its member arrays.
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>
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
        // The groupIds of the object groups of members given as components (shading groups' "gn" links).
        MObject groups = message.create("groupNodes", "gn");
        message.setArray(true);
        message.setIndexMatters(false);
        Add(groups);
        MObject partition = message.create("partition", "pa");
        message.setArray(true);
        message.setIndexMatters(false);
        Add(partition);
        MFnNumericAttribute numeric;
        MObject wireframe = numeric.create("memberWireframeColor", "mwc", MFnNumericData::kShort, -1);
        Add(wireframe);
        // What members the set takes (MFnSet::Restriction): only components of one kind, or renderable objects.
        for (auto [name, brief] :
             {std::pair{"verticesOnlySet", "vo"}, std::pair{"edgesOnlySet", "eo"}, std::pair{"facetsOnlySet", "fo"},
              std::pair{"editPointsOnlySet", "epo"}, std::pair{"renderableOnlySet", "ro"}})
            Add(numeric.create(name, brief, MFnNumericData::kBoolean, 0));
    };
    RegisterBuiltinType(session, typeDescription);
}

} // namespace MayaHost
