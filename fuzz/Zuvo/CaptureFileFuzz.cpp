// Fuzzes the solver's capture-file reader as a client reaches it: the input is a capture file, read through
// Zuvo_CreateCaptureFromFile. A capture that reads is re-created in a new solver, written onto the objects made,
// stepped once and written out again; that written file must read back with the same counts.
#include "fuzz/FuzzDriver.h"

#include "Zuvo/solver/Zuvo.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace CaptureFileFuzz
{

void Quiet(int, const char*) {}

// Inputs and what is written from them go to memory-backed files of this process.
std::string ScratchFile(const char* name)
{
    const std::filesystem::path folder = std::filesystem::is_directory("/dev/shm")
                                             ? std::filesystem::path("/dev/shm")
                                             : std::filesystem::temp_directory_path();
    return (folder / ("zuvo-capture-fuzz-" + std::to_string(::getpid()) + "-" + name)).string();
}

std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
}

// Uses a capture that read as a client would, and checks that what it writes reads back alike.
void UseCapture(Zuvo_StateCapture* capture)
{
    Zuvo_SolverManager* solver = Zuvo_CreateSolver();
    Zuvo_ParticleSet* particles = nullptr;
    Zuvo_ConstraintSet* constraints = nullptr;
    Zuvo_Solver_CreateObjectsFromCapture(solver, capture, &particles, &constraints);
    Zuvo_Solver_UpdateObjectsFromCapture(solver, capture, ParticleInformation_All, ConstraintInformation_All, true,
                                         false);
    Zuvo_Solver_AddCollidingGroupPair(solver, 0, 0);
    Zuvo_Solver_AddCollidingGroupPair(solver, 1, 1);
    Zuvo_Solver_Step(solver, 0.02f);
    Zuvo_DestroySolver(solver);

    const std::string written = ScratchFile("written.h5");
    if (Zuvo_Capture_WriteToFile(capture, Wide(written).c_str()))
    {
        Zuvo_StateCapture* again = Zuvo_CreateCaptureFromFile(Wide(written).c_str());
        if (Zuvo_Capture_GetParticleCount(again) != Zuvo_Capture_GetParticleCount(capture) ||
            Zuvo_Capture_GetConstraintCount(again) != Zuvo_Capture_GetConstraintCount(capture))
        {
            Zantiv::Fuzz::Fail("a written capture does not read back with its counts");
        }
        Zuvo_DeleteCapture(again);
        std::filesystem::remove(written);
    }
}

// A small scene for the seeds: a rope of particles over a floor mesh and a mesh without vertices.
std::string SceneCapture(bool copyMeshData, bool constraints)
{
    Zuvo_SolverManager* solver = Zuvo_CreateSolver();
    Zuvo_PolygonMesh* floor = Zuvo_CreateMesh();
    const Zuvo_Vector3 corners[4] = {{{-5, 0, -5}}, {{5, 0, -5}}, {{5, 0, 5}}, {{-5, 0, 5}}};
    const int triangles[6] = {0, 2, 1, 0, 3, 2};
    Zuvo_Mesh_SetVertices(floor, corners, 4);
    Zuvo_Mesh_SetTriangles(floor, 2, triangles);
    Zuvo_PolygonMesh* empty = Zuvo_CreateMesh();
    Zuvo_ParticleDescription descriptions[5] = {};
    for (int i = 0; i < 5; ++i)
    {
        Zuvo_ParticleDescription& particle = descriptions[i];
        particle.x = Zuvo_Vector3{{float(i), 1.0f, 0.0f}};
        particle.mass = i < 3 ? 1.0f : 0.0f;
        particle.radius = Zuvo_Vector3{{0.1f, 0.2f, 0.3f}};
        particle.type = i < 3 ? ParticleType_PBD_Particle : ParticleType_CollisionMesh;
        particle.rotation = Zuvo_Quaternion{{0, 0, 0, 1}};
        particle.polygonMesh = i == 3 ? floor : (i == 4 ? empty : nullptr);
    }
    Zuvo_GlobalId ids[5] = {};
    Zuvo_Solver_CreateParticles(solver, descriptions, 5, ParticleInformation_All, ids);
    if (constraints)
    {
        Zuvo_ConstraintDescription links[2] = {};
        for (int i = 0; i < 2; ++i)
        {
            links[i].type = ConstraintType_PBD_Distance;
            links[i].particleIds = Zuvo_IdArray{{ids[i], ids[i + 1], 0, 0}};
            links[i].stiffness = Zuvo_Vector3{{0.5f, 1.0f, 1.0f}};
        }
        Zuvo_Solver_CreateConstraints(solver, links, 2, ConstraintInformation_All, nullptr);
    }
    Zuvo_StateCapture* capture = Zuvo_CreateCapture(solver, nullptr, nullptr, false, copyMeshData);
    const std::string path = ScratchFile("seed.h5");
    Zuvo_Capture_WriteToFile(capture, Wide(path).c_str());
    std::string bytes = ReadFile(path);
    std::filesystem::remove(path);
    Zuvo_DeleteCapture(capture);
    Zuvo_DeleteMesh(floor);
    Zuvo_DeleteMesh(empty);
    Zuvo_DestroySolver(solver);
    return bytes;
}

} // namespace CaptureFileFuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace CaptureFileFuzz;
    Zuvo_SetLogCallback(&Quiet);
    const std::string input = ScratchFile("input.h5");
    WriteFile(input, std::string(reinterpret_cast<const char*>(data), size));
    Zuvo_StateCapture* capture = Zuvo_CreateCaptureFromFile(Wide(input).c_str());
    if (capture == nullptr)
    {
        Zantiv::Fuzz::Fail("Zuvo_CreateCaptureFromFile gave no handle");
    }
    const bool read = Zuvo_Capture_GetParticleCount(capture) > 0 || Zuvo_Capture_GetConstraintCount(capture) > 0;
    if (read)
    {
        UseCapture(capture);
    }
    Zuvo_DeleteCapture(capture);
    std::filesystem::remove(input);
    return read ? 0 : -1;
}

std::vector<std::pair<std::string, std::string>> HvFuzzSeeds()
{
    using CaptureFileFuzz::SceneCapture;
    return {{"capture-meshes.h5", SceneCapture(true, true)},
            {"capture-without-meshes.h5", SceneCapture(false, true)},
            {"capture-without-constraints.h5", SceneCapture(true, false)}};
}

// The signatures of the file's structures and the names of its groups, datasets, members and attribute.
std::vector<std::string> HvFuzzWords()
{
    return {"\x89HDF\r\n\x1a\n",
            "GCOL",
            "HEAP",
            "TREE",
            "SNOD",
            "ZuvoCaptureV3",
            "ZuvoCaptureV2",
            "ZuvoCaptureV1",
            "Particles",
            "Constraints",
            "PolygonMeshes",
            "CopyMeshData",
            "Zuvo.ParticleDescription.radius",
            "Zuvo.PolygonMesh.vertices",
            "Zuvo.Vector3.x",
            std::string("\x01\0\0\0\0\0\0\0", 8),
            std::string("\xff\xff\xff\xff\xff\xff\xff\xff", 8)};
}
