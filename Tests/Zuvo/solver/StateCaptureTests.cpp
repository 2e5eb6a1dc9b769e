// State captures: files of every version, the version fallback, damaged and missing files, taking a capture
// (filtering, shared meshes), re-creating objects and writing captured descriptions onto existing objects.
#include "Zuvo/solver/GlobalId.h"
#include "Zuvo/solver/H5DataTypes.h"
#include "Zuvo/solver/PolygonMesh.h"
#include "Zuvo/solver/SolverManager.h"
#include "Zuvo/solver/StateCapture.h"

#include "NativeTools/StringTools.h"
#include "Tests/Support/LargeAllocationGuard.h"
#include "Tests/Support/ScratchFolder.h"
#include "Tests/Zuvo/ZuvoTestSupport.h"

#include <H5Cpp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

namespace StateCaptureTests
{

using namespace ZuvoTesting;
using Zantiv::Zuvo::GlobalIdSet;
using Zantiv::Zuvo::MakeGlobalId;
using Zantiv::Zuvo::PolygonMesh;
using Zantiv::Zuvo::SolverManager;
using Zantiv::Zuvo::StateCapture;

std::string Fixture(int version)
{
    return std::string(HV_TEST_DATA_DIR) + "/Zuvo/capture-v" + std::to_string(version) + ".h5";
}

std::vector<Zuvo_GlobalId> Elements(const GlobalIdSet* set)
{
    std::vector<Zuvo_GlobalId> ids;
    for (std::uint32_t i = 0; set != nullptr && i < set->Count(); ++i)
    {
        ids.push_back(set->At(i));
    }
    return ids;
}

/// A floor held by the returned pointer alone: the client's handle is given up at once.
std::shared_ptr<PolygonMesh> Floor()
{
    auto mesh = PolygonMesh::Create();
    mesh->ReleaseSelf();
    const Zantiv::Zuvo::PBD::Vector3 vertices[] = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    const std::int32_t triangles[] = {0, 2, 1, 0, 3, 2};
    mesh->SetVertices(vertices, 4);
    mesh->SetTriangles(2, triangles, false);
    return mesh;
}

Zuvo_ParticleDescription MeshCollider(const std::shared_ptr<PolygonMesh>& mesh)
{
    Zuvo_ParticleDescription description = Particle(0, 0, 0, 0.0f);
    description.type = ParticleType_CollisionMesh;
    description.polygonMesh = mesh.get();
    return description;
}

std::vector<Zuvo_GlobalId> Create(SolverManager& solver, const std::vector<Zuvo_ParticleDescription>& particles,
                                  GlobalIdSet** set = nullptr)
{
    std::vector<Zuvo_GlobalId> ids(particles.size());
    GlobalIdSet* made =
        solver.CreateParticles(particles.data(), std::uint32_t(particles.size()), ParticleInformation_All, ids.data());
    if (set != nullptr)
    {
        *set = made;
    }
    return ids;
}

GlobalIdSet* Link(SolverManager& solver, Zuvo_GlobalId a, Zuvo_GlobalId b, float stiffness = 1.0f)
{
    const Zuvo_ConstraintDescription link = Constraint(ConstraintType_PBD_Distance, {a, b}, stiffness);
    return solver.CreateConstraints(&link, 1, ConstraintInformation_All, nullptr);
}

TEST(StateCapture, FilesOfEveryVersionAreRead)
{
    // Every fixture holds particles 0, 1, 5 and a mesh collider, constraints 0-1, 1-5 and 1-7 (7 was not captured)
    // of stiffness (5, 2, 1) as far as the version stores it, radius (0.1, 0.2, 0.3) and inertia (1, 2, 3).
    const struct
    {
        int version;
        float stiffness[3];
        float radius[3];
        float inertia[3];
        int fallbacks;
    } cases[] = {{1, {5, 5, 5}, {0.1f, 0, 0}, {0, 0, 0}, 3},
                 {2, {5, 2, 1}, {0.1f, 0, 0}, {0, 0, 0}, 2},
                 {3, {5, 2, 1}, {0.1f, 0, 0}, {1, 2, 3}, 1},
                 {4, {5, 2, 1}, {0.1f, 0.2f, 0.3f}, {1, 2, 3}, 0}};
    for (const auto& c : cases)
    {
        LogCapture log;
        const auto capture = StateCapture::CreateFromFile(Fixture(c.version));
        ASSERT_TRUE(capture) << c.version;
        ASSERT_EQ(capture->GetParticles().size(), 4u);
        ASSERT_EQ(capture->GetConstraints().size(), 2u) << "1-5 is kept: 5 is a captured id";
        EXPECT_EQ(capture->GetConstraints()[1].particleIds[1], 5u);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ(capture->GetConstraints()[0].stiffness[k], c.stiffness[k]) << c.version;
            EXPECT_EQ(capture->GetParticles()[0].radius[k], c.radius[k]) << c.version;
            EXPECT_EQ(capture->GetParticles()[0].inertiaMoment[k], c.inertia[k]) << c.version;
        }
        EXPECT_EQ(capture->GetParticles()[3].rotation[3], 1.0f);
        EXPECT_TRUE(capture->CopiesMeshData());
        ASSERT_EQ(capture->GetMeshes().size(), 1u);
        EXPECT_EQ(capture->GetMeshes()[0].vertices.size(), 4u);
        EXPECT_EQ(capture->GetMeshes()[0].faces, (std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2}));
        EXPECT_EQ(capture->GetMeshes()[0].vertexVelocities[3][1], 0.5f);
        int infos = 0;
        for (const auto& [level, text] : log.Records())
        {
            infos += level == 4 && text.find("capture load from file") != std::string::npos;
        }
        EXPECT_EQ(infos, c.fallbacks) << c.version;
    }
}

