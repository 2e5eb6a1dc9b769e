// Typed data-block and plug access: values round trip through plugs and handles, broken preconditions raise
// after a report, array writes (at once or through a modifier), copies between attributes, curve arrays with
// empty elements, meshes with their transform, and new plug-in data shared with its function set.
#include "MayaPluginTestSupport.h"

#include "Core/OperatorDefinition.h"
#include "NativeTools/AssertManager.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairDataAccess.h"
#include "Plugins/Autodesk/Maya/MPxNodeExtensions.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/PlugDataHandle.h"
#include "Plugins/Autodesk/Maya/SharedData.h"

#include <maya/MArrayDataBuilder.h>
#include <maya/MDGModifier.h>
#include <maya/MDoubleArray.h>
#include <maya/MFloatArray.h>
#include <maya/MFloatPointArray.h>
#include <maya/MFnEnumAttribute.h>
#include <maya/MFnFloatArrayData.h>
#include <maya/MFnGeometryData.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MFnMesh.h>
#include <maya/MFnMeshData.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnNurbsCurve.h>
#include <maya/MFnNurbsCurveData.h>
#include <maya/MFnPlugin.h>
#include <maya/MFnPluginData.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MFnVectorArrayData.h>
#include <maya/MIntArray.h>
#include <maya/MPointArray.h>
#include <maya/MPxData.h>
#include <maya/MPxNode.h>
#include <maya/MVectorArray.h>

#include <functional>
#include <stdexcept>

namespace MayaDataAccessTests
{
using namespace Zantiv::Plugins::Autodesk::Maya;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::HairData;
using Zantiv::Testing::Mel;

class CountData : public MPxData
{
public:
    static const MTypeId id;
    static void* Create() { return new CountData(); }
    void copy(const MPxData& source) override { count = static_cast<const CountData&>(source).count; }
    MTypeId typeId() const override { return id; }
    MString name() const override { return "dataAccessCountData"; }
    int count = 0;
};
const MTypeId CountData::id(0x7f00, 20);

class AccessNode : public MPxNodeExtensions<MPxNode>
{
public:
    static void* Create() { return new AccessNode(); }
    static MStatus Initialize()
    {
        MFnNumericAttribute numeric;
        MFnTypedAttribute typed;
        MFnEnumAttribute enumeration;
        count = numeric.create("count", "c", MFnNumericData::kInt, 0);
        flag = numeric.create("flag", "f", MFnNumericData::kBoolean, 0);
        amount = numeric.create("amount", "a", MFnNumericData::kFloat, 0.0);
        copied = numeric.create("copied", "cp", MFnNumericData::kFloat, 0.0);
        mode = enumeration.create("mode", "m", 0);
        enumeration.addField("off", 0);
        enumeration.addField("on", 1);
        enumeration.addField("auto", 2);
        label = typed.create("label", "l", MFnData::kString);
        ids = typed.create("ids", "i", MFnData::kIntArray);
        weights = typed.create("weights", "w", MFnData::kFloatArray);
        offsets = typed.create("offsets", "o", MFnData::kVectorArray);
        mesh = typed.create("inMesh", "im", MFnData::kMesh);
        curves = typed.create("curves", "cv", MFnData::kNurbsCurve);
        typed.setArray(true);
        counted = typed.create("counted", "cd", CountData::id);
        hair = typed.create("hair", "h", Zantiv::Plugins::Autodesk::Maya::Hirsuvel::GetMTypeId<HairData>());
        numbers = numeric.create("numbers", "n", MFnNumericData::kInt, 0);
        numeric.setArray(true);
        directions = numeric.create("directions", "d", MFnNumericData::k3Double);
        numeric.setArray(true);
        for (MObject* attribute : {&count, &flag, &amount, &copied, &mode, &label, &ids, &weights, &offsets, &mesh,
                                   &curves, &counted, &hair, &numbers, &directions})
        {
            addAttribute(*attribute);
        }
        return attributeAffects(amount, copied);
    }
    static MObject count, flag, amount, copied, mode, label, ids, weights, offsets, mesh, curves, counted, hair,
        numbers, directions;
};
MObject AccessNode::count, AccessNode::flag, AccessNode::amount, AccessNode::copied, AccessNode::mode,
    AccessNode::label, AccessNode::ids, AccessNode::weights, AccessNode::offsets, AccessNode::mesh, AccessNode::curves,
    AccessNode::counted, AccessNode::hair, AccessNode::numbers, AccessNode::directions;

class MayaDataAccess : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        MObject pluginObject = MHostCreatePlugin("DataAccessTestNodes");
        MFnPlugin plugin(pluginObject);
        if (!MFnPlugin::isNodeRegistered("dataAccessTestNode"))
        {
            ASSERT_TRUE(plugin.registerData("dataAccessCountData", CountData::id, &CountData::Create));
            ASSERT_TRUE(plugin.registerNode("dataAccessTestNode", MTypeId(0x7f00, 21), &AccessNode::Create,
                                            &AccessNode::Initialize));
        }
        ASSERT_TRUE(Mel("createNode dataAccessTestNode -n access1"));
        node = GetDepNodeByName("access1");
        ASSERT_FALSE(node.isNull());
        user = static_cast<AccessNode*>(MFnDependencyNode(node).userNode());
        ASSERT_NE(user, nullptr);
    }
    MDataBlock Block() { return user->forceCache(); }
    std::vector<int> Ids()
    {
        MDataBlock block = Block();
        return GetDataHandleIntArray(block, AccessNode::ids);
    }

    static std::string LastCondition()
    {
        const Zantiv::AssertFailure* failure = (*Zantiv::AssertManager::Instance())->GetLastFailure();
        return failure != nullptr && failure->condition ? failure->condition.get() : "";
    }
    /// Runs call, which must throw std::logic_error with the text, after reporting the condition.
    static void ExpectRaised(const std::function<void()>& call, const std::string& text, const std::string& condition)
    {
        try
        {
            call();
            ADD_FAILURE() << "no exception for " << text;
        }
        catch (const std::logic_error& e)
        {
            EXPECT_EQ(e.what(), text);
            EXPECT_EQ(LastCondition(), condition);
        }
    }

    MObject node;
    AccessNode* user = nullptr;
};

