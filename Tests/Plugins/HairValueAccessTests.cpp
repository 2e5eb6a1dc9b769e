#include "PluginHairTestSupport.h"
#include "Tests/Private/ConstantForceField.h"

#include "Private/Hair/HairValueAccess.h"
#include "Private/ZuvoHairSimulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace HairValueAccessTests
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ConstantForceField;
using HairTestSupport::ExpectNear;
using HairTestSupport::ReportCapture;
using PluginHairTestSupport::TestHair;
using StrandDataType = IHair::StrandDataType;

namespace
{
void NameChannels(IHair& hair, StrandDataType type, const std::vector<std::u16string>& names)
{
    hair.SetStrandChannelCount(type, int(names.size()));
    for (int c = 0; c < int(names.size()); ++c)
    {
        const StrandChannelName name = StrandChannelName::FromText(names[std::size_t(c)]);
        hair.SetStrandChannelNames(type, c, 1, &name);
    }
}

} // namespace

TEST(HairValueAccess, UniqueChannelNames)
{
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 2, 2);
    EXPECT_EQ(GetUniqueStrandChannelName(hair, StrandDataType::PerStrand, L"Density"), L"Density");
    NameChannels(hair, StrandDataType::PerStrand, {u"Density", u"Density1"});
    EXPECT_EQ(GetUniqueStrandChannelName(hair, StrandDataType::PerStrand, L"Density"), L"Density2");
    EXPECT_EQ(GetUniqueStrandChannelName(hair, StrandDataType::PerVertex, L"Density"), L"Density");
    NameChannels(hair, StrandDataType::PerStrand, {u"density"});
    EXPECT_EQ(GetUniqueStrandChannelName(hair, StrandDataType::PerStrand, L"Density"), L"Density");
    NameChannels(hair, StrandDataType::PerStrand, {u"Curl", u"Curl2"});
    EXPECT_EQ(GetUniqueStrandChannelName(hair, StrandDataType::PerStrand, L"Curl"), L"Curl1");
    // Names are compared whole: a long base name never matches a stored (cut) name.
    NameChannels(hair, StrandDataType::PerStrand, {u"ABCDEFGHIJKLMNOPQ"});
    EXPECT_EQ(GetUniqueStrandChannelName(hair, StrandDataType::PerStrand, L"ABCDEFGHIJKLMNOPQ"), L"ABCDEFGHIJKLMNOPQ");
}

TEST(HairValueAccess, FillingWholeChannels)
{
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 2, 3);
    NameChannels(hair, StrandDataType::PerVertex, {u"A", u"B", u"C"});
    IHair_SetStrandChannelAllData(hair, StrandDataType::PerVertex, 1, -1, 0.5f);
    std::vector<float> values(6);
    for (int channel = 0; channel < 3; ++channel)
    {
        ASSERT_TRUE(hair.GetStrandChannelData(StrandDataType::PerVertex, channel, 0, 6, values.data()));
        EXPECT_EQ(values, std::vector<float>(6, channel == 0 ? 0.0f : 0.5f)) << channel;
    }
    NameChannels(hair, StrandDataType::PerStrand, {u"Only"});
    IHair_SetStrandChannelAllData(hair, StrandDataType::PerStrand, 0, 2, 1.0f);
    ASSERT_TRUE(hair.GetStrandChannelData(StrandDataType::PerStrand, 0, 0, 2, values.data()));
    EXPECT_EQ(values[1], 1.0f);
}

TEST(HairValueAccess, SingleValues)
{
    TestHair hair;
    // Strand 4 starts at vertex 40.
    HairTestSupport::FillGridHair(hair, 6, 10);
    NameChannels(hair, StrandDataType::PerStrand, {u"S"});
    NameChannels(hair, StrandDataType::PerVertex, {u"V"});
    IHair_SetStrandChannelData(hair, 0, 4, 3, 2.5f);
    EXPECT_EQ(IHair_GetVertexChannelData(hair, 0, 43), 2.5f);
    EXPECT_EQ(IHair_GetStrandChannelData(hair, 0, 4, 3), 2.5f);
    EXPECT_EQ(IHair_GetVertexChannelData(hair, 0, 42), 0.0f);
    IHair_SetStrandChannelData(hair, 0, 4, 7.0f);
    EXPECT_EQ(IHair_GetStrandChannelData(hair, 0, 4), 7.0f);
    // Refusals give 0 and write nothing.
    EXPECT_EQ(IHair_GetStrandChannelData(hair, 3, 4), 0.0f);
    EXPECT_EQ(IHair_GetStrandChannelData(hair, 0, 60), 0.0f);
    EXPECT_EQ(IHair_GetVertexChannelData(hair, 0, 60), 0.0f);
    TestHair topology;
    HairTestSupport::FillHair(topology, {{Vector3(0, 0, 0), Vector3(0, 1, 0)}, {Vector3(1, 0, 0)}});
    NameChannels(topology, StrandDataType::PerVertex, {u"V"});
    IHair_SetStrandChannelData(topology, 0, 5, 0, 9.0f); // a strand the hair does not have
    std::vector<float> values(3);
    ASSERT_TRUE(topology.GetStrandChannelData(StrandDataType::PerVertex, 0, 0, 3, values.data()));
    EXPECT_EQ(values, std::vector<float>(3, 0.0f));
    EXPECT_EQ(IHair_GetStrandChannelData(topology, 0, 5, 0), 0.0f);

    EXPECT_EQ(IHair_GetStrandPointCount(hair, 2), 10);
    const std::vector<Vector3> points = IHair_GetStrandPoints(topology, 0, CoordinateSpace_Object);
    ASSERT_EQ(points.size(), 2u);
    ExpectNear(points[1], Vector3(0, 1, 0));
    ExpectNear(IHair_GetStrandTransform(topology, 7).transformPoint(Vector3(1, 2, 3)), Vector3(1, 2, 3));
}