TEST(StateCapture, AFixtureComesBackAsARopeOnItsFloor)
{
    const auto capture = StateCapture::CreateFromFile(Fixture(4));
    ASSERT_TRUE(capture);
    Zuvo_GlobalId meshParticle = 0;
    {
        SolverManager solver;
        const auto [particles, constraints] = capture->CreateSolverObjects(solver);
        const auto ids = Elements(particles);
        ASSERT_EQ(ids, (std::vector<Zuvo_GlobalId>{0, 1, 2, MakeGlobalId(0, 1)}));
        meshParticle = ids[3];
        std::vector<Zuvo_ConstraintDescription> links(2);
        solver.GetConstraintInformation(constraints, links.data(), ConstraintInformation_All);
        EXPECT_EQ(links[1].particleIds[0], 1u);
        EXPECT_EQ(links[1].particleIds[1], 2u) << "captured particle 5 is the new particle 2";
        Zuvo_ParticleDescription floor{};
        ASSERT_TRUE(solver.GetParticleDescription(meshParticle, floor, ParticleInformation_PolygonMesh));
        const auto mesh = PolygonMesh::Find(floor.polygonMesh);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->GetFaceCount(), 2u);
        EXPECT_EQ(mesh->GetVertexVelocities()[0].y(), 0.5f);

        solver.AddCollidingGroupPair(1, 1);
        float lowest = 2.0f;
        for (int step = 0; step < 150; ++step)
        {
            solver.Step(0.02f);
            lowest = std::min(lowest, solver.GetParticlePosition(0)[1]);
        }
        EXPECT_GT(lowest, 0.09f) << "the falling rope met its floor";
        EXPECT_LT(lowest, 0.25f);
    }
}

TEST(StateCapture, MissingAndDamagedFilesGiveNoCapture)
{
    const Zantiv::Testing::ScratchFolder folder;
    const std::string missing = folder.File("missing.h5");
    {
        LogCapture log;
        EXPECT_FALSE(StateCapture::CreateFromFile(missing));
        ASSERT_EQ(log.Records().size(), 1u);
        EXPECT_TRUE(log.Has(2, "Capture file does not exist: " + missing));
    }

    std::ifstream original(Fixture(4), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(original)), std::istreambuf_iterator<char>());
    const struct
    {
        const char* name;
        std::string content;
    } damaged[] = {{"empty.h5", ""},
                   {"text.h5", "not a capture file at all"},
                   {"truncated.h5", bytes.substr(0, bytes.size() / 2)},
                   {"headless.h5", std::string(512, '\0') + bytes.substr(512)}};
    for (const auto& file : damaged)
    {
        std::ofstream(folder.File(file.name), std::ios::binary) << file.content;
        LogCapture log;
        EXPECT_FALSE(StateCapture::CreateFromFile(folder.File(file.name))) << file.name;
        EXPECT_TRUE(log.Has(4, "v2 capture load from file " + folder.File(file.name) + " failed, trying v1"));
    }
}

