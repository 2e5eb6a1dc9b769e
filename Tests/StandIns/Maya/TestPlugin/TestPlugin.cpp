// A small plug-in for the host's tests: a node adding two attributes, a node summing an array input into plug-in
// data, a node that edits the graph from its compute and dirty notification, and an undoable command with flags.
#include <sstream>
#include <vector>

#include <maya/MArgDatabase.h>
#include <maya/MArgList.h>
#include <maya/MArrayDataBuilder.h>
#include <maya/MArrayDataHandle.h>
#include <maya/MBoundingBox.h>
#include <maya/MDGContext.h>
#include <maya/MDGModifier.h>
#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MEvaluationNode.h>
#include <maya/MFileIO.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnGenericAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MFnPluginData.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MGlobal.h>
#include <maya/MPlug.h>
#include <maya/MPlugArray.h>
#include <maya/MPxCommand.h>
#include <maya/MPxData.h>
#include <maya/MPxLocatorNode.h>
#include <maya/MPxNode.h>
#include <maya/MPxSurfaceShape.h>
#include <maya/MRampAttribute.h>
#include <maya/MSyntax.h>
#include <maya/MTypeId.h>

namespace
{
int gAddComputes = 0;
int gArrayComputes = 0;
int gConnectionsMade = 0;
int gConnectionsBroken = 0;
int gPreEvaluations = 0;
int gConstructedWhileOpening = 0;
int gConstructedOtherwise = 0;
} // namespace

/// Counters the tests read through dlsym.
extern "C" __attribute__((visibility("default"))) int testPluginAddComputes()
{
    return gAddComputes;
}
extern "C" __attribute__((visibility("default"))) int testPluginArrayComputes()
{
    return gArrayComputes;
}
extern "C" __attribute__((visibility("default"))) int testPluginConnectionsMade()
{
    return gConnectionsMade;
}
extern "C" __attribute__((visibility("default"))) int testPluginConnectionsBroken()
{
    return gConnectionsBroken;
}
extern "C" __attribute__((visibility("default"))) int testPluginPreEvaluations()
{
    return gPreEvaluations;
}
extern "C" __attribute__((visibility("default"))) int testPluginConstructedWhileOpening()
{
    return gConstructedWhileOpening;
}
extern "C" __attribute__((visibility("default"))) int testPluginConstructedOtherwise()
{
    return gConstructedOtherwise;
}
extern "C" __attribute__((visibility("default"))) void testPluginResetCounters()
{
    gConstructedWhileOpening = 0;
    gConstructedOtherwise = 0;
    gAddComputes = 0;
    gArrayComputes = 0;
    gConnectionsMade = 0;
    gConnectionsBroken = 0;
    gPreEvaluations = 0;
}

// ---- Plug-in data: a list of numbers ------------------------------------------------------------------------------

class TestListData : public MPxData
{
public:
    static const MTypeId id;
    static const MString typeName;
    static void* creator() { return new TestListData(); }

    MStatus readASCII(const MArgList& args, unsigned& last) override
    {
        MStatus status;
        int count = args.asInt(last, &status);
        if (!status || count < 0)
            return MS::kFailure;
        values.clear();
        for (int i = 0; i < count; ++i)
        {
            double v = args.asDouble(last + 1 + static_cast<unsigned>(i), &status);
            if (!status)
                return MS::kFailure;
            values.push_back(v);
        }
        last += static_cast<unsigned>(count);
        return MS::kSuccess;
    }
    MStatus writeASCII(std::ostream& out) override
    {
        out << values.size();
        for (double v : values)
            out << ' ' << v;
        return MS::kSuccess;
    }
    MStatus readBinary(std::istream& in, unsigned length) override
    {
        unsigned count = 0;
        if (length < sizeof count)
            return MS::kFailure;
        in.read(reinterpret_cast<char*>(&count), sizeof count);
        if (!in || length != sizeof count + count * sizeof(double))
            return MS::kFailure;
        values.resize(count);
        if (count)
            in.read(reinterpret_cast<char*>(values.data()), static_cast<std::streamsize>(count * sizeof(double)));
        return in ? MS::kSuccess : MS::kFailure;
    }
    MStatus writeBinary(std::ostream& out) override
    {
        unsigned count = static_cast<unsigned>(values.size());
        out.write(reinterpret_cast<const char*>(&count), sizeof count);
        if (count)
            out.write(reinterpret_cast<const char*>(values.data()),
                      static_cast<std::streamsize>(count * sizeof(double)));
        return MS::kSuccess;
    }
    void copy(const MPxData& source) override { values = static_cast<const TestListData&>(source).values; }
    MTypeId typeId() const override { return id; }
    MString name() const override { return typeName; }

