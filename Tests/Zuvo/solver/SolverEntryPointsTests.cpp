// The solver entry points of the C interface as a client sees them: failure values with the message at the log
// callback for every kind of entry, null where null is allowed, the logger's threshold and serialised callbacks,
// drawing, and the profiler.
#include "NativeTools/Log.h"
#include "NativeTools/Profiler.h"
#include "Zuvo/solver/SolverManager.h"
#include "Zuvo/solver/Zuvo.h"

#include "Tests/Zuvo/ZuvoTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace SolverEntryPointsTests
{

using ZuvoTesting::Constraint;
using ZuvoTesting::Particle;
using ZuvoTesting::V3;

// What reached the client's log callback.
struct Received
{
    std::mutex mutex;
    std::vector<std::pair<int, std::string>> records;
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
};
Received received;

void Callback(int level, const char* text)
{
    if (received.inside.fetch_add(1) != 0)
    {
        received.overlapped = true;
    }
    {
        const std::lock_guard<std::mutex> lock(received.mutex);
        received.records.emplace_back(level, text);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(20));
    received.inside.fetch_sub(1);
}

// Installs the callback for a test and empties what was received.
class SolverEntryPoints : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Zuvo_SetLogCallback(&Callback);
        solver = Zuvo_CreateSolver();
        // What the first solver of a process says about OpenCL is not of interest here.
        const std::lock_guard<std::mutex> lock(received.mutex);
        received.records.clear();
    }
    void TearDown() override
    {
        Zuvo_DestroySolver(solver);
        Zuvo_SetLogCallback(nullptr);
    }

    bool Got(int level, const std::string& text)
    {
        const std::lock_guard<std::mutex> lock(received.mutex);
        for (const auto& record : received.records)
        {
            if (record.first == level && record.second == text)
            {
                return true;
            }
        }
        return false;
    }

    std::vector<Zuvo_GlobalId> Rope(int count, Zuvo_ParticleSet** particles = nullptr,
                                    Zuvo_ConstraintSet** constraints = nullptr)
    {
        std::vector<Zuvo_ParticleDescription> descriptions;
        for (int i = 0; i < count; ++i)
        {
            descriptions.push_back(Particle(float(i), 0, 0));
        }
        std::vector<Zuvo_GlobalId> ids(count);
        Zuvo_ParticleSet* made =
            Zuvo_Solver_CreateParticles(solver, descriptions.data(), count, ParticleInformation_All, ids.data());
        std::vector<Zuvo_ConstraintDescription> links;
        for (int i = 0; i + 1 < count; ++i)
        {
            links.push_back(Constraint(ConstraintType_PBD_Distance, {ids[i], ids[i + 1]}));
        }
        Zuvo_ConstraintSet* linked = Zuvo_Solver_CreateConstraints(solver, links.data(), unsigned(links.size()),
                                                                   ConstraintInformation_All, nullptr);
        if (particles != nullptr)
        {
            *particles = made;
        }
        if (constraints != nullptr)
        {
            *constraints = linked;
        }
        return ids;
    }

    Zuvo_SolverManager* solver = nullptr;
};

void Nothing(void*, Zuvo_ParticleDescription*) {}

TEST_F(SolverEntryPoints, NullIsAcceptedWhereAllowed)
{
    EXPECT_EQ(Zuvo_Version(), 10000);
    Zuvo_DestroySolver(nullptr);
    Zuvo_DeleteKernel(nullptr);
    Zuvo_DeleteMesh(nullptr);
    Zuvo_DeleteCapture(nullptr);

    const Zuvo_ParticleDescription particle = Particle(0, 0, 0);
    Zuvo_ParticleSet* set = Zuvo_Solver_CreateParticles(solver, &particle, 1, ParticleInformation_All, nullptr);
    ASSERT_NE(set, nullptr);
    Zuvo_ParticleSet* all = Zuvo_Solver_GetAllParticles(solver);
    EXPECT_EQ(Zuvo_Solver_GetParticleCount(solver, all), 1u) << "created without out ids";
    Zuvo_Solver_DiscardParticleSet(solver, all);
    Zuvo_Solver_DiscardParticleSet(solver, set);
    EXPECT_EQ(Zuvo_Solver_GetParticleCount(solver, all), 1u) << "the all-set stays";
    EXPECT_EQ(Zuvo_Solver_GetParticleCount(solver, set), 0u) << "the discarded handle is unknown now";

    Zuvo_Solver_SetParameters(solver, nullptr);
    Zuvo_Solver_Visualize(solver, nullptr, nullptr);
    Zuvo_Solver_CreateObjectsFromCapture(solver, nullptr, nullptr, nullptr);
    EXPECT_FALSE(Zuvo_Solver_UpdateObjectsFromCapture(nullptr, nullptr, ParticleInformation_All,
                                                      ConstraintInformation_All, false, false));
    Zuvo_StateCapture* empty = Zuvo_CreateCapture(nullptr, nullptr, nullptr, false, false);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(Zuvo_Capture_GetParticleCount(empty), 0);
    Zuvo_DeleteCapture(empty);
    const std::lock_guard<std::mutex> lock(received.mutex);
    for (const auto& [level, text] : received.records)
    {
        ADD_FAILURE() << level << " " << text;
    }
}

