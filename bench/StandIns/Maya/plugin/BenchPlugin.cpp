// The benchmark's plug-in: a node whose output is its input plus an offset.
#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MPxNode.h>

namespace
{
class StepNode : public MPxNode
{
public:
    static MObject input, offset, output;
    static void* creator() { return new StepNode(); }
    static MStatus initialize()
    {
        MFnNumericAttribute numeric;
        input = numeric.create("input", "i", MFnNumericData::kDouble, 0.0);
        offset = numeric.create("offset", "of", MFnNumericData::kDouble, 1.0);
        output = numeric.create("output", "o", MFnNumericData::kDouble, 0.0);
        numeric.setWritable(false);
        numeric.setStorable(false);
        addAttribute(input);
        addAttribute(offset);
        addAttribute(output);
        attributeAffects(input, output);
        attributeAffects(offset, output);
        return MS::kSuccess;
    }
    MStatus compute(const MPlug& plug, MDataBlock& block) override
    {
        if (plug != output)
            return MS::kUnknownParameter;
        block.outputValue(output).set(block.inputValue(input).asDouble() + block.inputValue(offset).asDouble());
        block.setClean(output);
        return MS::kSuccess;
    }
};
MObject StepNode::input, StepNode::offset, StepNode::output;
} // namespace

PLUGIN_EXPORT MStatus initializePlugin(MObject object)
{
    MFnPlugin plugin(object, "Hirsuvel benchmarks", "1.0");
    return plugin.registerNode("benchStep", MTypeId(0x0012a200), StepNode::creator, StepNode::initialize);
}

PLUGIN_EXPORT MStatus uninitializePlugin(MObject object)
{
    MFnPlugin plugin(object);
    return plugin.deregisterNode(MTypeId(0x0012a200));
}