    std::vector<double> values;
};
const MTypeId TestListData::id(0x0012a100);
const MString TestListData::typeName("testListData");

// ---- testAdd: sum = a + b -----------------------------------------------------------------------------------------

class TestAddNode : public MPxNode
{
public:
    static const MTypeId id;
    static MObject a, b, sum;
    static void* creator() { return new TestAddNode(); }
    static MStatus initialize()
    {
        MFnNumericAttribute numeric;
        a = numeric.create("inputA", "a", MFnNumericData::kDouble, 0.0);
        numeric.setKeyable(true);
        b = numeric.create("inputB", "b", MFnNumericData::kDouble, 0.0);
        numeric.setKeyable(true);
        sum = numeric.create("sum", "s", MFnNumericData::kDouble, 0.0);
        numeric.setWritable(false);
        numeric.setStorable(false);
        addAttribute(a);
        addAttribute(b);
        addAttribute(sum);
        attributeAffects(a, sum);
        attributeAffects(b, sum);
        return MS::kSuccess;
    }
    MStatus compute(const MPlug& plug, MDataBlock& block) override
    {
        if (plug != sum)
            return MS::kUnknownParameter;
        ++gAddComputes;
        double value = block.inputValue(a).asDouble() + block.inputValue(b).asDouble();
        MDataHandle out = block.outputValue(sum);
        out.set(value);
        out.setClean();
        return MS::kSuccess;
    }
};
const MTypeId TestAddNode::id(0x0012a101);
MObject TestAddNode::a, TestAddNode::b, TestAddNode::sum;

// ---- testArraySum: values[] -> list (plug-in data) and total; payload (stored plug-in data) -> payloadTotal -------

class TestArraySumNode : public MPxNode
{
public:
    static const MTypeId id;
    static MObject values, list, total, payload, payloadTotal, fail;
    static void* creator() { return new TestArraySumNode(); }
    static MStatus initialize()
    {
        MFnNumericAttribute numeric;
        MFnTypedAttribute typed;
        values = numeric.create("values", "v", MFnNumericData::kDouble, 0.0);
        numeric.setArray(true);
        list = typed.create("list", "l", TestListData::id);
        typed.setWritable(false);
        typed.setStorable(false);
        total = numeric.create("total", "t", MFnNumericData::kDouble, 0.0);
        numeric.setWritable(false);
        numeric.setStorable(false);
        payload = typed.create("payload", "p", TestListData::id);
        payloadTotal = numeric.create("payloadTotal", "pt", MFnNumericData::kDouble, 0.0);
        numeric.setWritable(false);
        numeric.setStorable(false);
        fail = numeric.create("fail", "f", MFnNumericData::kBoolean, false);
        addAttribute(values);
        addAttribute(list);
        addAttribute(total);
        addAttribute(payload);
        addAttribute(payloadTotal);
        addAttribute(fail);
        attributeAffects(values, list);
        attributeAffects(values, total);
        attributeAffects(fail, total);
        attributeAffects(payload, payloadTotal);
        return MS::kSuccess;
    }
    MStatus compute(const MPlug& plug, MDataBlock& block) override
    {
        if (plug == total || plug == list)
        {
            ++gArrayComputes;
            if (block.inputValue(fail).asBool())
                throw std::runtime_error("the fail switch is on");
            MArrayDataHandle in = block.inputArrayValue(values);
            std::vector<double> numbers;
            double sumOfValues = 0.0;
            for (unsigned i = 0; i < in.elementCount(); ++i)
            {
                in.jumpToArrayElement(i);
                numbers.push_back(in.inputValue().asDouble());
                sumOfValues += numbers.back();
            }
            MFnPluginData fn;
            MStatus status;
            MObject dataObject = fn.create(TestListData::id, &status);
            if (!status)
                return status;
            static_cast<TestListData*>(fn.data())->values = numbers;
            block.outputValue(list).set(dataObject);
            block.outputValue(total).set(sumOfValues);
            block.setClean(list);
            block.setClean(total);
            return MS::kSuccess;
        }
        if (plug == payloadTotal)
        {
            double sumOfPayload = 0.0;
            MDataHandle in = block.inputValue(payload);
            if (auto* data = static_cast<TestListData*>(in.asPluginData()))
                for (double v : data->values)
                    sumOfPayload += v;
            block.outputValue(payloadTotal).set(sumOfPayload);
            block.setClean(payloadTotal);
            return MS::kSuccess;
        }
        return MS::kUnknownParameter;
    }
};
const MTypeId TestArraySumNode::id(0x0012a102);
MObject TestArraySumNode::values, TestArraySumNode::list, TestArraySumNode::total, TestArraySumNode::payload,
    TestArraySumNode::payloadTotal, TestArraySumNode::fail;

