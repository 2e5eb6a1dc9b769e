// The expression text of a node attribute: path splitting, the empty text, line ends and quoting kept exact, the
// change signal for this attribute only, and the hair look-up failures.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/MayaExpressionProvider.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Tests/Support/CheckRecorder.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MPxNode.h>

#include <stdexcept>
#include <string>

namespace MayaExpressionProviderTests
{
using Zantiv::Plugins::Autodesk::Maya::MayaExpressionProvider;
using Zantiv::Testing::Mel;
using Zantiv::Testing::RegisterTestNode;

/// A node of the plug-in's block with a strands input and output that never hold hair.
class StrandsNode : public MPxNode
{
public:
    static void* Create() { return new StrandsNode(); }
    static MStatus Initialize()
    {
        using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
        MObject input;
        MObject output;
        MakeRowAttribute(InputStrandsRow(input, "input"));
        MakeRowAttribute(OutputStrandsRow(output, "output"));
        addAttribute(input);
        return addAttribute(output);
    }
};

class ExpressionProviderTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        Mel("createNode transform -n carrier");
        Mel("addAttr -ln expression -dt \"string\" carrier");
        Mel("addAttr -ln other -dt \"string\" carrier");
    }
    static std::string Stored() { return MGlobal::executeCommandStringResult("getAttr carrier.expression").asChar(); }
};

TEST_F(ExpressionProviderTest, ThePathSplitsIntoNodeAndAttributeAndAnEmptyTextReadsZero)
{
    MayaExpressionProvider provider("carrier.expression");
    EXPECT_STREQ(provider.GetAttributeName().asChar(), "expression");
    EXPECT_STREQ(provider.GetPlugPath().asChar(), "carrier.expression");
    EXPECT_TRUE(provider.Update());
    EXPECT_EQ(provider.GetExpression(), "0");
}

TEST_F(ExpressionProviderTest, TextIsStoredExactlyWithCrLfBecomingLf)
{
    MayaExpressionProvider provider("carrier.expression");
    provider.SetExpression("a = 1\r\nb = 2\r\n");
    EXPECT_EQ(Stored(), "a = 1\nb = 2\n");
    const std::string tricky = "s = \"it's\" + '\\\\' + \"\"\"x\"\"\"\nprint(s) # \\n stays\ra";
    provider.SetExpression(tricky);
    EXPECT_EQ(Stored(), tricky);
    EXPECT_EQ(provider.GetExpression(), tricky);
}

TEST_F(ExpressionProviderTest, OnlySettingThisAttributeSignalsAChange)
{
    MayaExpressionProvider provider("carrier.expression");
    int changes = 0;
    QObject::connect(&provider, &MayaExpressionProvider::ExpressionChanged, [&changes] { ++changes; });
    Mel("setAttr -type \"string\" carrier.other \"x\"");
    EXPECT_EQ(changes, 0);
    Mel("setAttr -type \"string\" carrier.expression \"y\"");
    EXPECT_EQ(changes, 1);
    provider.SetExpression("z");
    EXPECT_EQ(changes, 2);
}

TEST_F(ExpressionProviderTest, HairLookUpsFailWithTheirOwnErrors)
{
    Zantiv::Testing::CheckRecorder checks;
    MayaExpressionProvider plain("carrier.expression");
    EXPECT_THROW(plain.GetHair(), std::logic_error) << "a node without a stack plug";

    ASSERT_TRUE(RegisterTestNode<StrandsNode>("ExpressionTestNodes", "strandsNode",
                                              MTypeId(Zantiv::Plugins::Autodesk::Maya::Hirsuvel::TypeIdBlock, 252)));
    Mel("createNode strandsNode -n strands");
    Mel("createNode strandsNode -n upstream");
    ASSERT_TRUE(Mel("connectAttr upstream.outputStrands strands.inputStrands"));
    Mel("addAttr -ln expression -dt \"string\" strands");
    MayaExpressionProvider empty("strands.expression");
    try
    {
        empty.GetHair();
        ADD_FAILURE() << "no exception";
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ(e.what(), "Could not get Hair or Guides Data from plug 'strands.inputStrands'");
    }
    EXPECT_TRUE(Shown(2, "Could not get Hair or Guides Data from plug 'strands.inputStrands'"));
}

} // namespace MayaExpressionProviderTests