TEST_F(SolverEntryPoints, RefusedInputGivesTheFailureValueAndAMessage)
{
    Zuvo_ParticleSet* particles = nullptr;
    Zuvo_ConstraintSet* constraints = nullptr;
    const auto ids = Rope(3, &particles, &constraints);
    const Zuvo_ConstraintDescription foreign = Constraint(ConstraintType_PBD_Distance, {ids[0], 2u << 30});
    const Zuvo_ConstraintDescription dangling = Constraint(ConstraintType_PBD_Distance, {ids[0], 99});
    Zuvo_Vector3 vertex = V3(0, 0, 0);
    const int badTriangle[3] = {0, 1, 2};
    Zuvo_PolygonMesh* mesh = Zuvo_CreateMesh();
    Zuvo_Mesh_SetVertices(mesh, &vertex, 1);

    const struct
    {
        const char* what;
        bool failed;
        int level;
        std::string message;
    } cases[] = {
        {"handle result, null solver",
         Zuvo_Solver_CreateParticles(nullptr, nullptr, 0, ParticleInformation_All, nullptr) == nullptr, 2,
         "Zuvo_Solver_CreateParticles: null solver handle"},
        {"handle result, missing array",
         Zuvo_Solver_CreateParticles(solver, nullptr, 2, ParticleInformation_All, nullptr) == nullptr, 2,
         "Zuvo_Solver_CreateParticles: invalid array or count"},
        {"handle result, dangling particle id",
         Zuvo_Solver_CreateConstraints(solver, &dangling, 1, ConstraintInformation_All, nullptr) == nullptr, 2,
         "Attempted creation of constraint with invalid particle id."},
        {"handle result, unknown engine",
         Zuvo_Solver_CreateConstraints(solver, &foreign, 1, ConstraintInformation_All, nullptr) == nullptr, 2,
         "Unknown SolverEngine type."},
        {"handle result, null callback",
         Zuvo_Solver_SelectParticles(solver, particles, ParticleInformation_All, nullptr, nullptr) == nullptr, 2,
         "Zuvo_Solver_SelectParticles: null callback"},
        {"handle result, no OpenCL", Zuvo_CreateKernel(solver, "kernel void k() {}", nullptr, false) == nullptr, 2,
         "Error during OpenCL kernel creation: Cannot create kernel: OpenCL not initialized"},
        {"unsigned result", Zuvo_Solver_GetParticleCount(nullptr, particles) == 0, 2,
         "Zuvo_Solver_GetParticleCount: null solver handle"},
        {"int result, null kernel", Zuvo_Kernel_SetArg(nullptr, 0, 4, &vertex) == 1, 2,
         "Zuvo_Kernel_SetArg: null kernel handle"},
        {"int result, bad triangle", Zuvo_Mesh_SetTriangles(mesh, 1, badTriangle) == 1, 2,
         "Face vertex index larger than vertex count."},
        {"bool result, empty capture", !Zuvo_Capture_WriteToFile(nullptr, L"/tmp/never.h5"), 3,
         "Cannot save solver state capture: empty capture"},
    };
    for (const auto& c : cases)
    {
        EXPECT_TRUE(c.failed) << c.what;
        EXPECT_TRUE(Got(c.level, c.message)) << c.what << ": " << c.message;
    }

    // Void entries: the message, and the solver as it was.
    Zuvo_Solver_Step(nullptr, 0.1f);
    EXPECT_TRUE(Got(2, "Zuvo_Solver_Step: null solver handle"));
    Zuvo_Solver_RemoveParticles(solver, particles);
    EXPECT_TRUE(Got(2, "Attempt to delete a constrained particle: delete constraints first."));
    EXPECT_EQ(Zuvo_Solver_GetParticleCount(solver, particles), 3u);
    Zuvo_Solver_UpdateParticles(solver, particles, ParticleInformation_Position, nullptr, nullptr);
    EXPECT_TRUE(Got(2, "Zuvo_Solver_UpdateParticles: null callback"));
    Zuvo_Solver_UpdateParticlesCL(solver, particles, ParticleInformation_Position, nullptr);
    EXPECT_TRUE(Got(2, "Attempted use of null OpenCL kernel with Update"));
    Zuvo_Solver_GetParameters(solver, nullptr);
    EXPECT_TRUE(Got(2, "Zuvo_Solver_GetParameters: invalid array or count"));
    Zuvo_Solver_GetParticleInformation(solver, particles, nullptr, ParticleInformation_All);
    EXPECT_TRUE(Got(2, "Zuvo_Solver_GetParticleInformation: invalid array or count"));
    Zuvo_DeleteMesh(mesh);
}