// ---- testReentrant: edits the graph from compute and from setDependentsDirty ----------------------------------------

class TestReentrantNode : public MPxNode
{
public:
    static const MTypeId id;
    static MObject input, output, mirror, spawn;
    static void* creator() { return new TestReentrantNode(); }
    static MStatus initialize()
    {
        MFnNumericAttribute numeric;
        input = numeric.create("input", "i", MFnNumericData::kDouble, 0.0);
        output = numeric.create("output", "o", MFnNumericData::kDouble, 0.0);
        numeric.setWritable(false);
        numeric.setStorable(false);
        mirror = numeric.create("mirror", "m", MFnNumericData::kDouble, 0.0);
        spawn = numeric.create("spawn", "sp", MFnNumericData::kBoolean, false);
        addAttribute(input);
        addAttribute(output);
        addAttribute(mirror);
        addAttribute(spawn);
        attributeAffects(input, output);
        attributeAffects(spawn, output);
        return MS::kSuccess;
    }
    MStatus compute(const MPlug& plug, MDataBlock& block) override
    {
        if (plug != output)
            return MS::kUnknownParameter;
        double in = block.inputValue(input).asDouble();
        // Reads its own output while computing it, and sets another of its plugs through MPlug.
        MPlug self(thisMObject(), output);
        (void)self.asDouble();
        MPlug(thisMObject(), mirror).setDouble(in * 10.0);
        if (block.inputValue(spawn).asBool())
        {
            // Creates a node and wires it to this one, during compute.
            MDGModifier modifier;
            MObject created = modifier.createNode("testAdd");
            modifier.renameNode(created, "spawned#");
            modifier.doIt();
            MFnDependencyNode fn(created);
            MPlug(created, TestAddNode::a).setDouble(in);
            MDGModifier wire;
            wire.connect(MPlug(thisMObject(), mirror), fn.findPlug("inputB", true));
            wire.doIt();
        }
        block.outputValue(output).set(in * 2.0);
        block.setClean(output);
        return MS::kSuccess;
    }
    MStatus setDependentsDirty(const MPlug& plug, MPlugArray& affected) override
    {
        if (plug == input)
        {
            // Reads a plug while dirtiness propagates and marks one more plug dirty.
            MPlug(thisMObject(), mirror).asDouble();
            affected.append(MPlug(thisMObject(), output));
        }
        return MS::kSuccess;
    }
};
const MTypeId TestReentrantNode::id(0x0012a103);
MObject TestReentrantNode::input, TestReentrantNode::output, TestReentrantNode::mirror, TestReentrantNode::spawn;

// ---- testHooks: internal values, connection hooks, preEvaluation, disconnect behaviour, ramps, generics ------------