TEST_F(MayaDataAccess, ValuesRoundTripThroughPlugsAndHandles)
{
    SetPlugValue<int>(node, AccessNode::count, 7);
    SetPlugValue<bool>(node, AccessNode::flag, true);
    SetPlugValue<float>(node, AccessNode::amount, 2.5f);
    SetPlugValue<short>(node, AccessNode::mode, short(2));
    SetPlugValue<MString>(node, AccessNode::label, MString("two words"));
    MDataBlock block = Block();
    EXPECT_EQ(GetDataHandleValue<int>(block, AccessNode::count), 7);
    EXPECT_TRUE(GetDataHandleValue<bool>(block, AccessNode::flag));
    EXPECT_EQ(GetDataHandleValue<float>(block, AccessNode::amount), 2.5f);
    EXPECT_EQ(GetDataHandleValue<short>(block, AccessNode::mode), 2);
    EXPECT_EQ(GetDataHandleValue<int>(GetDataBlockInputHandle(block, AccessNode::count)), 7);
    EXPECT_EQ(GetAttributeValue<MString>(node, AccessNode::label), MString("two words"));
    EXPECT_EQ(user->GetPlug(AccessNode::count).asInt(), 7);
}

TEST_F(MayaDataAccess, BrokenPreconditionsAreReportedAndRaised)
{
    MFnNumericAttribute numeric;
    const MObject stray = numeric.create("stray", "st", MFnNumericData::kInt, 0);
    const std::string status = "status";
    MDataBlock block = Block();
    ExpectRaised([&] { GetDataHandleValue<int>(block, AccessNode::label); }, "handle.isNumeric()",
                 "handle.isNumeric()");
    ExpectRaised([&] { GetDataHandleValue<float>(block, AccessNode::ids); }, "handle.isNumeric()",
                 "handle.isNumeric()");
    ExpectRaised([&] { SetPlugValue<int>(node, stray, 1); }, "!plug.isNull()", "!plug.isNull()");
    ExpectRaised([&] { SetPlugValue<MString>(node, stray, MString("x")); }, "!plug.isNull()", "!plug.isNull()");
    ExpectRaised([&] { GetAttributeValue<MString>(node, stray); }, "Attribute not found in object", "!plug.isNull()");
    ExpectRaised([&] { user->GetPlug(stray); }, "Plug not found", "!result.isNull()");
    ExpectRaised([&] { SetPlugArrayValue(MPlug(), std::vector<int>{1}); }, "!plug.isNull()", "!plug.isNull()");
    for (auto read : {+[](MDataBlock&b, const MObject&a) { GetDataBlockInputHandle(b, a); },
                      +[](MDataBlock&b, const MObject&a) { GetDataBlockOutputHandle(b, a); },
                      +[](MDataBlock&b, const MObject&a) { GetDataBlockInputArrayHandle(b, a); },
                      +[](MDataBlock&b, const MObject&a) { GetDataBlockOutputArrayHandle(b, a); },
                      +[](MDataBlock&b, const MObject&a) { GetDataHandleIntArray(b, a); }})
    {
        ExpectRaised(
            [&]
            {
                MDataBlock block = Block();
                read(block, stray);
            },
            status, status);
    }
    // A failed plain read is only reported.
    EXPECT_EQ(GetPlugValue(MPlug()), MString());
}

