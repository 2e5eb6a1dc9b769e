// Node types seen from outside their initializers: extension attributes reach the nodes of the type and of the
// types derived from it, existing and new ones, and are refused for unknown types and names in use.
#include "MayaTestSupport.h"

#include <maya/MFnNumericAttribute.h>
#include <maya/MNodeClass.h>

namespace NodeClassTests
{
using namespace MayaTest;

class NodeClass : public SceneTest
{
};

TEST_F(NodeClass, ExtensionAttributesReachEveryNodeOfTheTypeAndItsDerivedTypes)
{
    ASSERT_TRUE(Mel("createNode gravityField -n before"));
    MFnNumericAttribute numeric;
    MObject strength = numeric.create("hvExtensionStrength", "hves", MFnNumericData::kFloat, 2.5);
    ASSERT_TRUE(MNodeClass("field").addExtensionAttribute(strength));
    EXPECT_EQ(MNodeClass("field").typeName(), "field");
    EXPECT_FALSE(MNodeClass("field").attribute("hvExtensionStrength").isNull());
    ASSERT_TRUE(Mel("createNode uniformField -n after"));
    for (const char* node : {"before", "after"})
    {
        EXPECT_DOUBLE_EQ(MelDouble(std::string("getAttr ") + node + ".hves"), 2.5) << node;
    }
    ASSERT_TRUE(Mel("setAttr before.hvExtensionStrength 4"));
    EXPECT_DOUBLE_EQ(MelDouble("getAttr before.hvExtensionStrength"), 4.0);
    EXPECT_DOUBLE_EQ(MelDouble("getAttr after.hvExtensionStrength"), 2.5);
    EXPECT_FALSE(Mel("getAttr persp.hvExtensionStrength")) << "a transform is no field";

    MObject other = numeric.create("hvOther", "hvo", MFnNumericData::kInt, 0.0);
    EXPECT_FALSE(MNodeClass("noSuchType").addExtensionAttribute(other));
    EXPECT_EQ(MNodeClass("noSuchType").typeName(), "");
    MObject taken = numeric.create("magnitude", "hvm", MFnNumericData::kInt, 0.0);
    EXPECT_FALSE(MNodeClass("field").addExtensionAttribute(taken)) << "a name the type uses";
}

} // namespace NodeClassTests