std::string FixtureBytes(int version)
{
    std::ifstream file(Fixture(version), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The bytes with a little-endian value of the given width written at offset.
std::string Patched(std::string bytes, std::size_t offset, std::uint64_t value, std::size_t width)
{
    for (std::size_t k = 0; k < width; ++k)
    {
        bytes.at(offset + k) = static_cast<char>(value >> (8 * k));
    }
    return bytes;
}

std::string LittleEndian(std::uint64_t value, std::size_t width)
{
    return Patched(std::string(width, '\0'), 0, value, width);
}

// Where the version-4 fixture keeps what the cases below damage.
struct FixtureLayout
{
    explicit FixtureLayout(const std::string& bytes)
    {
        globalHeap = bytes.find("GCOL");
        // The name heap of the group that holds the datasets: the second of the file.
        groupHeap = bytes.find("HEAP", bytes.find("HEAP") + 1);
        // The first mesh sequence (the 4 vertices) names object 1 of the global heap.
        firstSequence = bytes.find(LittleEndian(4, 4) + LittleEndian(globalHeap, 8) + LittleEndian(1, 4));
        // The flag's datatype follows its name, padded to 16 bytes; its size is the second word.
        flagSize = bytes.find("CopyMeshData") + 16 + 4;
        // In the particle datatype, the member offset follows the name padded to 8 bytes.
        const std::string member = "Zuvo.ParticleDescription.polygonMesh";
        meshMemberOffset = bytes.find(member) + (member.size() + 1 + 7) / 8 * 8;
        // The first IEEE single of the particle datatype: version 1, class 1, little-endian, sign at bit 31.
        firstFloatFlags = bytes.find(std::string("\x11\x20\x1f\0\x04\0\0\0", 8)) + 1;
        for (const std::size_t at : {globalHeap, groupHeap, firstSequence, flagSize, meshMemberOffset, firstFloatFlags})
        {
            EXPECT_NE(at, std::string::npos);
        }
    }
    std::size_t globalHeap;
    std::size_t groupHeap;
    std::size_t firstSequence;
    std::size_t flagSize;
    std::size_t meshMemberOffset;
    std::size_t firstFloatFlags;
};

// A version-4 file whose particle dataset claims count records but has no data.
void WriteRecordsWithoutData(const std::string& path, hsize_t count)
{
    const auto& types = Zantiv::Zuvo::H5DataTypes::ForVersion(4);
    H5::H5File file(path, H5F_ACC_TRUNC);
    file.createGroup(types.GetGroupName());
    const H5::DataSpace space(1, &count);
    file.createDataSet(types.GetParticlesDatasetName(), types.GetParticleType(), space)
        .createAttribute(types.GetCopyMeshDataAttributeName(), H5::PredType::NATIVE_INT, H5::DataSpace());
}

// Damage that would make the HDF5 library allocate, convert or copy beyond the file is refused before it reads:
// the message names the dataset, nothing is asked of memory beyond what the file holds, nothing stays open, and
// the entry point hands out its empty capture.
TEST(StateCapture, DamagedStructuresAreRefusedNamingTheDataset)
{
    const Zantiv::Testing::ScratchFolder folder;
    const std::string bytes = FixtureBytes(4);
    const FixtureLayout at(bytes);
    const std::uint64_t huge = std::uint64_t(1) << 56;
    const struct
    {
        const char* what;
        std::string content;
        std::string dataset;
    } cases[] = {
        {"a global heap collection larger than the file", Patched(bytes, at.globalHeap + 8, huge, 8),
         "/ZuvoCaptureV3/PolygonMeshes"},
        {"a sequence longer than its heap object", Patched(bytes, at.firstSequence, 0x10000000, 4),
         "/ZuvoCaptureV3/PolygonMeshes"},
        {"a sequence naming a heap object that is not there", Patched(bytes, at.firstSequence + 12, 77, 4),
         "/ZuvoCaptureV3/PolygonMeshes"},
        {"an attribute whose data runs past its message", Patched(bytes, at.flagSize, 20, 4),
         "/ZuvoCaptureV3/Particles"},
        {"a heap of names larger than the file", Patched(bytes, at.groupHeap + 8, huge, 8), "/ZuvoCaptureV3"},
        {"a record member beyond its record", Patched(bytes, at.meshMemberOffset, 200, 4), "/ZuvoCaptureV3/Particles"},
        {"a float of a normalisation that does not exist", Patched(bytes, at.firstFloatFlags, 0xBD, 1),
         "/ZuvoCaptureV3/Particles"},
        {"records without data", "", "/ZuvoCaptureV3/Particles"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = folder.File("damaged.h5");
        if (c.content.empty())
        {
            WriteRecordsWithoutData(path, hsize_t(1) << 33);
        }
        else
        {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << c.content;
        }
        LogCapture log;
        const Zantiv::Testing::LargeAllocationGuard guard(64 << 20);
        Zuvo_StateCapture* capture = Zuvo_CreateCaptureFromFile(Zantiv::ToWideString(path).c_str());
        ASSERT_NE(capture, nullptr);
        EXPECT_EQ(Zuvo_Capture_GetParticleCount(capture), 0);
        Zuvo_DeleteCapture(capture);
        EXPECT_EQ(guard.RefusedCount(), 0u) << guard.LargestRefused();
        const auto records = log.Records();
        EXPECT_TRUE(std::any_of(records.begin(), records.end(),
                                [&](const std::pair<int, std::string>& record) {
                                    return record.first == 2 &&
                                           record.second.rfind("Capture dataset " + c.dataset + ": ", 0) == 0;
                                }));
        EXPECT_EQ(H5Fget_obj_count(H5F_OBJ_ALL, H5F_OBJ_FILE | H5F_OBJ_DATASET | H5F_OBJ_GROUP | H5F_OBJ_ATTR), 0);
    }
}

// Enumeration fields of a file are integers like any other: a capture with types that name nothing is read, and
// re-creating it fails with the solver's message and leaves the solver as it was.
TEST(StateCapture, UnknownTypesInAFileFailTheirRecreation)
{
    const Zantiv::Testing::ScratchFolder folder;
    const std::string bytes = FixtureBytes(4);
    // The first particle record (id 0 at (0, 2, 0) moving at (0, -1, 0)) and the first constraint record (its
    // stiffness (5, 2, 1) at offset 24).
    const std::size_t particle = bytes.find(LittleEndian(0, 4) + std::string("\0\0\0\0\0\0\0@\0\0\0\0", 12));
    const std::size_t constraint = bytes.find(std::string("\0\0\xa0@\0\0\0@\0\0\x80?", 12)) - 24;
    ASSERT_NE(particle, std::string::npos);
    const struct
    {
        std::string content;
        const char* message;
    } cases[] = {
        {Patched(bytes, particle + 32, 77, 4), "Requested solver engine for unknown particle type."},
        {Patched(bytes, constraint + 4, 0xFFFFFFFF, 4), "Requested solver engine for unknown constraint type."},
    };
    for (const auto& c : cases)
    {
        const std::string path = folder.File("types.h5");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.content;
        LogCapture log;
        Zuvo_StateCapture* capture = Zuvo_CreateCaptureFromFile(Zantiv::ToWideString(path).c_str());
        EXPECT_EQ(Zuvo_Capture_GetParticleCount(capture), 4);
        Zuvo_SolverManager* solver = Zuvo_CreateSolver();
        Zuvo_ParticleSet* particles = nullptr;
        Zuvo_ConstraintSet* constraints = nullptr;
        Zuvo_Solver_CreateObjectsFromCapture(solver, capture, &particles, &constraints);
        EXPECT_TRUE(log.Has(2, c.message)) << c.message;
        EXPECT_EQ(particles, nullptr);
        EXPECT_EQ(Zuvo_Solver_GetParticleCount(solver, Zuvo_Solver_GetAllParticles(solver)), 0u);
        EXPECT_EQ(Zuvo_Solver_GetConstraintCount(solver, Zuvo_Solver_GetAllConstraints(solver)), 0u);
        Zuvo_DestroySolver(solver);
        Zuvo_DeleteCapture(capture);
    }
}

TEST(StateCapture, WritingReplacesTheTargetWhole)
{
    const Zantiv::Testing::ScratchFolder folder;
    SolverManager solver;
    // A mesh without vertices gives empty sequences.
    auto empty = PolygonMesh::Create();
    empty->ReleaseSelf();
    const auto ids = Create(solver, {Particle(0, 0, 0), Particle(1, 0, 0), MeshCollider(Floor()), MeshCollider(empty)});
    Link(solver, ids[0], ids[1], 0.5f);
    const StateCapture capture(solver, true);
    const std::string path = folder.File("state.h5");
    std::ofstream(path) << "an older file";
    ASSERT_TRUE(capture.WriteToFile(path));
    EXPECT_EQ(folder.EntryCount(), 1u) << "nothing left beside the target";

    const H5::H5File file(path, H5F_ACC_RDONLY);
    EXPECT_EQ(file.getNumObjs(), 1u);
    EXPECT_EQ(file.getObjnameByIdx(0), "ZuvoCaptureV3");
    const H5::CompType particle = file.openDataSet("/ZuvoCaptureV3/Particles").getCompType();
    EXPECT_EQ(particle.getMemberDataType(particle.getMemberIndex("Zuvo.ParticleDescription.radius")).getClass(),
              H5T_COMPOUND);

    const auto read = StateCapture::CreateFromFile(path);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->GetParticles().size(), 4u);
    EXPECT_EQ(
        std::memcmp(read->GetParticles().data(), capture.GetParticles().data(), 4 * sizeof(Zuvo_ParticleDescription)),
        0);
    EXPECT_EQ(read->GetConstraints()[0].stiffness[2], 0.5f);
    ASSERT_EQ(read->GetMeshes().size(), 2u);
    EXPECT_EQ(read->GetMeshes()[0].faces, capture.GetMeshes()[0].faces);
    EXPECT_EQ(read->GetMeshes()[0].vertexVelocities.size(), 4u);
    EXPECT_TRUE(read->GetMeshes()[1].vertices.empty() && read->GetMeshes()[1].faces.empty() &&
                read->GetMeshes()[1].vertexVelocities.empty());

    LogCapture log;
    EXPECT_FALSE(capture.WriteToFile(folder.File("no-such-folder/state.h5")));
    EXPECT_EQ(log.Records().size(), 1u);
}

// Files may grow to the given size only while it lives (writes beyond fail as on a full disk).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousSignal_)(int) = SIG_DFL;
};

// A write that fails on a full disk reports it, keeps the file it would have replaced, and leaves no HDF5 object
// open (one left open would be closed again at the library's exit, a crash once its file is gone).
TEST(StateCapture, AWriteThatFailsKeepsTheOldFileAndClosesEverything)
{
    const Zantiv::Testing::ScratchFolder folder;
    SolverManager solver;
    std::vector<Zuvo_ParticleDescription> many;
    for (int i = 0; i < 2000; ++i)
    {
        many.push_back(Particle(float(i), 0, 0));
    }
    Create(solver, many);
    const StateCapture capture(solver, true);
    const std::string path = folder.File("state.h5");
    std::ofstream(path) << "the older file";
    {
        LogCapture log;
        const FileSizeLimit full(64 * 1024);
        EXPECT_FALSE(capture.WriteToFile(path));
        EXPECT_EQ(log.Records().size(), 1u);
    }
    EXPECT_EQ(H5Fget_obj_count(H5F_OBJ_ALL, H5F_OBJ_FILE | H5F_OBJ_DATASET | H5F_OBJ_GROUP | H5F_OBJ_ATTR), 0);
    std::ifstream kept(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), "the older file");
    EXPECT_EQ(folder.EntryCount(), 1u) << "nothing left beside the target";
    ASSERT_TRUE(capture.WriteToFile(path)) << "with room again";
    const auto read = StateCapture::CreateFromFile(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetParticles().size(), 2000u);
}