class TestHooksNode : public MPxNode
{
public:
    static const MTypeId id;
    static MObject internalValue, items, ramp, anything, out, rampAt, kind;
    static void* creator() { return new TestHooksNode(); }
    static MStatus initialize()
    {
        MFnNumericAttribute numeric;
        internalValue = numeric.create("internalValue", "iv", MFnNumericData::kDouble, 0.0);
        numeric.setInternal(true);
        items = numeric.create("items", "it", MFnNumericData::kDouble, 0.0);
        numeric.setArray(true);
        numeric.setDisconnectBehavior(MFnAttribute::kDelete);
        ramp = MRampAttribute::createCurveRamp("curve", "cu");
        MFnGenericAttribute generic;
        anything = generic.create("anything", "an");
        generic.addNumericDataAccept(MFnNumericData::kDouble);
        generic.addDataAccept(MFnData::kString);
        out = numeric.create("out", "o", MFnNumericData::kDouble, 0.0);
        numeric.setWritable(false);
        numeric.setStorable(false);
        rampAt = numeric.create("rampAt", "ra", MFnNumericData::kFloat, 0.0);
        numeric.setWritable(false);
        numeric.setStorable(false);
        kind = numeric.create("kind", "k", MFnNumericData::kInt, 0);
        numeric.setWritable(false);
        numeric.setStorable(false);
        for (MObject* a : {&internalValue, &items, &ramp, &anything, &out, &rampAt, &kind})
            addAttribute(*a);
        attributeAffects(internalValue, out);
        attributeAffects(items, out);
        attributeAffects(ramp, rampAt);
        attributeAffects(anything, kind);
        return MS::kSuccess;
    }
    void postConstructor() override
    {
        // Nodes set defaults only when they are made, not when a file brings them back.
        if (MFileIO::isOpeningFile() || MFileIO::isImportingFile() || MFileIO::isReferencingFile())
            ++gConstructedWhileOpening;
        else
            ++gConstructedOtherwise;
    }
    bool getInternalValue(const MPlug& plug, MDataHandle& handle) override
    {
        if (plug != internalValue)
            return false;
        handle.set(stored_);
        return true;
    }
    bool setInternalValue(const MPlug& plug, const MDataHandle& handle) override
    {
        if (plug != internalValue)
            return false;
        // The node keeps twice what it is given.
        stored_ = handle.asDouble() * 2.0;
        return true;
    }
    MStatus connectionMade(const MPlug& plug, const MPlug& other, bool asSrc) override
    {
        ++gConnectionsMade;
        return MPxNode::connectionMade(plug, other, asSrc);
    }
    MStatus connectionBroken(const MPlug& plug, const MPlug& other, bool asSrc) override
    {
        ++gConnectionsBroken;
        return MPxNode::connectionBroken(plug, other, asSrc);
    }
    MStatus preEvaluation(const MDGContext& context, const MEvaluationNode& evaluationNode) override
    {
        ++gPreEvaluations;
        return MPxNode::preEvaluation(context, evaluationNode);
    }
    MStatus compute(const MPlug& plug, MDataBlock& block) override
    {
        if (plug == out)
        {
            // An internal value handled by setInternalValue lives in the node, not in the data block.
            double total = stored_;
            MArrayDataHandle in = block.inputArrayValue(items);
            for (unsigned i = 0; i < in.elementCount(); ++i, in.next())
                total += in.inputValue().asDouble();
            block.outputValue(out).set(total);
            block.setClean(out);
            return MS::kSuccess;
        }
        if (plug == rampAt)
        {
            MRampAttribute curve(thisMObject(), ramp);
            float value = 0.0f;
            curve.getValueAtPosition(0.5f, value);
            block.outputValue(rampAt).set(value);
            block.setClean(rampAt);
            return MS::kSuccess;
        }
        if (plug == kind)
        {
            MDataHandle in = block.inputValue(anything);
            bool isNumeric = false;
            MFnNumericData::Type numericType = in.numericType();
            isNumeric = numericType != MFnNumericData::kInvalid;
            int result = isNumeric ? 1 : (in.type() == MFnData::kString ? 2 : 0);
            block.outputValue(kind).set(result);
            block.setClean(kind);
            return MS::kSuccess;
        }
        return MS::kUnknownParameter;
    }

private:
    double stored_ = 0.0;
};
const MTypeId TestHooksNode::id(0x0012a104);
MObject TestHooksNode::internalValue, TestHooksNode::items, TestHooksNode::ramp, TestHooksNode::anything,
    TestHooksNode::out, TestHooksNode::rampAt, TestHooksNode::kind;

// ---- testBox: a surface shape whose bounding box is a cube of its size; testMarker: a locator -----------------------

class TestBoxShape : public MPxSurfaceShape
{
public:
    static const MTypeId id;
    static MObject size;
    static void* creator() { return new TestBoxShape(); }
    static MStatus initialize()
    {
        MFnNumericAttribute numeric;
        size = numeric.create("size", "sz", MFnNumericData::kDouble, 1.0);
        addAttribute(size);
        return MS::kSuccess;
    }
    bool isBounded() const override { return true; }
    MBoundingBox boundingBox() const override
    {
        double half = 0.5 * MPlug(thisMObject(), size).asDouble();
        return MBoundingBox(MPoint(-half, -half, -half), MPoint(half, half, half));
    }
};
const MTypeId TestBoxShape::id(0x0012a105);
MObject TestBoxShape::size;

