#include "Core/OperatorDefinitionLibraryBase.h"
#include "Core/TemplateObjectDefinitions.h"

#include "CoreTestSupport.h"
#include "NativeTools/PathTools.h"
#include "NativeTools/SystemTools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace Zantiv::Core
{
namespace OperatorDefinitionLibraryTests
{

namespace
{

/// Sets or clears an environment variable for the length of a test.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const char* value)
        : name_(name)
    {
        const char* old = std::getenv(name);
        hadValue_ = old != nullptr;
        oldValue_ = old != nullptr ? old : "";
        if (value != nullptr)
        {
            ::setenv(name, value, 1);
        }
        else
        {
            ::unsetenv(name);
        }
    }
    ~ScopedEnvironment()
    {
        if (hadValue_)
        {
            ::setenv(name_, oldValue_.c_str(), 1);
        }
        else
        {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    bool hadValue_;
    std::string oldValue_;
};

TEST(OperatorDefinitionLibrary, FindsDefinitionsByExactNameAndId)
{
    const Tests::TestLibrary& library = Tests::GetTestLibrary();
    const OperatorDefinition* sphere = library.GetDefinition(OperatorType_Sphere);
    ASSERT_NE(sphere, nullptr);
    EXPECT_STREQ(sphere->GetName(), "Sphere");
    ASSERT_EQ(sphere->GetParameterDefinitions().size(), 1u);
    const ParameterDefinition& radius = sphere->GetParameterDefinition(0);
    EXPECT_STREQ(radius.name, "radius");
    EXPECT_EQ(radius.defaultValue.GetFloat(), 50.0f);
    EXPECT_EQ(radius.kind, ParameterKind_Distance);

    EXPECT_EQ(library.FindDefinition("PolygonMesh")->type, OperatorType_PolygonMesh);
    EXPECT_EQ(library.GetDefinition(OperatorType_PolylineMesh)->GetName(), std::string("PolylineMesh"));
    EXPECT_EQ(library.GetDefinition(OperatorType_Curves)->GetName(), std::string("Curves"));
    EXPECT_EQ(library.FindDefinition("polygonmesh"), nullptr);
    EXPECT_EQ(library.FindDefinition("PolygonMesh "), nullptr);
    EXPECT_EQ(library.FindDefinition(""), nullptr);
    EXPECT_EQ(library.FindDefinition(nullptr), nullptr);
    EXPECT_EQ(library.GetDefinition(OperatorType_Invalid), nullptr);
    EXPECT_EQ(library.GetDefinition(17), nullptr);

    EXPECT_EQ(sphere->FindParameterDefinition("radius"), &radius);
    EXPECT_EQ(sphere->FindParameterDefinition("Radius"), nullptr);
}

TEST(OperatorDefinitionLibrary, RefusesARepeatedId)
{
    Tests::TestLibrary library;
    const OperatorDefinition impostor("Impostor", OperatorType_Sphere, {});
    try
    {
        library.AddDefinition(impostor);
        FAIL() << "a repeated id was accepted";
    }
    catch (const std::logic_error& error)
    {
        EXPECT_STREQ(error.what(), "GetDefinition( definition.type ) == nullptr");
    }
    EXPECT_EQ(library.FindDefinition("Impostor"), nullptr);
    EXPECT_STREQ(library.GetDefinition(OperatorType_Sphere)->GetName(), "Sphere");
}

TEST(OperatorDefinitionLibrary, GroomFolderFollowsTheVariableOrTheCommonDataFolder)
{
    const std::wstring defaultFolder = CombinePath(
        CombinePath(CombinePath(std::wstring_view(GetCommonAppDataFolder()), L"Zantiv"), L"HirsuvelMaya"), L"Grooms");
    {
        const ScopedEnvironment unset("HIRSUVEL_TEST_GROOMS_DIR", nullptr);
        EXPECT_EQ(GetDataDirectory(L"HirsuvelMaya", L"Grooms", "HIRSUVEL_TEST_GROOMS_DIR"), defaultFolder);
    }
    {
        const ScopedEnvironment empty("HIRSUVEL_TEST_GROOMS_DIR", "");
        EXPECT_EQ(GetDataDirectory(L"HirsuvelMaya", L"Grooms", "HIRSUVEL_TEST_GROOMS_DIR"), defaultFolder);
    }
    {
        const ScopedEnvironment set("HIRSUVEL_TEST_GROOMS_DIR", "/srv/gr\xC3\xBCme ");
        EXPECT_EQ(GetDataDirectory(L"HirsuvelMaya", L"Grooms", "HIRSUVEL_TEST_GROOMS_DIR"), L"/srv/gr\u00FCme ");

        Tests::TestLibrary library;
        EXPECT_EQ(library.GetGroomDirectory(), L"/srv/gr\u00FCme ");
        library.SetGroomDirectory(L"/elsewhere");
        EXPECT_EQ(library.GetGroomDirectory(), L"/elsewhere");
        EXPECT_EQ(library.GetDefaultGroomDirectory(), L"/srv/gr\u00FCme ");
        EXPECT_STREQ(library.GetGroomFileExtension(), L".hvmaya");
        EXPECT_STREQ(library.GetGroomFormatName(), "MayaGroom");
    }
}

} // namespace

} // namespace OperatorDefinitionLibraryTests
} // namespace Zantiv::Core