TEST(StateCapture, FilteringDropsConstraintsToParticlesLeftOut)
{
    SolverManager solver;
    GlobalIdSet* ab = nullptr;
    const auto ids = Create(solver, {Particle(0, 0, 0), Particle(1, 0, 0)}, &ab);
    const auto c = Create(solver, {Particle(2, 0, 0)});
    Link(solver, ids[1], c[0]);
    EXPECT_EQ(StateCapture(solver, ab, &solver.AllConstraints(), false, false).GetConstraints().size(), 1u);
    EXPECT_EQ(StateCapture(solver, ab, &solver.AllConstraints(), true, false).GetConstraints().size(), 0u);
    EXPECT_EQ(StateCapture(solver, nullptr, nullptr, true, false).GetParticles().size(), 0u);
}

TEST(StateCapture, ASharedMeshIsCopiedOnceAndLivesWithTheNewSolver)
{
    const Zantiv::Testing::ScratchFolder folder;
    const auto floor = Floor();
    {
        SolverManager solver;
        Create(solver, {MeshCollider(floor), Particle(0, 1, 0), MeshCollider(floor)});
        const StateCapture capture(solver, true);
        ASSERT_EQ(capture.GetMeshes().size(), 1u);
        EXPECT_EQ(capture.GetParticles()[1].polygonMesh, capture.GetParticles()[2].polygonMesh) << "both index 0";
        ASSERT_TRUE(capture.WriteToFile(folder.File("shared.h5")));
    }
    const auto capture = StateCapture::CreateFromFile(folder.File("shared.h5"));
    ASSERT_TRUE(capture);
    Zuvo_PolygonMeshHandle recreated = nullptr;
    {
        SolverManager solver;
        const auto ids = Elements(capture->CreateSolverObjects(solver).first);
        ASSERT_EQ(ids.size(), 3u);
        Zuvo_ParticleDescription first{}, second{};
        solver.GetParticleDescription(ids[1], first, ParticleInformation_PolygonMesh);
        solver.GetParticleDescription(ids[2], second, ParticleInformation_PolygonMesh);
        recreated = first.polygonMesh;
        EXPECT_EQ(first.polygonMesh, second.polygonMesh);
        EXPECT_NE(first.polygonMesh, floor.get());
        EXPECT_TRUE(PolygonMesh::Find(recreated));
    }
    EXPECT_FALSE(PolygonMesh::Find(recreated)) << "the re-created mesh went with the solver";
}