TEST_F(SolverEntryPoints, OnlyRecordsUpToInfoReachTheCallbackAsBareText)
{
    Zuvo_ParticleSet* particles = nullptr;
    Rope(2, &particles);
    int foreign = 0;
    Zuvo_ParticleDescription description{};
    Zuvo_Solver_GetParticleInformation(solver, reinterpret_cast<Zuvo_ParticleSet*>(&foreign), &description,
                                       ParticleInformation_All);
    Zuvo_Solver_UpdateParticles(solver, reinterpret_cast<Zuvo_ParticleSet*>(&foreign), ParticleInformation_All, nullptr,
                                &Nothing);
    ZANTIV_LOG_DEBUG("a debug record");
    ZANTIV_LOG_INFO("an info record");
    Zuvo_Solver_RemoveParticles(solver, particles);
    const std::lock_guard<std::mutex> lock(received.mutex);
    ASSERT_FALSE(received.records.empty());
    for (const auto& [level, text] : received.records)
    {
        EXPECT_LE(level, 4) << text;
    }
    EXPECT_EQ(received.records.front(), std::make_pair(4, std::string("an info record")));
    EXPECT_EQ(received.records[1], std::make_pair(2, std::string("Attempt to delete a constrained particle: delete "
                                                                 "constraints first")));
}