TEST_F(MayaDataAccess, IntArraysReadEmptyUntilSetAndModifierWritesWait)
{
    EXPECT_TRUE(Ids().empty()) << "never set";
    const MPlug plug = user->GetPlug(AccessNode::ids);
    SetPlugArrayValue(plug, std::vector<int>{4, -1, 9});
    EXPECT_EQ(Ids(), (std::vector<int>{4, -1, 9}));

    MDGModifier modifier;
    const int later[] = {5, 6};
    SetPlugArrayValue(plug, Zantiv::Span<const int>(later, 2), &modifier);
    EXPECT_EQ(Ids(), (std::vector<int>{4, -1, 9})) << "not before doIt";
    ASSERT_TRUE(modifier.doIt());
    EXPECT_EQ(Ids(), (std::vector<int>{5, 6}));
    ASSERT_TRUE(modifier.undoIt());
    EXPECT_EQ(Ids(), (std::vector<int>{4, -1, 9}));

    SetPlugArrayValue(plug, Zantiv::Span<const int>());
    EXPECT_TRUE(Ids().empty()) << "zero values write an empty array";
    EXPECT_EQ(MFnIntArrayData(CreateIntArrayData({3})).array().length(), 1u);
}

TEST_F(MayaDataAccess, FloatAndVectorArraysKeepTheirValues)
{
    const float weights[] = {0.5f, 1.5f};
    SetPlugArrayValue(user->GetPlug(AccessNode::weights), Zantiv::Span<const float>(weights, 2));
    MObject data;
    ASSERT_TRUE(user->GetPlug(AccessNode::weights).getValue(data));
    const MFloatArray floats = MFnFloatArrayData(data).array();
    ASSERT_EQ(floats.length(), 2u);
    EXPECT_EQ(floats[1], 1.5f);

    const Zantiv::Geometry::Vector3 offsets[] = {Zantiv::Geometry::Vector3(1, 2, 3)};
    SetPlugArrayValue(user->GetPlug(AccessNode::offsets), Zantiv::Span<const Zantiv::Geometry::Vector3>(offsets, 1));
    ASSERT_TRUE(user->GetPlug(AccessNode::offsets).getValue(data));
    const MVectorArray vectors = MFnVectorArrayData(data).array();
    ASSERT_EQ(vectors.length(), 1u);
    EXPECT_EQ(vectors[0], MVector(1, 2, 3));
}