class TestMarker : public MPxLocatorNode
{
public:
    static const MTypeId id;
    static void* creator() { return new TestMarker(); }
    static MStatus initialize() { return MS::kSuccess; }
    bool isBounded() const override { return true; }
    MBoundingBox boundingBox() const override { return MBoundingBox(MPoint(-1, 0, -1), MPoint(1, 2, 1)); }
};
const MTypeId TestMarker::id(0x0012a106);

// ---- testCmd: creates a testAdd node with inputA set; undoable -----------------------------------------------------

class TestCommand : public MPxCommand
{
public:
    static void* creator() { return new TestCommand(); }
    static MSyntax newSyntax()
    {
        MSyntax syntax;
        syntax.addFlag("-v", "-value", MSyntax::kDouble);
        syntax.addFlag("-n", "-name", MSyntax::kString);
        syntax.addFlag("-c", "-count");
        syntax.enableQuery(true);
        return syntax;
    }
    MStatus doIt(const MArgList& args) override
    {
        MStatus status;
        MArgDatabase db(syntax(), args, &status);
        if (!status)
            return status;
        if (db.isQuery())
        {
            if (db.isFlagSet("-c"))
                setResult(gAddComputes);
            return MS::kSuccess;
        }
        double value = 0.0;
        if (db.isFlagSet("-v"))
            db.getFlagArgument("-v", 0, value);
        MString name = "testCmdNode#";
        if (db.isFlagSet("-n"))
            db.getFlagArgument("-n", 0, name);
        node_ = modifier_.createNode(TestAddNode::id, &status);
        if (!status)
            return status;
        modifier_.renameNode(node_, name);
        modifier_.newPlugValueDouble(MPlug(node_, TestAddNode::a), value);
        return redoIt();
    }
    MStatus redoIt() override
    {
        MStatus status = modifier_.doIt();
        if (!status)
            return status;
        setResult(MFnDependencyNode(node_).name());
        return MS::kSuccess;
    }
    MStatus undoIt() override { return modifier_.undoIt(); }
    bool isUndoable() const override { return true; }

private:
    MDGModifier modifier_;
    MObject node_;
};

PLUGIN_EXPORT MStatus initializePlugin(MObject object)
{
    MFnPlugin plugin(object, "Hirsuvel tests", "1.0", "Any");
    MStatus status = plugin.registerData(TestListData::typeName, TestListData::id, TestListData::creator);
    if (!status)
        return status;
    status = plugin.registerNode("testAdd", TestAddNode::id, TestAddNode::creator, TestAddNode::initialize);
    if (!status)
        return status;
    status = plugin.registerNode("testArraySum", TestArraySumNode::id, TestArraySumNode::creator,
                                 TestArraySumNode::initialize);
    if (!status)
        return status;
    status = plugin.registerNode("testReentrant", TestReentrantNode::id, TestReentrantNode::creator,
                                 TestReentrantNode::initialize);
    if (!status)
        return status;
    status = plugin.registerNode("testHooks", TestHooksNode::id, TestHooksNode::creator, TestHooksNode::initialize);
    if (!status)
        return status;
    status = plugin.registerShape("testBox", TestBoxShape::id, TestBoxShape::creator, TestBoxShape::initialize);
    if (!status)
        return status;
    status = plugin.registerNode("testMarker", TestMarker::id, TestMarker::creator, TestMarker::initialize,
                                 MPxNode::kLocatorNode);
    if (!status)
        return status;
    return plugin.registerCommand("testCmd", TestCommand::creator, TestCommand::newSyntax);
}

PLUGIN_EXPORT MStatus uninitializePlugin(MObject object)
{
    MFnPlugin plugin(object);
    plugin.deregisterCommand("testCmd");
    plugin.deregisterNode(TestMarker::id);
    plugin.deregisterNode(TestBoxShape::id);
    plugin.deregisterNode(TestHooksNode::id);
    plugin.deregisterNode(TestReentrantNode::id);
    plugin.deregisterNode(TestArraySumNode::id);
    plugin.deregisterNode(TestAddNode::id);
    plugin.deregisterData(TestListData::id);
    return MS::kSuccess;
}
