#include "Private/Frames/SurfaceRootFrames.h"
#include "Tests/Private/HairTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace SurfaceRootFramesTests
{

namespace
{

using namespace Zantiv::Hirsuvel;

const float Infinity = std::numeric_limits<float>::infinity();
const float NaN = std::numeric_limits<float>::quiet_NaN();

// A strand's root: its triangle and where on it the strand stands.
struct Root
{
    Vector3 corners[3];
    Vector3 normals[3];
    Vector3 barycentric;
    float offset = 0.0f;
};

// Roots of every kind the frame rule meets, one after another: ordinary triangles with offsets of each sign (and -0),
// and the kinds that need a fallback somewhere: corner normals that are zero, cancel, overflow or hold NaN, a first
// edge of zero length or along the normal (up vector useless with the topology orientation), a normal along the X
// axis (up vector useless without it) and an infinite offset.
std::vector<Root> MakeRoots(int count, std::mt19937& engine)
{
    std::normal_distribution<float> gauss(0.0f, 1.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const auto randomVector = [&] { return Vector3(gauss(engine), gauss(engine), gauss(engine)); };
    const float offsets[] = {0.0f, -0.0f, 0.013f, -0.2f};
    std::vector<Root> roots(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        Root& root = roots[std::size_t(i)];
        for (int k = 0; k < 3; ++k)
        {
            root.corners[k] = randomVector();
            root.normals[k] = randomVector();
        }
        const float u = unit(engine);
        const float v = unit(engine) * (1.0f - u);
        root.barycentric = Vector3(u, v, 1.0f - u - v);
        root.offset = offsets[i % 4];
        switch (i % 13)
        {
        case 4:
            root.normals[0] = root.normals[1] = root.normals[2] = Vector3(0.0f, 0.0f, 0.0f);
            break;
        case 5:
            root.normals[1] = -root.normals[0];
            root.barycentric = Vector3(0.5f, 0.5f, 0.0f);
            break;
        case 6:
            root.normals[0] = root.normals[1] = root.normals[2] = Vector3(3e38f, 3e38f, 3e38f);
            break;
        case 7:
            root.normals[2][1] = NaN;
            break;
        case 8:
            root.corners[1] = root.corners[0];
            break;
        case 9:
            root.normals[0] = root.normals[1] = root.normals[2] = Vector3(0.0f, 0.0f, 1.0f);
            root.corners[1] = root.corners[0] + Vector3(0.0f, 0.0f, 0.5f);
            break;
        case 10:
            root.normals[0] = root.normals[1] = root.normals[2] = Vector3(1.0f, 0.0f, 0.0f);
            break;
        case 11:
            root.offset = Infinity;
            break;
        default:
            break;
        }
    }
    return roots;
}

bool SameBits(const StrandTransform& a, const StrandTransform& b)
{
    return std::memcmp(a.data(), b.data(), sizeof(float) * 12) == 0;
}

TEST(SurfaceRootFrames, EveryRootGetsTheFrameOfItsOwnCall)
{
    std::mt19937 engine(23);
    const std::vector<Root> roots = MakeRoots(2 * 13 * 8 + 5, engine);
    for (const LaneSet lanes : LaneSetsToCompare(surfaceRootLaneSets))
    {
        for (const bool topology : {false, true})
        {
            // Counts that leave no lane, a few lanes and one short of a register over, so that tails occur.
            for (const int count : {1, 3, 4, 7, 8, 9, 15, 17, int(roots.size())})
            {
                SCOPED_TRACE(::testing::Message()
                             << LaneSetName(lanes) << " topology " << topology << " count " << count);
                // Frames go where each input says, here in reverse order, and nowhere else.
                std::vector<StrandTransform> frames(std::size_t(count) + 2, StrandTransform::Identity() * 7.0f);
                std::vector<SurfaceRootInput> inputs(static_cast<std::size_t>(count));
                for (int i = 0; i < count; ++i)
                {
                    const Root& root = roots[std::size_t(i)];
                    inputs[std::size_t(i)] = SurfaceRootInput{&root.corners, &root.normals, root.barycentric,
                                                              root.offset, &frames[std::size_t(count - i)]};
                }
                // A direction the frame cannot be built along is reported once per root, as one by one.
                std::uint32_t batchReports = 0;
                {
                    HairTestSupport::ReportCapture quiet;
                    ComputeSurfaceRootFrames(inputs.data(), count, topology, lanes);
                    batchReports = quiet.Failures();
                }
                HairTestSupport::ReportCapture quiet;
                for (int i = 0; i < count; ++i)
                {
                    const Root& root = roots[std::size_t(i)];
                    const StrandTransform expected =
                        SurfaceRootFrame(root.corners, root.normals, root.barycentric, topology, root.offset);
                    EXPECT_TRUE(SameBits(frames[std::size_t(count - i)], expected)) << "root " << i;
                }
                EXPECT_EQ(batchReports, quiet.Failures());
                EXPECT_TRUE(SameBits(frames.front(), StrandTransform::Identity() * 7.0f));
                EXPECT_TRUE(SameBits(frames.back(), StrandTransform::Identity() * 7.0f));
            }
        }
    }
}

} // namespace

} // namespace SurfaceRootFramesTests