TEST_F(MayaDataAccess, CopyDataBlockValueCopiesAndCleansOrStopsAtAFailure)
{
    SetPlugValue<float>(node, AccessNode::amount, 4.0f);
    MDataBlock block = Block();
    ASSERT_TRUE(CopyDataBlockValue(block, AccessNode::amount, AccessNode::copied));
    EXPECT_EQ(block.outputValue(AccessNode::copied).asFloat(), 4.0f);
    EXPECT_TRUE(block.isClean(AccessNode::copied));

    MFnNumericAttribute numeric;
    const MObject stray = numeric.create("stray", "st", MFnNumericData::kFloat, 0);
    SetPlugValue<float>(node, AccessNode::amount, 6.0f);
    MDataBlock again = Block();
    EXPECT_FALSE(CopyDataBlockValue(again, stray, AccessNode::copied));
    EXPECT_EQ(LastCondition().rfind("status: ", 0), 0u);
    EXPECT_FALSE(again.isClean(AccessNode::copied)) << "a failed copy leaves the output dirty";
}

MObject MakeCurve(double x)
{
    MFnNurbsCurveData dataFn;
    MObject data = dataFn.create();
    MPointArray points;
    points.append(MPoint(x, 0, 0));
    points.append(MPoint(x, 1, 0));
    MDoubleArray knots;
    knots.append(0);
    knots.append(1);
    MFnNurbsCurve curve;
    MStatus status;
    curve.create(points, knots, 1, MFnNurbsCurve::kOpen, false, false, data, &status);
    EXPECT_TRUE(status);
    MMatrix up;
    up[3][1] = 10.0;
    MFnGeometryData(data).setMatrix(up);
    return data;
}

TEST_F(MayaDataAccess, CurveArraysSkipEmptyElementsAndKeepTheirMatrices)
{
    MDataBlock block = Block();
    MArrayDataHandle output = block.outputArrayValue(AccessNode::curves);
    MArrayDataBuilder builder = output.builder();
    builder.addElement(0).set(MakeCurve(1.0));
    builder.addElement(2);
    builder.addElement(5).set(MakeCurve(3.0));
    ASSERT_TRUE(output.set(builder));

    std::vector<MMatrix> matrices{MMatrix()};
    const std::vector<MObject> local = GetObjectArrayFromDataHandle(block, AccessNode::curves, 0, &matrices);
    ASSERT_EQ(local.size(), 2u);
    ASSERT_EQ(matrices.size(), 2u);
    EXPECT_EQ(matrices[1](3, 1), 10.0);
    MPoint first;
    MFnNurbsCurve(local[1]).getCV(0, first);
    EXPECT_EQ(first, MPoint(3, 0, 0));

    const std::vector<MObject> world = GetObjectArrayFromDataHandle(block, AccessNode::curves, WorldSpaceGeometry);
    ASSERT_EQ(world.size(), 2u);
    MFnNurbsCurve(world[0]).getCV(0, first);
    EXPECT_EQ(first, MPoint(1, 10, 0));
}