TEST_F(SolverEntryPoints, CallbacksNeverOverlap)
{
    received.overlapped = false;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [t]
            {
                for (int i = 0; i < 50; ++i)
                {
                    ZANTIV_LOG_WARNING("thread {} record {}", t, i);
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_FALSE(received.overlapped);
    const std::lock_guard<std::mutex> lock(received.mutex);
    EXPECT_EQ(received.records.size(), 200u);
    Zuvo_SetLogCallback(nullptr);
    ZANTIV_LOG_ERROR("not forwarded");
    EXPECT_EQ(received.records.size(), 200u);
}

// Counts what the solver draws.
class CountingVisualizer : public Zantiv::Zuvo::IVisualizer
{
public:
    void SetColor(const Zuvo_Vector3&) override { ++colors; }
    void DrawLines(const Zuvo_Vector3*, unsigned count, bool) override { points += count; }
    int colors = 0;
    unsigned points = 0;
};

TEST_F(SolverEntryPoints, DrawingUsesTheSettingsGivenOrTheDefaults)
{
    Rope(3);
    CountingVisualizer byDefault;
    Zuvo_Solver_Visualize(solver, &byDefault, nullptr);
    EXPECT_GT(byDefault.points, 0u);

    Zuvo_VisualizerSettings nothing = Zantiv::Zuvo::Zuvo_DefaultVisualizerSettings;
    nothing.mode = VisualizerMode_None;
    CountingVisualizer none;
    Zuvo_Solver_Visualize(solver, &none, &nothing);
    EXPECT_EQ(none.points, 0u);
}

TEST_F(SolverEntryPoints, TheProfilerCanBeReplacedAndRestored)
{
    Zuvo_Profiler* builtIn = Zuvo_SetProfilerInstance(nullptr);
    ASSERT_NE(builtIn, nullptr);
    Zantiv::Profile::Profiler own;
    EXPECT_EQ(Zuvo_SetProfilerInstance(&own), &own);
    EXPECT_EQ(Zuvo_SetProfilerInstance(nullptr), builtIn);
}

// Bits a client puts into a record's enumeration field or into a mask argument, whatever they are.
template <class Enumeration>
Enumeration Bits(std::uint32_t bits)
{
    static_assert(sizeof(Enumeration) == sizeof(bits), "the enumerations are 32-bit");
    Enumeration value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Enumerations and masks from a client are read as the integers they are: a type that names nothing fails the
// call with its failure value and a message and changes nothing; mask and mode bits that name nothing are passed
// over.
TEST_F(SolverEntryPoints, EnumerationValuesFromOutsideAreChecked)
{
    Zuvo_ParticleSet* particles = nullptr;
    Rope(2, &particles);
    Zuvo_ParticleSet* all = Zuvo_Solver_GetAllParticles(solver);
    Zuvo_ConstraintSet* allConstraints = Zuvo_Solver_GetAllConstraints(solver);
    for (const std::uint32_t type : {18u, 77u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu})
    {
        Zuvo_ParticleDescription particle = Particle(0, 1, 0);
        particle.type = Bits<Zuvo_ParticleType>(type);
        EXPECT_EQ(Zuvo_Solver_CreateParticles(solver, &particle, 1, ParticleInformation_All, nullptr), nullptr) << type;
        EXPECT_TRUE(Got(2, "Requested solver engine for unknown particle type.")) << type;
        Zuvo_ConstraintDescription constraint = Constraint(ConstraintType_PBD_Distance, {0, 1});
        constraint.type = Bits<Zuvo_ConstraintType>(type);
        EXPECT_EQ(Zuvo_Solver_CreateConstraints(solver, &constraint, 1, ConstraintInformation_All, nullptr), nullptr)
            << type;
        EXPECT_TRUE(Got(2, "Requested solver engine for unknown constraint type.")) << type;
    }
    EXPECT_EQ(Zuvo_Solver_GetParticleCount(solver, all), 2u);
    EXPECT_EQ(Zuvo_Solver_GetConstraintCount(solver, allConstraints), 1u);

    const auto anyParticleBits = Bits<Zuvo_ParticleInformation>(0xFFFFFFFFu);
    const Zuvo_ParticleDescription particle = Particle(0, 2, 0);
    EXPECT_NE(Zuvo_Solver_CreateParticles(solver, &particle, 1, anyParticleBits, nullptr), nullptr);
    std::vector<Zuvo_ParticleDescription> read(3);
    Zuvo_Solver_GetParticleInformation(solver, all, read.data(), anyParticleBits);
    EXPECT_EQ(read[2].x[1], 2.0f);
    Zuvo_Solver_UpdateParticles(solver, particles, anyParticleBits, nullptr, &Nothing);
    std::vector<Zuvo_ConstraintDescription> links(1);
    Zuvo_Solver_GetConstraintInformation(solver, allConstraints, links.data(),
                                         Bits<Zuvo_ConstraintInformation>(0xFFFFFFFFu));
    EXPECT_EQ(links[0].type, ConstraintType_PBD_Distance);

    Zuvo_VisualizerSettings settings = Zantiv::Zuvo::Zuvo_DefaultVisualizerSettings;
    settings.mode = Bits<Zuvo_VisualizerMode>(0xFFFFFFFFu);
    CountingVisualizer drawn;
    Zuvo_Solver_Visualize(solver, &drawn, &settings);
    EXPECT_GT(drawn.points, 0u);
    const std::lock_guard<std::mutex> lock(received.mutex);
    // Nothing else was said: the refusals only.
    for (const auto& [level, text] : received.records)
    {
        EXPECT_EQ(text.rfind("Requested solver engine for unknown ", 0), 0u) << level << " " << text;
    }
}

} // namespace SolverEntryPointsTests
