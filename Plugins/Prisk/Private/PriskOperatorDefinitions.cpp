// The "Properties" and "FlexSettings" definitions.
#include "Plugins/Prisk/Private/PriskOperatorDefinitions.h"

namespace Zantiv::Plugins::Prisk
{

using namespace Core;

namespace
{

ParameterDefinition Bool(const char* name, bool value)
{
    return ParameterDefinition(name, ParameterType_Bool, ParameterValue(value), ParameterKind_None);
}

ParameterDefinition Float(const char* name, float value, ParameterKind kind = ParameterKind_None)
{
    return ParameterDefinition(name, ParameterType_Float, ParameterValue(value), kind);
}

ParameterDefinition Int(const char* name, int value, ParameterKind kind = ParameterKind_None)
{
    return ParameterDefinition(name, ParameterType_Int, ParameterValue(value), kind);
}

} // namespace

const OperatorDefinition& GetPropertiesDefinition()
{
    static const OperatorDefinition definition(
        "Properties", OperatorType_Properties,
        {Bool("showAsParticles", false),
         Float("density", 1.0f),
         Float("initialJitter", 0.0f),
         Int("randomSeed", 1, ParameterKind_RandomSeed),
         Float("rigidStiffness", 1.0f),
         Float("rigidSpacing", 0.8f),
         Float("inflatablePressure", 1.0f),
         Float("clothStretchStiffness", 1.0f),
         Float("clothBendStiffness", 1.0f),
         Float("clothTetherStiffness", 0.0f),
         Float("clothTetherGive", 0.0f),
         Float("clothTearingFactor", 0.0f),
         Float("voxelSize", 2.0f),
         Float("scaleParticles", 1.0f),
         Float("halfWidth", 3.0f),
         ParameterDefinition("materialType", 0,
                             {L"rigid", L"fluid", L"soft", L"cloth", L"inflated", L"collision", L"convex", L"sdf",
                              L"diffuseParticles"}),
         ParameterDefinition("clothTearingSplitDecision", 0, {L"random", L"left", L"right"}),
         ParameterDefinition("convexSegmentation", 0, {L"none", L"hull", L"fast", L"slow"}),
         ParameterDefinition("meshReconstructionType", 0, {L"isotropic", L"anisotropic"}),
         ParameterDefinition("textureCoordinateGeneration", 0, {L"none", L"boundingBox", L"copyFromMesh"}),
         Float("holderPosition", 0.15f)});
    return definition;
}

const OperatorDefinition& GetFlexSettingsDefinition()
{
    static const OperatorDefinition definition(
        "FlexSettings", OperatorType_FlexSettings,
        {Float("resolution", 30.0f),
         Int("sphereSegments", 3),
         Int("maxParticles", 1300000),
         Int("maxDiffuseParticles", 0),
         Int("subStepCount", 20),
         Int("iterationCount", 3),
         Float("gravityX", 0.0f),
         Float("gravityY", 0.0f),
         Float("gravityZ", -980.0f),
         Float("solidsRestDistanceScale", 0.7f),
         Float("fluidsRestDistanceScale", 0.7f),
         Float("dynamicFriction", 0.1f),
         Float("staticFriction", 0.0f),
         Float("particleFriction", 0.1f),
         Float("adhesion", 0.0f),
         Float("maxParticlesVelocity", 600.0f),
         Bool("additionalCCDEnabled", true),
         Bool("fluidsEnabled", true),
         Float("cohesion", 0.05f),
         Float("viscosity", 0.0f),
         Float("anisotropyScale", 0.0f),
         Float("buoyancy", 1.0f),
         Float("windX", 0.0f),
         Float("windY", 0.0f),
         Float("windZ", 0.0f),
         Float("drag", 0.0f),
         Float("lift", 0.0f),
         Float("collisionDistanceScale", 1.0f),
         Float("particleCollisionMarginScale", 0.5f),
         Float("shapeCollisionMarginScale", 0.5f),
         Int("relaxationMode", 1),
         Float("relaxationFactor", 1.0f),
         Float("smoothing", 0.0f),
         Float("boxSize", 10000.0f),
         Float("radiusManual", 0.0f, ParameterKind_Distance),
         Float("restitution", 0.0f),
         Float("vorticityConfinement", 0.0f),
         Bool("automaticMaxParticlesVelocity", true),
         Int("activeCudaDeviceIndex", -1),
         Float("diffuseThreshold", 100.0f),
         Float("diffuseBuoyancy", 1.0f),
         Float("diffuseDrag", 0.8f),
         Int("diffuseBallistic", 16),
         Float("anisotropyMin", 0.1f),
         Float("anisotropyMax", 2.0f),
         Int("particleCount", 0),
         Float("plasticThreshold", 1.0f),
         Float("plasticCreep", 0.0f),
         Float("largestObjectSize", 0.0f),
         Float("sleepThreshold", 0.0f),
         Float("shockPropagation", 0.0f),
         Float("dissipation", 0.0f),
         Float("damping", 0.0f),
         Float("surfaceTension", 0.0f),
         Float("solidPressure", 0.0f),
         Float("freeSurfaceDrag", 0.0f),
         Float("diffuseLifetime", 10.0f),
         Float("inertiaBias", 0.001f),
         Int("maxNeighborsPerParticle", 96),
         Float("maxParticleAcceleration", 1000000.0f),
         Int("maxContactsPerParticle", 6),
         ParameterDefinition("featureMode", 0, {L"default", L"simpleSolids", L"simpleFluids"})});
    return definition;
}

} // namespace Zantiv::Plugins::Prisk