TEST_F(MayaDataAccess, InputMeshComesWithItsTransform)
{
    MFnMeshData dataFn;
    MObject data = dataFn.create();
    MFloatPointArray points;
    points.append(MFloatPoint(0, 0, 0));
    points.append(MFloatPoint(1, 0, 0));
    points.append(MFloatPoint(0, 1, 0));
    MIntArray counts;
    counts.append(3);
    MIntArray connects;
    for (int i : {0, 1, 2})
    {
        connects.append(i);
    }
    MFnMesh mesh;
    MStatus status;
    mesh.create(3, 1, points, counts, connects, data, &status);
    ASSERT_TRUE(status);
    MMatrix shift;
    shift[3][0] = 5.0;
    MFnGeometryData(data).setMatrix(shift);
    ASSERT_TRUE(user->GetPlug(AccessNode::mesh).setValue(data));

    MDataBlock block = Block();
    MMatrix matrix;
    MPoint point;
    const MObject local = GetInputMeshWithTransform(block, AccessNode::mesh, 0, &matrix);
    EXPECT_EQ(matrix(3, 0), 5.0);
    MFnMesh(local).getPoint(1, point);
    EXPECT_EQ(point, MPoint(1, 0, 0));
    const MObject world = GetInputMeshWithTransform(block, AccessNode::mesh, WorldSpaceGeometry);
    MFnMesh(world).getPoint(1, point);
    EXPECT_EQ(point, MPoint(6, 0, 0));
}

TEST_F(MayaDataAccess, SharedDataLivesWhileAnyHolderDoes)
{
    MDataBlock block = Block();
    {
        SharedData<CountData> data = SharedData<CountData>::CreateNew(CountData::id);
        ASSERT_TRUE(data);
        data->count = 12;
        SharedData<CountData> copy = data;
        SetDataBlockOutputData(block, AccessNode::counted, copy);
    }
    EXPECT_TRUE(block.isClean(AccessNode::counted));
    MFnPluginData read(block.outputValue(AccessNode::counted).data());
    const auto* held = dynamic_cast<const CountData*>(read.constData());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->count, 12);

    ExpectRaised([] { SharedData<CountData>::CreateNew(MTypeId(0x7f00, 99)); }, "status", "status");
}

TEST_F(MayaDataAccess, PlugDataHandleWritesDataToItsPlug)
{
    MPlug plug(node, AccessNode::counted);
    {
        PlugDataHandle handle(plug);
        EXPECT_FALSE(handle.GetPlug().isNull());
        SharedData<CountData> data = SharedData<CountData>::CreateNew(CountData::id);
        data->count = 7;
        handle.SetDataToPlug(data.get());
    }
    SharedData<CountData> read;
    read.Reset(plug);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->count, 7) << "the handle's data reached the plug";

    PlugDataHandle handle(plug);
    handle.Reset();
    EXPECT_TRUE(handle.GetPlug().isNull()) << "reset gives the handle back";
    handle.Reset(MPlug());
    EXPECT_TRUE(handle.GetPlug().isNull()) << "a null plug leaves the object empty";
    EXPECT_TRUE(handle.WriteToPlug()) << "nothing to write";
}

TEST_F(MayaDataAccess, PlugWritersWriteTheGivenPlug)
{
    const MPlug amount(node, AccessNode::amount);
    SetPlugValue(amount, 1.5f);
    EXPECT_EQ(amount.asFloat(), 1.5f);
    ExpectRaised([] { SetPlugValue(MPlug(), 2.0f); }, "!plug.isNull()", "!plug.isNull()");

    ASSERT_TRUE(Load());
    ASSERT_TRUE(Mel("createNode dataAccessTestNode -n access2"));
    const MPlug first(node, AccessNode::hair);
    const MPlug second(GetDepNodeByName("access2"), AccessNode::hair);
    const auto vertexCount = [](const MPlug& plug)
    {
        SharedData<HairData> read;
        read.Reset(plug);
        return read ? read->GetHairPointer()->GetVertexCount() : -1;
    };
    {
        SharedData<HairData> made =
            SharedData<HairData>::CreateNew(Zantiv::Plugins::Autodesk::Maya::Hirsuvel::GetMTypeId<HairData>());
        made->GetHairPointer()->SetVertexCount(3, false);
        SetPlugValue(node, AccessNode::hair, made);
        EXPECT_EQ(vertexCount(first), 3) << "new data reaches the attribute's plug";

        SharedData<HairData> read;
        read.Reset(first);
        ASSERT_TRUE(read);
        read->GetHairPointer()->SetVertexCount(5, false);
        SetPlugValue(first, read);
        EXPECT_EQ(vertexCount(first), 5) << "data read from the plug goes back to it";
        EXPECT_EQ(vertexCount(second), -1);
        SetPlugValue(second, read);
        EXPECT_EQ(vertexCount(second), 5) << "data read from another plug reaches the given plug";
        EXPECT_EQ(vertexCount(first), 5);
        ExpectRaised([&] { SetPlugValue(MPlug(), made); }, "!plug.isNull()", "!plug.isNull()");
    }
    ASSERT_TRUE(Unload());
}

