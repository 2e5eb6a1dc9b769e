// A plug-in written the way the developer-kit examples are: plain C++ entry points, the status-check macros and
// its own McheckErr, a node computing an output from an input, and a command with undo that creates that node.
// It is built with hidden symbols, so it loads only if the API headers export the entry points.
#include <cmath>

#include <maya/MArgList.h>
#include <maya/MDGModifier.h>
#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MIOStream.h>
#include <maya/MPxCommand.h>
#include <maya/MPxNode.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>

#define McheckErr(stat, msg)                                                                                           \
    if (MS::kSuccess != stat)                                                                                          \
    {                                                                                                                  \
        cerr << msg;                                                                                                   \
        return MS::kFailure;                                                                                           \
    }

class kitSine : public MPxNode
{
public:
    MStatus compute(const MPlug& plug, MDataBlock& data) override;
    static void* creator();
    static MStatus initialize();

    static MObject input;
    static MObject gain;
    static MObject output;
    static MTypeId id;
};

MObject kitSine::input;
MObject kitSine::gain;
MObject kitSine::output;
MTypeId kitSine::id(0x0007F7A1);

MStatus kitSine::compute(const MPlug& plug, MDataBlock& data)
{
    MStatus returnStatus;
    if (plug != output)
        return MS::kUnknownParameter;
    MDataHandle inputData = data.inputValue(input, &returnStatus);
    CHECK_MSTATUS_AND_RETURN_IT(returnStatus);
    MDataHandle gainData = data.inputValue(gain, &returnStatus);
    CHECK_MSTATUS_AND_RETURN(returnStatus, MS::kFailure);
    MDataHandle outputHandle = data.outputValue(output, &returnStatus);
    McheckErr(returnStatus, "ERROR getting data\n");
    outputHandle.set(gainData.asFloat() * std::sin(inputData.asFloat()));
    data.setClean(plug);
    return MS::kSuccess;
}

void* kitSine::creator()
{
    return new kitSine();
}

MStatus kitSine::initialize()
{
    MFnNumericAttribute nAttr;
    MStatus stat;
    input = nAttr.create("input", "in", MFnNumericData::kFloat, 0.0, &stat);
    McheckErr(stat, "ERROR creating input\n");
    nAttr.setStorable(true);
    gain = nAttr.create("gain", "g", MFnNumericData::kFloat, 1.0, &stat);
    CHECK_MSTATUS(nAttr.setMin(0.0));
    CHECK_MSTATUS(nAttr.setMax(10.0));
    CHECK_MSTATUS(nAttr.setSoftMax(2.0));
    output = nAttr.create("output", "out", MFnNumericData::kFloat, 0.0, &stat);
    nAttr.setWritable(false);
    nAttr.setStorable(false);
    stat = addAttribute(input);
    McheckErr(stat, "ERROR adding input\n");
    CHECK_MSTATUS_AND_RETURN_IT(addAttribute(gain));
    CHECK_MSTATUS_AND_RETURN_IT(addAttribute(output));
    CHECK_MSTATUS_AND_RETURN_IT(attributeAffects(input, output));
    CHECK_MSTATUS_AND_RETURN_IT(attributeAffects(gain, output));
    return MS::kSuccess;
}

/// kitCreateSine [name]: creates a kitSine node (undoable) and returns its name.
class kitCreateSine : public MPxCommand
{
public:
    MStatus doIt(const MArgList& args) override
    {
        MStatus stat;
        MString name = args.length() > 0 ? args.asString(0, &stat) : MString("kitSine1");
        McheckErr(stat, "ERROR reading the name\n");
        node_ = modifier_.createNode(kitSine::id, &stat);
        McheckErr(stat, "ERROR creating the node\n");
        CHECK_MSTATUS_AND_RETURN_IT(modifier_.renameNode(node_, name));
        return redoIt();
    }
    MStatus redoIt() override
    {
        MStatus stat = modifier_.doIt();
        CHECK_MSTATUS_AND_RETURN_IT(stat);
        clearResult();
        setResult(MFnDependencyNode(node_).name());
        return MS::kSuccess;
    }
    MStatus undoIt() override { return modifier_.undoIt(); }
    bool isUndoable() const override { return true; }
    static void* creator() { return new kitCreateSine(); }

private:
    MDGModifier modifier_;
    MObject node_;
};

MStatus initializePlugin(MObject obj)
{
    MStatus status;
    MFnPlugin plugin(obj, "Kit example", "1.0", "Any");
    status = plugin.registerNode("kitSine", kitSine::id, kitSine::creator, kitSine::initialize);
    if (!status)
    {
        status.perror("registerNode");
        return status;
    }
    status = plugin.registerCommand("kitCreateSine", kitCreateSine::creator);
    if (!status)
    {
        status.perror("registerCommand");
        return status;
    }
    return status;
}

MStatus uninitializePlugin(MObject obj)
{
    MStatus status;
    MFnPlugin plugin(obj);
    status = plugin.deregisterCommand("kitCreateSine");
    CHECK_MSTATUS_AND_RETURN_IT(status);
    status = plugin.deregisterNode(kitSine::id);
    if (MS::kSuccess != status)
    {
        status.perror("deregisterNode");
        return status;
    }
    return status;
}
