// The operator node as parameter container: each typed value reaches its attribute (angles in radians,
// enumerations as field indices, arrays as data objects), unmapped and -1 indices, the type-check message, and the
// reverse look-up of an attribute's parameter.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaParameterContainer.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Support/CheckRecorder.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MFnEnumAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnStringData.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MFnUnitAttribute.h>
#include <maya/MPxNode.h>

#include <stdexcept>
#include <string>

namespace MayaParameterContainerTests
{
using Zantiv::Core::MakeVector3;
using Zantiv::Core::Vector3;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::MayaParameterContainer;
using Zantiv::Testing::CreateTestNode;
using Zantiv::Testing::Mel;
using Zantiv::Testing::RegisterTestNode;

enum Parameter
{
    Count,
    Mode,
    Angle,
    Amount,
    Flag,
    Label,
    Direction,
    Indices,
    Weights,
    Offsets,
    Unmapped,
};

class ParameterNode : public MPxNode, public MayaParameterContainer
{
public:
    static void* Create() { return new ParameterNode(); }
    static MStatus Initialize()
    {
        MFnNumericAttribute numeric;
        MFnEnumAttribute enumeration;
        MFnUnitAttribute unit;
        MFnTypedAttribute typed;
        Map(Count, numeric.create("count", "cnt", MFnNumericData::kInt, 0.0));
        MObject mode = enumeration.create("mode", "md", 0);
        enumeration.addField("Off", 0);
        enumeration.addField("Soft", 1);
        enumeration.addField("Hard", 2);
        Map(Mode, mode);
        Map(Angle, unit.create("twist", "tw", MFnUnitAttribute::kAngle, 0.0));
        Map(Amount, numeric.create("amount", "amt", MFnNumericData::kFloat, 0.0));
        Map(Flag, numeric.create("flag", "fl", MFnNumericData::kBoolean, 0.0));
        Map(Label, typed.create("label", "lb", MFnData::kString, MFnStringData().create("")));
        Map(Direction, numeric.create("direction", "dir", MFnNumericData::k3Double, 0.0));
        Map(Indices, typed.create("indices", "ids", MFnData::kIntArray));
        Map(Weights, typed.create("weights", "wts", MFnData::kFloatArray));
        Map(Offsets, typed.create("offsets", "ofs", MFnData::kVectorArray));
        return MS::kSuccess;
    }
    const std::map<std::string, int>& GetParameterIndexMap() const override
    {
        static const std::map<std::string, int> names = {{"count", Count}, {"mode", Mode}, {"twist", Angle}};
        return names;
    }
    const std::map<std::int32_t, MObject>& GetParameterAttributeMap() const override { return paramPlugs; }
    MDataBlock GetDataBlock() const override { return const_cast<ParameterNode*>(this)->forceCache(); }

    static std::map<std::int32_t, MObject> paramPlugs;

private:
    static void Map(int index, const MObject& attribute)
    {
        addAttribute(attribute);
        paramPlugs[index] = attribute;
    }
};
std::map<std::int32_t, MObject> ParameterNode::paramPlugs;

class ParameterContainerTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(RegisterTestNode<ParameterNode>("ParameterTestNodes", "parameterNode", MTypeId(0x7f00, 40)));
        container_ = CreateTestNode<ParameterNode>("parameterNode", "params");
        ASSERT_NE(container_, nullptr);
    }
    static double Attribute(const std::string& plug)
    {
        double value = 0.0;
        MGlobal::executeCommand(MString(("getAttr params." + plug).c_str()), value);
        return value;
    }
    ParameterNode* container_ = nullptr;
};

TEST_F(ParameterContainerTest, ScalarsReachTheirAttributes)
{
    container_->SetInt(Count, 7);
    container_->SetInt(Mode, 2);
    container_->SetFloat(Amount, 0.25f);
    container_->SetBool(Flag, true);
    container_->SetFloat(Angle, 3.14159f);
    MGlobal::executeCommand("currentUnit -angle degree");
    EXPECT_NEAR(Attribute("twist"), 180.0, 1e-3) << "Maya shows degrees";
    std::int32_t count = 0, mode = 0;
    float amount = 0.0f, angle = 0.0f;
    bool flag = false;
    container_->GetInt(Count, count);
    container_->GetInt(Mode, mode);
    container_->GetFloat(Amount, amount);
    container_->GetFloat(Angle, angle);
    container_->GetBool(Flag, flag);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(Attribute("mode"), 2.0);
    EXPECT_FLOAT_EQ(amount, 0.25f);
    EXPECT_NEAR(angle, 3.14159f, 1e-5f);
    EXPECT_TRUE(flag);
    EXPECT_EQ(container_->GetParameterIndex("twist"), Angle);
    EXPECT_EQ(container_->GetParameterIndex("amount"), -1);
}