TEST(ZuvoHairSimulator, ReadsTheHair)
{
    ZuvoHairSimulator simulator;
    EXPECT_EQ(simulator.GetVertexCount(), 0);
    EXPECT_FALSE(simulator.HasExternalForces());
    {
        ReportCapture capture;
        try
        {
            simulator.GetStrandCount();
            FAIL() << "no exception";
        }
        catch (const std::logic_error& error)
        {
            EXPECT_STREQ(error.what(), "GetHair() != nullptr");
        }
        EXPECT_EQ(capture.LastCondition(), "GetHair() != nullptr");
        EXPECT_THROW(simulator.GetStrandGroup(0), std::logic_error);
    }

    TestHair hair;
    HairTestSupport::FillHair(hair, {{Vector3(0, 0, 0), Vector3(0, 1, 0)}, {Vector3(1, 0, 0)}});
    simulator.SetHair(&hair);
    EXPECT_EQ(simulator.GetStrandCount(), 2);
    EXPECT_EQ(simulator.GetVertexCount(), 3);
    EXPECT_EQ(simulator.GetStrandPointCount(1), 1);
    EXPECT_EQ(simulator.GetFirstVertexIndex(1), 2);
    EXPECT_EQ(simulator.GetFirstVertexIndex(5), -1);
    EXPECT_FALSE(simulator.HasStrandGroups());
    EXPECT_EQ(simulator.GetStrandGroup(1), 0);
    EXPECT_FALSE(simulator.KeepsSurfaceDependency());
    EXPECT_EQ(simulator.GetSurfaceDependency(0).faceIndex, -1);
    EXPECT_FALSE(simulator.IsUsingPerStrandRotationAngles());
    EXPECT_EQ(simulator.GetPerStrandRotationAngle(9), 0.0f);
    ExpectNear(simulator.GetStrandLatticeOffset(0), Vector3(1, 0, 0));

    // The first strand axis in world space: the strand's frame turned by the object transform.
    hair.SetHasStrandToObjectTransforms(true);
    hair.SetStrandCount(2);
    StrandTransform strand = StrandTransform::Identity();
    strand(0, 0) = 0.0f;
    strand(1, 0) = 1.0f;
    strand(0, 1) = -1.0f;
    strand(1, 1) = 0.0f;
    strand(0, 3) = 5.0f;
    hair.SetStrandToObjectTransforms(1, 1, &strand);
    StrandTransform object = StrandTransform::Identity();
    object(1, 1) = 0.0f;
    object(2, 1) = 1.0f;
    object(1, 2) = -1.0f;
    object(2, 2) = 0.0f;
    simulator.SetObjectTransform(object, true);
    ExpectNear(simulator.GetStrandLatticeOffset(1), Vector3(0, 0, 1));
}

TEST(ZuvoHairSimulator, ExternalForcesAddUp)
{
    ZuvoHairSimulator simulator;
    simulator.ForceFields().push_back(std::make_shared<ConstantForceField>(Vector3(0, -9.8f, 0), true));
    simulator.ForceFields().push_back(nullptr);
    simulator.ForceFields().push_back(std::make_shared<ConstantForceField>(Vector3(1, 0, 0), true));
    EXPECT_TRUE(simulator.HasExternalForces());
    const std::vector<Vector3> positions(3, Vector3(0, 0, 0));
    const std::vector<Vector3> velocities = {Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(0, 0, 1)};
    const std::vector<Vector3> forces = simulator.GetExternalForces(positions, velocities, 0.04, 1.0);
    ASSERT_EQ(forces.size(), 3u);
    ExpectNear(forces[2], Vector3(1, -9.8f, 2));
    // Velocities of another count are zero.
    const std::vector<Vector3> still =
        simulator.GetExternalForces(positions, std::vector<Vector3>(1), std::vector<float>(3, 2.0f), 0.04, 1.0);
    ExpectNear(still[2], Vector3(1, -9.8f, 0));

    ZuvoHairSimulator fieldless;
    EXPECT_FALSE(fieldless.HasExternalForces());
    EXPECT_TRUE(fieldless.GetExternalForces(positions, positions, 0.04, 1.0).empty());
}

} // namespace HairValueAccessTests
