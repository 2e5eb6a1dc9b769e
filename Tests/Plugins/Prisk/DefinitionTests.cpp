#include "Plugins/Prisk/Private/OperatorDefinitionLibrary.h"
#include "Plugins/Prisk/Private/PriskOperatorDefinitions.h"

#include <gtest/gtest.h>

#include <vector>

namespace DefinitionTests
{

using namespace Zantiv::Core;
using namespace Zantiv::Plugins::Prisk;

/// One parameter: name, value type, default (a float default as its float value, a boolean as 0 or 1, an
/// enumeration as its entry index), number of enumeration entries and kind.
struct Row
{
    const char* name;
    ParameterType type;
    double defaultValue;
    std::size_t entryCount;
    int kind;
};

const std::vector<Row> PropertiesRows = {
    {"showAsParticles", ParameterType_Bool, false ? 1.0 : 0.0, 0, 0},
    {"density", ParameterType_Float, 1, 0, 0},
    {"initialJitter", ParameterType_Float, 0, 0, 0},
    {"randomSeed", ParameterType_Int, 1, 0, 7},
    {"rigidStiffness", ParameterType_Float, 1, 0, 0},
    {"rigidSpacing", ParameterType_Float, 0.8, 0, 0},
    {"inflatablePressure", ParameterType_Float, 1, 0, 0},
    {"clothStretchStiffness", ParameterType_Float, 1, 0, 0},
    {"clothBendStiffness", ParameterType_Float, 1, 0, 0},
    {"clothTetherStiffness", ParameterType_Float, 0, 0, 0},
    {"clothTetherGive", ParameterType_Float, 0, 0, 0},
    {"clothTearingFactor", ParameterType_Float, 0, 0, 0},
    {"voxelSize", ParameterType_Float, 2, 0, 0},
    {"scaleParticles", ParameterType_Float, 1, 0, 0},
    {"halfWidth", ParameterType_Float, 3, 0, 0},
    {"materialType", ParameterType_Int, 0, 9, 0},
    {"clothTearingSplitDecision", ParameterType_Int, 0, 3, 0},
    {"convexSegmentation", ParameterType_Int, 0, 4, 0},
    {"meshReconstructionType", ParameterType_Int, 0, 2, 0},
    {"textureCoordinateGeneration", ParameterType_Int, 0, 3, 0},
    {"holderPosition", ParameterType_Float, 0.15, 0, 0},
};

const std::vector<Row> FlexSettingsRows = {
    {"resolution", ParameterType_Float, 30, 0, 0},
    {"sphereSegments", ParameterType_Int, 3, 0, 0},
    {"maxParticles", ParameterType_Int, 1300000, 0, 0},
    {"maxDiffuseParticles", ParameterType_Int, 0, 0, 0},
    {"subStepCount", ParameterType_Int, 20, 0, 0},
    {"iterationCount", ParameterType_Int, 3, 0, 0},
    {"gravityX", ParameterType_Float, 0, 0, 0},
    {"gravityY", ParameterType_Float, 0, 0, 0},
    {"gravityZ", ParameterType_Float, -980, 0, 0},
    {"solidsRestDistanceScale", ParameterType_Float, 0.7, 0, 0},
    {"fluidsRestDistanceScale", ParameterType_Float, 0.7, 0, 0},
    {"dynamicFriction", ParameterType_Float, 0.1, 0, 0},
    {"staticFriction", ParameterType_Float, 0, 0, 0},
    {"particleFriction", ParameterType_Float, 0.1, 0, 0},
    {"adhesion", ParameterType_Float, 0, 0, 0},
    {"maxParticlesVelocity", ParameterType_Float, 600, 0, 0},
    {"additionalCCDEnabled", ParameterType_Bool, true ? 1.0 : 0.0, 0, 0},
    {"fluidsEnabled", ParameterType_Bool, true ? 1.0 : 0.0, 0, 0},
    {"cohesion", ParameterType_Float, 0.05, 0, 0},
    {"viscosity", ParameterType_Float, 0, 0, 0},
    {"anisotropyScale", ParameterType_Float, 0, 0, 0},
    {"buoyancy", ParameterType_Float, 1, 0, 0},
    {"windX", ParameterType_Float, 0, 0, 0},
    {"windY", ParameterType_Float, 0, 0, 0},
    {"windZ", ParameterType_Float, 0, 0, 0},
    {"drag", ParameterType_Float, 0, 0, 0},
    {"lift", ParameterType_Float, 0, 0, 0},
    {"collisionDistanceScale", ParameterType_Float, 1, 0, 0},
    {"particleCollisionMarginScale", ParameterType_Float, 0.5, 0, 0},
    {"shapeCollisionMarginScale", ParameterType_Float, 0.5, 0, 0},
    {"relaxationMode", ParameterType_Int, 1, 0, 0},
    {"relaxationFactor", ParameterType_Float, 1, 0, 0},
    {"smoothing", ParameterType_Float, 0, 0, 0},
    {"boxSize", ParameterType_Float, 10000, 0, 0},
    {"radiusManual", ParameterType_Float, 0, 0, 1},
    {"restitution", ParameterType_Float, 0, 0, 0},
    {"vorticityConfinement", ParameterType_Float, 0, 0, 0},
    {"automaticMaxParticlesVelocity", ParameterType_Bool, true ? 1.0 : 0.0, 0, 0},
    {"activeCudaDeviceIndex", ParameterType_Int, -1, 0, 0},
    {"diffuseThreshold", ParameterType_Float, 100, 0, 0},
    {"diffuseBuoyancy", ParameterType_Float, 1, 0, 0},
    {"diffuseDrag", ParameterType_Float, 0.8, 0, 0},
    {"diffuseBallistic", ParameterType_Int, 16, 0, 0},
    {"anisotropyMin", ParameterType_Float, 0.1, 0, 0},
    {"anisotropyMax", ParameterType_Float, 2, 0, 0},
    {"particleCount", ParameterType_Int, 0, 0, 0},
    {"plasticThreshold", ParameterType_Float, 1, 0, 0},
    {"plasticCreep", ParameterType_Float, 0, 0, 0},
    {"largestObjectSize", ParameterType_Float, 0, 0, 0},
    {"sleepThreshold", ParameterType_Float, 0, 0, 0},
    {"shockPropagation", ParameterType_Float, 0, 0, 0},
    {"dissipation", ParameterType_Float, 0, 0, 0},
    {"damping", ParameterType_Float, 0, 0, 0},
    {"surfaceTension", ParameterType_Float, 0, 0, 0},
    {"solidPressure", ParameterType_Float, 0, 0, 0},
    {"freeSurfaceDrag", ParameterType_Float, 0, 0, 0},
    {"diffuseLifetime", ParameterType_Float, 10, 0, 0},
    {"inertiaBias", ParameterType_Float, 0.001, 0, 0},
    {"maxNeighborsPerParticle", ParameterType_Int, 96, 0, 0},
    {"maxParticleAcceleration", ParameterType_Float, 1000000, 0, 0},
    {"maxContactsPerParticle", ParameterType_Int, 6, 0, 0},
    {"featureMode", ParameterType_Int, 0, 3, 0},
};

void ExpectDefinition(const OperatorDefinition& definition, const std::vector<Row>& rows)
{
    ASSERT_EQ(definition.GetParameterCount(), static_cast<int>(rows.size()));
    for (std::size_t k = 0; k < rows.size(); ++k)
    {
        const Row& row = rows[k];
        const ParameterDefinition& parameter = definition.parameters[k];
        EXPECT_STREQ(parameter.name, row.name) << k;
        EXPECT_EQ(parameter.type, row.type) << row.name;
        EXPECT_EQ(parameter.kind, row.kind) << row.name;
        EXPECT_EQ(parameter.valueEnumerationEntries.size(), row.entryCount) << row.name;
        switch (row.type)
        {
        case ParameterType_Float:
            EXPECT_EQ(parameter.defaultValue.GetFloat(), static_cast<float>(row.defaultValue)) << row.name;
            break;
        case ParameterType_Bool:
            EXPECT_EQ(parameter.defaultValue.GetBool(), row.defaultValue != 0) << row.name;
            break;
        default:
            EXPECT_EQ(parameter.defaultValue.GetInt(), static_cast<int>(row.defaultValue)) << row.name;
            break;
        }
    }
}

TEST(PriskDefinitions, PropertiesParameters)
{
    const OperatorDefinition& definition = GetPropertiesDefinition();
    EXPECT_STREQ(definition.GetName(), "Properties");
    EXPECT_EQ(definition.type, 0);
    ExpectDefinition(definition, PropertiesRows);
    EXPECT_EQ(definition.parameters[15].valueEnumerationEntries.back(), L"diffuseParticles");
}

TEST(PriskDefinitions, FlexSettingsParameters)
{
    const OperatorDefinition& definition = GetFlexSettingsDefinition();
    EXPECT_STREQ(definition.GetName(), "FlexSettings");
    EXPECT_EQ(definition.type, 1);
    ExpectDefinition(definition, FlexSettingsRows);
    EXPECT_EQ(definition.parameters[61].valueEnumerationEntries,
              (std::vector<std::wstring>{L"default", L"simpleSolids", L"simpleFluids"}));
}

TEST(PriskDefinitions, TheLibraryFindsEveryDefinition)
{
    const OperatorDefinitionLibrary& library = OperatorDefinitionLibrary::GetInstance();
    ASSERT_NE(library.GetDefinition(0), nullptr);
    EXPECT_STREQ(library.GetDefinition(0)->GetName(), "Properties");
    ASSERT_NE(library.GetDefinition(1), nullptr);
    EXPECT_STREQ(library.GetDefinition(1)->GetName(), "FlexSettings");
    ASSERT_NE(library.GetDefinition(10000), nullptr);
    EXPECT_STREQ(library.GetDefinition(10000)->GetName(), "PolygonMesh");
    ASSERT_NE(library.GetDefinition(10001), nullptr);
    EXPECT_STREQ(library.GetDefinition(10001)->GetName(), "Curves");
    EXPECT_EQ(library.GetDefinition(2), nullptr);
    EXPECT_STREQ(library.GetGroomFileExtension(), L".ppreset");
    EXPECT_STREQ(library.GetGroomFormatName(), "PriskPreset");
}

} // namespace DefinitionTests
