// The GPU ribbon pass against a CPU computation of the same ribbons (camera-facing positions and normals on and
// off), its work-group count, and the buffers it needs. Needs an OpenGL 4.3 context (skipped without one).
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/GpuRibbonProgram.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/VertexBufferSlot.h"

#include <maya/MHostViewport.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace GpuRibbonProgramTests
{
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using Vec3 = std::array<float, 3>;

Vec3 Sub(const Vec3& a, const Vec3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vec3 Normalize(const Vec3& a)
{
    const float length = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    return {a[0] / length, a[1] / length, a[2] / length};
}

/// Strand points (x, y, z, half width), segment directions (D, strand index) and strand orientations.
struct Strands
{
    std::vector<std::array<float, 4>> points;
    std::vector<std::array<float, 4>> directions;
    std::vector<std::array<float, 4>> orientations;
};

/// Two bent strands of three points, each with its own orientation.
Strands TwoStrands()
{
    Strands s;
    for (int strand = 0; strand < 2; ++strand)
    {
        for (int p = 0; p < 3; ++p)
        {
            const float x = float(strand) * 2.0f, y = float(p), z = 0.3f * float(p * p);
            s.points.push_back({x, y, z, 0.1f + 0.05f * float(p)});
            s.directions.push_back({0.2f * float(strand), 1.0f, 0.6f * float(p) + 0.3f, float(strand)});
        }
        s.orientations.push_back({0.0f, 0.0f, 1.0f, 0.0f});
    }
    s.orientations[1] = {1.0f, 0.0f, 1.0f, 0.0f};
    return s;
}

/// The ribbons the pass must write: positions, normals, tangents (across) and bitangents (along), 2V each.
struct Ribbons
{
    std::vector<Vec3> positions, normals, tangents, bitangents;
};

Ribbons CpuRibbons(const Strands& s, const Vec3& view, bool cameraFacing, bool cameraFacingNormals)
{
    const std::size_t v = s.points.size();
    Ribbons r;
    for (auto* list : {&r.positions, &r.normals, &r.tangents, &r.bitangents})
    {
        list->resize(2 * v);
    }
    for (std::size_t i = 0; i < v; ++i)
    {
        const Vec3 p{s.points[i][0], s.points[i][1], s.points[i][2]};
        const Vec3 d{s.directions[i][0], s.directions[i][1], s.directions[i][2]};
        const auto& o = s.orientations[std::size_t(s.directions[i][3])];
        const Vec3 orientation{o[0], o[1], o[2]};
        const Vec3 look1 = cameraFacing ? Sub(p, view) : orientation;
        const Vec3 look2 = cameraFacingNormals ? Sub(p, view) : orientation;
        const Vec3 c2 = Cross(d, look2);
        const Vec3 normal = Normalize(Cross(d, c2));
        const Vec3 c1 = Normalize(Cross(d, look1));
        const float w = s.points[i][3];
        r.positions[i] = {p[0] - c1[0] * w, p[1] - c1[1] * w, p[2] - c1[2] * w};
        r.positions[v + i] = {p[0] + c1[0] * w, p[1] + c1[1] * w, p[2] + c1[2] * w};
        for (const std::size_t k : {i, v + i})
        {
            r.normals[k] = normal;
            r.tangents[k] = Normalize(c2);
            r.bitangents[k] = Normalize(d);
        }
    }
    return r;
}

class GpuRibbonProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string reason;
        if (!MHostViewportCanDraw(&reason))
        {
            GTEST_SKIP() << "no OpenGL here: " << reason;
        }
        ASSERT_TRUE(program_.CreateComputeShader());
    }

    /// Fills a slot with the values (dimension floats each), forced.
    template <std::size_t N>
    static std::unique_ptr<VertexBufferSlot> Slot(const std::vector<std::array<float, N>>& values)
    {
        auto slot = std::make_unique<VertexBufferSlot>("", MHWRender::MGeometry::kTexture, int(N));
        EXPECT_TRUE(slot->Prepare(std::int32_t(values.size()), true));
        float* p = slot->GetMappedPointer();
        for (const auto& value : values)
        {
            for (const float f : value)
            {
                *p++ = f;
            }
        }
        slot->Commit();
        return slot;
    }
    static std::vector<Vec3> Read(VertexBufferSlot& slot)
    {
        const auto* p = static_cast<const float*>(slot.GetPrimaryBuffer()->map());
        std::vector<Vec3> values;
        for (int i = 0; i < slot.GetCount(); ++i)
        {
            values.push_back({p[3 * i], p[3 * i + 1], p[3 * i + 2]});
        }
        slot.GetPrimaryBuffer()->unmap();
        return values;
    }
    static void ExpectNear(const std::vector<Vec3>& actual, const std::vector<Vec3>& expected, const char* what)
    {
        ASSERT_EQ(actual.size(), expected.size()) << what;
        for (std::size_t i = 0; i < actual.size(); ++i)
        {
            for (int c = 0; c < 3; ++c)
            {
                EXPECT_NEAR(actual[i][std::size_t(c)], expected[i][std::size_t(c)], 1e-5f)
                    << what << " vertex " << i << " component " << c;
            }
        }
    }

    /// The four ribbon outputs for a hair of v points, zeroed.
    void MakeOutputs(std::size_t v)
    {
        const std::vector<Vec3> zeros(2 * v, Vec3{0, 0, 0});
        positions_ = Slot(zeros);
        normals_ = Slot(zeros);
        tangents_ = Slot(zeros);
        bitangents_ = Slot(zeros);
    }
    GpuRibbonProgram::Buffers Buffers(VertexBufferSlot* points, VertexBufferSlot* directions,
                                      VertexBufferSlot* orientations) const
    {
        return {positions_.get(), normals_.get(), tangents_.get(), bitangents_.get(), points, directions, orientations};
    }

    GpuRibbonProgram program_;
    std::unique_ptr<VertexBufferSlot> positions_, normals_, tangents_, bitangents_;
};

