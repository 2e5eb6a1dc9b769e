// The deleteComponent node: the node Maya puts into a shape's history when components are deleted. Here it carries
// its input geometry through unchanged; shapes that refuse such a node in their history take it out again.
#include <maya/MDataBlock.h>
#include <maya/MFnGenericAttribute.h>

#include "StandIns/Maya/src/nodes/BuiltinTypes.h"

namespace MayaHost
{
namespace
{
struct DeleteComponentAttributes
{
    MObject input, output;
} gDeleteComponent;

class DeleteComponentNode : public MPxNode
{
public:
    static void* Create() { return new DeleteComponentNode(); }
    MStatus compute(const MPlug& plug, MDataBlock& block) override
    {
        if (plug != gDeleteComponent.output)
            return MS::kUnknownParameter;
        MDataHandle out = block.outputValue(gDeleteComponent.output);
        out.copy(block.inputValue(gDeleteComponent.input));
        out.setClean();
        return MS::kSuccess;
    }
};
} // namespace

void RegisterDeleteComponentType(Session& session)
{
    BuiltinTypeDescription description;
    description.name = "deleteComponent";
    description.parent = "dependNode";
    description.apiType = MFn::kDeleteComponent;
    description.creator = &DeleteComponentNode::Create;
    description.initialize = []
    {
        MFnGenericAttribute generic;
        gDeleteComponent.input = generic.create("inputGeometry", "ig");
        generic.setStorable(false);
        Add(gDeleteComponent.input);
        gDeleteComponent.output = generic.create("outputGeometry", "og");
        generic.setWritable(false);
        generic.setStorable(false);
        Add(gDeleteComponent.output);
        Affects(gDeleteComponent.input, gDeleteComponent.output);
    };
    RegisterBuiltinType(session, description);
}

} // namespace MayaHost