TEST(StateCapture, WithoutMeshDataMeshParticlesStayBehind)
{
    SolverManager source;
    const auto ids = Create(source, {MeshCollider(Floor()), Particle(0, 1, 0), Particle(1, 1, 0)});
    Link(source, ids[1], ids[2]);
    const StateCapture capture(source, false);
    EXPECT_NE(capture.GetParticles()[2].polygonMesh, nullptr) << "the handle value is kept in memory";

    LogCapture log;
    SolverManager target;
    const auto [particles, constraints] = capture.CreateSolverObjects(target);
    EXPECT_EQ(Elements(particles), (std::vector<Zuvo_GlobalId>{0, 1}));
    EXPECT_EQ(log.Count(3, "Filtered collision mesh particles because mesh data were not captured"), 1);
    const auto link = target.GetConstraintParticleIds(Elements(constraints).at(0));
    EXPECT_EQ(link, (std::vector<Zuvo_GlobalId>{0, 1}));
}

TEST(StateCapture, StoredHandlesWithoutMeshDataAreNeverUsed)
{
    const Zantiv::Testing::ScratchFolder folder;
    SolverManager solver;
    Create(solver, {MeshCollider(Floor()), Particle(0, 1, 0)});
    ASSERT_TRUE(StateCapture(solver, false).WriteToFile(folder.File("no-meshes.h5")));
    const auto read = StateCapture::CreateFromFile(folder.File("no-meshes.h5"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetParticles()[1].type, ParticleType_CollisionMesh);
    EXPECT_EQ(read->GetParticles()[1].polygonMesh, nullptr);
    solver.SetParticlePosition(MakeGlobalId(0, 1), V3(0, 7, 0));
    EXPECT_TRUE(read->UpdateSolverObjects(solver, ParticleInformation_All, ConstraintInformation_All, true, true));
    EXPECT_EQ(solver.GetParticlePosition(MakeGlobalId(0, 1))[1], 0.0f);
}

TEST(StateCapture, UpdatesWriteOntoExistingObjectsAndReportRefusals)
{
    SolverManager source;
    const auto ids = Create(source, {Particle(0, 0, 0), Particle(1, 0, 0), Particle(2, 0, 0)});
    Link(source, ids[0], ids[2], 0.3f);
    const StateCapture capture(source, false);

    const auto prepare = [](SolverManager& target)
    {
        GlobalIdSet* middle = nullptr;
        Create(target, {Particle(9, 9, 9)});
        Create(target, {Particle(9, 9, 9)}, &middle);
        Create(target, {Particle(9, 9, 9)});
        target.RemoveParticles(middle);
        Link(target, 0, 2, 1.0f);
    };
    for (const bool exitOnError : {true, false})
    {
        SolverManager target;
        prepare(target);
        EXPECT_FALSE(capture.UpdateSolverObjects(target, ParticleInformation_Position, ConstraintInformation_Stiffness,
                                                 true, exitOnError));
        EXPECT_EQ(target.GetParticlePosition(0)[0], 0.0f);
        EXPECT_EQ(target.GetParticlePosition(2)[0], exitOnError ? 9.0f : 2.0f) << exitOnError;
        Zuvo_ConstraintDescription link{};
        target.GetConstraintDescription(0, link, ConstraintInformation_Stiffness);
        EXPECT_EQ(link.stiffness[0], exitOnError ? 1.0f : 0.3f) << exitOnError;
    }
}

// A solver with the objects of the fixtures' ids: particles 0 to 5, a collider and two constraints.
void AddFixtureObjects(SolverManager& solver, const Zuvo_ParticleDescription& collider)
{
    Create(solver, std::vector<Zuvo_ParticleDescription>(6, Particle(0, 0, 0)));
    Create(solver, {collider});
    Link(solver, 0, 1);
    Link(solver, 1, 5);
}

TEST(StateCapture, CapturedMeshesAreWrittenOnlyOntoLiveMeshes)
{
    const auto capture = StateCapture::CreateFromFile(Fixture(4));
    ASSERT_TRUE(capture);
    const auto moved = Floor();
    const Zantiv::Zuvo::PBD::Vector3 high[] = {{-5, 3, -5}, {5, 3, -5}, {5, 3, 5}};
    {
        SolverManager solver;
        AddFixtureObjects(solver, MeshCollider(moved));
        moved->SetVertices(high, 3);
        EXPECT_TRUE(capture->UpdateSolverObjects(solver, ParticleInformation_PolygonMesh, 0, false, true));
        EXPECT_EQ(moved->GetVertexCount(), 4u) << "the captured mesh is restored whole";
        EXPECT_EQ(moved->GetFaceCount(), 2u);
        EXPECT_EQ(moved->GetVertices()[0].y(), 0.0f);
    }
    SolverManager spheres;
    Zuvo_ParticleDescription sphere = Particle(0, 0, 0, 0.0f);
    sphere.type = ParticleType_CollisionSphere;
    AddFixtureObjects(spheres, sphere);
    EXPECT_FALSE(capture->UpdateSolverObjects(spheres, ParticleInformation_PolygonMesh, 0, false, true))
        << "the collider at the captured id has no mesh";
    EXPECT_TRUE(capture->UpdateSolverObjects(spheres, ParticleInformation_Position, 0, false, true));
}

} // namespace StateCaptureTests