TEST_F(GpuRibbonProgramTest, RibbonsEqualTheCpuComputation)
{
    const Strands strands = TwoStrands();
    const Vec3 view{3.0f, 1.0f, 10.0f};
    auto points = Slot(strands.points);
    auto directions = Slot(strands.directions);
    auto orientations = Slot(strands.orientations);
    for (const bool cameraFacing : {false, true})
    {
        for (const bool cameraFacingNormals : {false, true})
        {
            MakeOutputs(strands.points.size());
            EXPECT_EQ(program_.DispatchComputeShader(6, view.data(), cameraFacing, cameraFacingNormals,
                                                     Buffers(points.get(), directions.get(), orientations.get())),
                      1);
            const Ribbons expected = CpuRibbons(strands, view, cameraFacing, cameraFacingNormals);
            const std::string what = std::string("facing ") + (cameraFacing ? "on" : "off") + ", normals " +
                                     (cameraFacingNormals ? "on" : "off");
            ExpectNear(Read(*positions_), expected.positions, (what + ": positions").c_str());
            ExpectNear(Read(*normals_), expected.normals, (what + ": normals").c_str());
            ExpectNear(Read(*tangents_), expected.tangents, (what + ": tangents").c_str());
            ExpectNear(Read(*bitangents_), expected.bitangents, (what + ": bitangents").c_str());
        }
    }
}

TEST_F(GpuRibbonProgramTest, WorkGroupsAndMissingInputs)
{
    const float view[3] = {0.0f, 0.0f, 10.0f};
    const struct
    {
        int points;
        int groups;
    } cases[] = {{0, 0}, {1, 1}, {127, 1}, {128, 2}, {129, 2}};
    for (const auto& c : cases)
    {
        std::vector<std::array<float, 4>> points(std::size_t(std::max(c.points, 1)), {0.0f, 0.0f, 0.0f, 0.1f});
        std::vector<std::array<float, 4>> directions(points.size(), {0.0f, 1.0f, 0.0f, 0.0f});
        auto pointSlot = Slot(points);
        auto directionSlot = Slot(directions);
        MakeOutputs(points.size());
        EXPECT_EQ(program_.DispatchComputeShader(c.points, view, true, true,
                                                 Buffers(pointSlot.get(), directionSlot.get(), nullptr)),
                  c.groups)
            << c.points << " points (no orientations needed when everything faces the camera)";
    }

    // Without segment directions nothing runs and the outputs keep their values.
    auto pointSlot = Slot(std::vector<std::array<float, 4>>{{1.0f, 2.0f, 3.0f, 0.1f}});
    MakeOutputs(1);
    EXPECT_EQ(program_.DispatchComputeShader(1, view, true, true, Buffers(pointSlot.get(), nullptr, nullptr)), 0);
    ExpectNear(Read(*positions_), {{0, 0, 0}, {0, 0, 0}}, "untouched");
}

} // namespace GpuRibbonProgramTests