TEST_F(ParameterContainerTest, StringsAndVectorsRoundTripAndTheStringIsACopy)
{
    container_->SetString(Label, L"gr\u00FCn");
    const wchar_t* label = nullptr;
    container_->GetString(Label, label);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(std::wstring(label), L"gr\u00FCn");
    Mel("setAttr -type \"string\" params.label \"changed\"");
    EXPECT_EQ(std::wstring(label), L"gr\u00FCn") << "the text read stays as it was read";

    container_->SetVector3(Direction, MakeVector3(1.0f, -2.0f, 0.5f));
    Vector3 direction = MakeVector3(0.0f, 0.0f, 0.0f);
    container_->GetVector3(Direction, direction);
    EXPECT_EQ(direction, MakeVector3(1.0f, -2.0f, 0.5f));
}

TEST_F(ParameterContainerTest, ArraysAreDataObjectsAndAnEmptyAttributeReadsEmpty)
{
    std::vector<std::int32_t> indices = {9};
    container_->GetIntArray(Indices, indices);
    EXPECT_TRUE(indices.empty());

    const std::vector<std::int32_t> writtenIndices = {3, 1, 4};
    const std::vector<float> writtenWeights = {0.5f, 0.25f};
    const std::vector<Vector3> writtenOffsets = {MakeVector3(1, 2, 3), MakeVector3(-1, 0, 1)};
    container_->SetIntArray(Indices, Zantiv::MakeSpan(writtenIndices));
    container_->SetFloatArray(Weights, Zantiv::MakeSpan(writtenWeights));
    container_->SetVector3Array(Offsets, Zantiv::MakeSpan(writtenOffsets));
    std::vector<float> weights;
    std::vector<Vector3> offsets;
    container_->GetIntArray(Indices, indices);
    container_->GetFloatArray(Weights, weights);
    container_->GetVector3Array(Offsets, offsets);
    EXPECT_EQ(indices, writtenIndices);
    EXPECT_EQ(weights, writtenWeights);
    EXPECT_EQ(offsets, writtenOffsets);
}

TEST_F(ParameterContainerTest, MinusOneIsIgnoredSilentlyAndAnUnmappedIndexIsReported)
{
    Zantiv::Testing::CheckRecorder checks;
    std::int32_t value = 42;
    container_->SetInt(-1, 5);
    container_->GetInt(-1, value);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(checks.Count(), 0u);
    container_->GetInt(Unmapped, value);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(checks.LastCondition(), "plugIterator != paramPlugs.end()");
}

TEST_F(ParameterContainerTest, AWrongTypeIsReportedWithTheNodeAndAttributeAndThrown)
{
    Zantiv::Testing::CheckRecorder checks;
    try
    {
        container_->SetFloat(Label, 1.0f);
        ADD_FAILURE() << "no exception";
    }
    catch (const std::logic_error& e)
    {
        const std::string message = e.what();
        EXPECT_NE(message.find("Node: parameterNode, attribute: "), std::string::npos) << message;
        EXPECT_NE(message.find("label"), std::string::npos) << message;
        EXPECT_NE(message.find("expected type: 1, actual type: 4"), std::string::npos) << message;
    }
    EXPECT_EQ(checks.LastCondition(),
              "actualType == type || actualType == MFnData::kInvalid || actualType == MFnData::kAny");
}

TEST_F(ParameterContainerTest, AnAttributeFindsItsParameter)
{
    EXPECT_EQ(container_->GetParameterIndexOfAttribute(ParameterNode::paramPlugs.at(Weights)), Weights);
    MFnNumericAttribute numeric;
    EXPECT_EQ(container_->GetParameterIndexOfAttribute(numeric.create("other", "oth", MFnNumericData::kInt, 0.0)), -1);
}

} // namespace MayaParameterContainerTests
