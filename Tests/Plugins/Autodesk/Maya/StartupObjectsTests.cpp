// What exists before the load: the operator definition library, the physics visualiser defaults and the
// expression variables; and the render settings data type.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/RenderSettingsData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/DefaultVisualizerSettings.h"
#include "Plugins/Hirsuvel/Private/OperatorDefinitionLibrary.h"
#include "Private/Hair/CommonHairSA.h"
#include "Private/HvSeExpr.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace StartupObjectsTests
{
using namespace Zantiv;
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;

TEST(OperatorDefinitionLibrary, HoldsTheTabledDefinitionsOnly)
{
    const auto& library = Plugins::Hirsuvel::GetOperatorDefinitionLibrary();
    EXPECT_EQ(library.FindDefinition("Shells"), nullptr);
    for (const int id : {17, 24, 25, 28, 29, 30, 37})
    {
        EXPECT_EQ(library.GetDefinition(Core::OperatorType(id)), nullptr) << id;
    }
    const struct
    {
        int id;
        const char* name;
    } cases[] = {{10000, "PolygonMesh"}, {10002, "PolylineMesh"}, {23, "Cache"},  {2, "EditGuides"},
                 {38, "Scatter"},        {12, "RenderSettings"},  {34, "Weaver"}, {33, "AdoptExternalGuides"},
                 {22, "HairDynamics"}};
    for (const auto& c : cases)
    {
        const Core::OperatorDefinition* definition = library.GetDefinition(Core::OperatorType(c.id));
        ASSERT_NE(definition, nullptr) << c.id;
        EXPECT_STREQ(definition->name, c.name);
    }
    EXPECT_EQ(std::wstring(library.GetGroomFileExtension()), L".hvmaya");
    EXPECT_EQ(std::string(library.GetGroomFormatName()), "MayaGroom");
}

TEST(OperatorDefinitionLibrary, AnEmptyFolderVariableGivesTheDefaultFolder)
{
    ::setenv("HIRSUVEL_MAYA_GROOMS_DIR", "", 1);
    const std::wstring folder = Plugins::Hirsuvel::OperatorDefinitionLibrary().GetDefaultGroomDirectory();
    EXPECT_NE(folder.find(L"Zantiv/HirsuvelMaya/Grooms"), std::wstring::npos)
        << std::string(folder.begin(), folder.end());
    ::setenv("HIRSUVEL_MAYA_GROOMS_DIR", "/somewhere/grooms", 1);
    EXPECT_EQ(Plugins::Hirsuvel::OperatorDefinitionLibrary().GetGroomDirectory(), L"/somewhere/grooms");
}

TEST(DefaultVisualizerSettings, DrawsParticlesAtSizeOneWithEverythingShown)
{
    EXPECT_EQ(DefaultVisualizerSettings.particleSize, 1.0f);
    EXPECT_EQ(DefaultVisualizerSettings.velocityScale, 0.1f);
    EXPECT_EQ(DefaultVisualizerSettings.constraintMaxForce, 1.0f);
    EXPECT_EQ(DefaultVisualizerSettings.contactScale, 0.5f);
    EXPECT_EQ(static_cast<unsigned>(DefaultVisualizerSettings.mode), 0x1FFFFu);
    EXPECT_EQ(DefaultVisualizerSettings.constraintColorStrained.data[1], 0.5f);
    EXPECT_EQ(DefaultVisualizerSettings.contactColor.data[0], 0.5f);
}

/// A hair without strands or channels.
class EmptyHair final : public Hirsuvel::CommonHairSA
{
public:
    HairBaseSA* CreateNew() const override { return new EmptyHair(); }
};

TEST(ExpressionVariables, TheSevenBuiltInVariablesComeFirstInOrder)
{
    EmptyHair hair;
    const auto variables = Hirsuvel::GetExpressionVariables(hair);
    const char* const names[] = {"index", "strandId", "strandIndex", "point", "P", "u", "v"};
    ASSERT_EQ(variables.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i)
    {
        EXPECT_EQ(variables[i].name, names[i]);
    }
    EXPECT_FALSE(variables[2].perStrand) << "strandIndex is offered per vertex only";
    EXPECT_FALSE(variables[3].perStrand) << "point is offered per vertex only";
    EXPECT_EQ(variables[4].dimension, 3);
}

TEST(RenderSettingsData, CopiesRecordsAndKeepsItsOwnDefault)
{
    RenderSettingsData empty;
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_EQ(empty.GetPropertiesForGroup(3), nullptr);
    EXPECT_EQ(empty.name(), MString("RenderSettingsData"));

    RenderSettingsData source;
    for (const char* pattern : {"34", "7", ""})
    {
        source.GetProperties().GetOrAddProperties(pattern).SetRadius(float(std::strlen(pattern)));
    }
    RenderSettingsData target;
    const auto* ownDefault = target.GetDefaultProperties();
    target.copy(source);
    ASSERT_EQ(target.GetCount(), 3);
    EXPECT_STREQ(target.GetProperties(1)->GetStrandGroupPattern(), "7");
    EXPECT_EQ(target.GetPropertiesForGroup(7)->GetRadius(), 1.0f);
    EXPECT_EQ(target.GetPropertiesForGroup(2)->GetRadius(), 0.0f) << "the record of the empty pattern";
    EXPECT_EQ(target.GetDefaultProperties(), ownDefault);

    target.copy(target);
    EXPECT_EQ(target.GetCount(), 3) << "a copy onto itself changes nothing";
    std::ostringstream out;
    EXPECT_TRUE(target.writeASCII(out));
    EXPECT_TRUE(target.writeBinary(out));
    EXPECT_TRUE(out.str().empty()) << "scenes hold no render settings";
}
} // namespace StartupObjectsTests