TEST_F(MayaDataAccess, HairDataOnOutputsAndArrayElementValues)
{
    ASSERT_TRUE(Load());
    MDataBlock block = Block();
    MMatrix matrix;
    matrix(0, 0) = 7.0;
    EXPECT_EQ(GetOutputHairData(block, AccessNode::hair, &matrix), nullptr) << "no data yet";
    SharedData<HairData> data =
        SharedData<HairData>::CreateNew(Zantiv::Plugins::Autodesk::Maya::Hirsuvel::GetMTypeId<HairData>());
    ASSERT_TRUE(data);
    data->GetHairPointer()->SetVertexCount(4, false);
    MMatrix shift;
    shift(3, 2) = 2.0;
    data->setMatrix(shift);
    SetDataBlockOutputData(block, AccessNode::hair, data);
    HairData* held = GetOutputHairData(block, AccessNode::hair, &matrix);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetHairPointer()->GetVertexCount(), 4);
    EXPECT_EQ(matrix, shift);
    SetDataBlockOutputData(block, AccessNode::hair, SharedData<CountData>::CreateNew(CountData::id));
    EXPECT_EQ(GetOutputHairData(block, AccessNode::hair), nullptr) << "other data";

    MArrayDataHandle numbers = block.outputArrayValue(AccessNode::numbers);
    MArrayDataBuilder numberBuilder = numbers.builder();
    numberBuilder.addElement(0).setInt(3);
    numberBuilder.addElement(5).setInt(-2);
    ASSERT_TRUE(numbers.set(numberBuilder));
    std::vector<int> ints{9};
    MArrayDataHandle readNumbers = block.outputArrayValue(AccessNode::numbers);
    GetDataHandleArrayValue(readNumbers, ints);
    EXPECT_EQ(ints, std::vector<int>({9, 3, -2})) << "appended in element order";

    MArrayDataHandle directions = block.outputArrayValue(AccessNode::directions);
    MArrayDataBuilder directionBuilder = directions.builder();
    directionBuilder.addElement(1).set3Double(1, 2, 3);
    ASSERT_TRUE(directions.set(directionBuilder));
    std::vector<MVector> vectors;
    MArrayDataHandle readDirections = block.outputArrayValue(AccessNode::directions);
    GetDataHandleArrayValue(readDirections, vectors);
    ASSERT_EQ(vectors.size(), 1u);
    EXPECT_EQ(vectors[0], MVector(1, 2, 3));
    ASSERT_TRUE(Unload());
}

TEST(MayaDataAccessParameters, IndexMapLeavesTheExcludedNamesOut)
{
    const Zantiv::Core::ParameterContainerDefinition definition(
        "Test",
        {Zantiv::Core::ParameterDefinition("first", 0, {L"a"}), Zantiv::Core::ParameterDefinition("second", 0, {L"a"}),
         Zantiv::Core::ParameterDefinition("third", 0, {L"a"})});
    const auto indices = Hirsuvel::MakeParameterIndexMap(definition, {"second"});
    EXPECT_EQ(indices.size(), 2u);
    EXPECT_EQ(indices.at("first"), 0);
    EXPECT_EQ(indices.at("third"), 2);
}

} // namespace MayaDataAccessTests
