#include "Plugins/Prisk/Private/Model.h"
#include "Plugins/Prisk/Private/PriskInterop.h"
#include "Plugins/Prisk/Private/PriskUtilities.h"
#include "Plugins/Prisk/Public/IMaterial.h"
#include "Plugins/Prisk/Public/IWorldGeometry.h"

#include "Tests/Plugins/Prisk/PriskTestSupport.h"
#include "Tests/Support/CheckRecorder.h"

#include "Core/IParameterContainer.h"
#include "Geometry/Native/PolygonMesh.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

#include <string>
#include <vector>

namespace EntryPointTests
{

using namespace Zantiv;
using namespace Zantiv::Geometry;
using namespace Zantiv::Plugins::Prisk;
using TestSupport::AdapterGlobalsReset;
using TestSupport::LogCapture;
using Zantiv::Testing::CheckRecorder;

const char* const EntryPointNames[] = {"CreateLibrary",
                                       "DeleteLibrary",
                                       "CreateModel",
                                       "DeleteModel",
                                       "SetLogger",
                                       "AssertManagerInstance",
                                       "LibraryRegisterMapType",
                                       "GetModelCount",
                                       "GetModel",
                                       "ModelEnablePhysics",
                                       "ModelGetPhysicsEngine",
                                       "ModelPrepare",
                                       "ModelStep",
                                       "ModelCleanup",
                                       "ModelReset",
                                       "GetModelGeometryCount",
                                       "GetWorldGeometry",
                                       "ModelAddGeometry",
                                       "ModelRemoveGeometry",
                                       "GetModelContactPairCount",
                                       "GetModelIsPairInContact",
                                       "GetModelContactPosition",
                                       "SetActivePhysicsFloatParameter",
                                       "SetActivePhysicsIntParameter",
                                       "SetActivePhysicsBoolParameter",
                                       "SetActivePhysicsStringParameter",
                                       "PhysicsEngineAdapterSaveGeometryState",
                                       "PhysicsEngineAdapterLoadGeometryState",
                                       "SetPreparePriority",
                                       "GetGeometry",
                                       "GetOutputGeometry",
                                       "GetMaterial",
                                       "GetObjectToWorldTransform",
                                       "SetWorldGeometryTransform",
                                       "SetWorldGeometryType",
                                       "SetWorldGeometryOutputType",
                                       "SetWorldGeometryIsStatic",
                                       "GetMap",
                                       "SetIntegerMap",
                                       "SetFloatMap",
                                       "GetMapComponentCount",
                                       "GetMapDataType",
                                       "GetSurfaceBitmapData",
                                       "GetGeometryType",
                                       "GetVertexCount",
                                       "GetVertexPosition",
                                       "SetVertexPosition",
                                       "GetPolygonMeshVertexCount",
                                       "GetPolygonMeshVertices",
                                       "GetPolygonMeshTextureCoordinates",
                                       "GetPolygonMeshFaces",
                                       "SetPolygonMesh",
                                       "SetPolylineMesh",
                                       "GetPolylineMeshVertexCount",
                                       "GetPolylineMeshStripCount",
                                       "GetPolylineMeshVertices",
                                       "GetPolylineMeshOffsets",
                                       "AddParticles",
                                       "RemoveParticles",
                                       "SetSphereRadius"};

/// The shared library, loaded once by full path and kept loaded.
void* LoadSimulationLibrary()
{
    static void* handle = ::dlopen(HV_PRISK_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    return handle;
}

template <typename Function>
Function Bind(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(LoadSimulationLibrary(), name));
}

TEST(EntryPoints, AClientBindsTheSixtyNamesAndNothingElse)
{
    ASSERT_NE(LoadSimulationLibrary(), nullptr) << ::dlerror();
    static_assert(std::size(EntryPointNames) == EntryPointCount);
    for (const char* name : EntryPointNames)
    {
        EXPECT_NE(::dlsym(LoadSimulationLibrary(), name), nullptr) << name;
    }
    // Nothing of the library's own code or its foundation can interpose in a host.
    for (const char* hidden :
         {"_ZN6Zantiv3Log9GetLoggerEv", "_ZN6Zantiv13AssertManager8InstanceEv",
          "_ZN6Zantiv7Plugins5Prisk13CreateBoxMeshERNS_8Geometry12IPolygonMeshEfff", "WaitForLine"})
    {
        EXPECT_EQ(::dlsym(LoadSimulationLibrary(), hidden), nullptr) << hidden;
    }
}

TEST(EntryPoints, TheLoadedLibrarySimulatesThroughItsAdapter)
{
    AdapterGlobalsReset reset;
    ASSERT_NE(LoadSimulationLibrary(), nullptr) << ::dlerror();
    const auto createLibrary = Bind<ILibrary* (*)(int)>("CreateLibrary");
    const auto deleteLibrary = Bind<void (*)(ILibrary*)>("DeleteLibrary");
    const auto createModel = Bind<IModel* (*)(ILibrary*)>("CreateModel");
    const auto deleteModel = Bind<void (*)(IModel*)>("DeleteModel");
    const auto enablePhysics = Bind<bool (*)(IModel*, const char*, bool)>("ModelEnablePhysics");
    const auto addGeometry = Bind<IWorldGeometry* (*)(IModel*)>("ModelAddGeometry");
    const auto setType = Bind<void (*)(IWorldGeometry*, int)>("SetWorldGeometryType");
    const auto getGeometry = Bind<IGeometry* (*)(IWorldGeometry*)>("GetGeometry");
    const auto addParticles = Bind<unsigned (*)(IGeometry*, int)>("AddParticles");
    const auto prepare = Bind<bool (*)(IModel*)>("ModelPrepare");
    const auto step = Bind<void (*)(IModel*, float, float)>("ModelStep");
    const auto modelCount = Bind<unsigned (*)()>("GetModelCount");
    const auto getVertex = Bind<Vector3 (*)(IGeometry*, unsigned)>("GetVertexPosition");

    // The loaded library reports to a quiet manager of this test.
    Log::Logger quietLogger(Log::Level::None);
    AssertManager quiet(&quietLogger, nullptr);
    quiet.stackDepth = 0;
    AssertManager** slot = Bind<AssertManager** (*)()>("AssertManagerInstance")();
    ASSERT_NE(slot, nullptr);
    AssertManager* previous = *slot;
    *slot = &quiet;

    ILibrary* library = createLibrary(0);
    ASSERT_NE(library, nullptr);
    IModel* model = createModel(library);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(modelCount(), 1u);
    EXPECT_TRUE(enablePhysics(model, "FlexAdapter", true));
    IWorldGeometry* cloud = addGeometry(model);
    setType(cloud, GeometryType_Particles);
    cloud->SetIsSimulated(true);
    EXPECT_EQ(addParticles(getGeometry(cloud), 3), 0u);
    ASSERT_TRUE(prepare(model));
    step(model, 0.0f, 0.5f);
    EXPECT_LT(getVertex(getGeometry(cloud), 2).z(), -1.0f);
    EXPECT_EQ(model->GetTime(), 0.5);
    deleteModel(model);
    EXPECT_EQ(modelCount(), 0u);
    deleteLibrary(library);
    EXPECT_EQ(createLibrary(7), nullptr);
    EXPECT_EQ(quiet.GetFailureCount(), 1u);
    *slot = previous;
}

/// A library and a model made through the entry points, deleted through them.
class EntryPointsOnAModel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        library = CreateLibrary(0);
        ASSERT_NE(library, nullptr);
        model = CreateModel(library);
        ASSERT_NE(model, nullptr);
    }
    void TearDown() override
    {
        DeleteModel(model);
        DeleteLibrary(library);
    }

    AdapterGlobalsReset reset;
    ILibrary* library = nullptr;
    IModel* model = nullptr;
};

TEST_F(EntryPointsOnAModel, LiveModelsAreListedAndDeletedOnesRefused)
{
    const unsigned before = GetModelCount();
    IModel* second = CreateModel(library);
    EXPECT_EQ(GetModelCount(), before + 1);
    EXPECT_EQ(GetModel(before), second);
    DeleteModel(second);
    EXPECT_EQ(GetModelCount(), before);
    LogCapture log;
    EXPECT_EQ(GetModel(before), nullptr);
    EXPECT_EQ(GetModelGeometryCount(second), 0u);
    DeleteModel(second);
    EXPECT_EQ(log.Warnings().size(), 3u);
}

TEST_F(EntryPointsOnAModel, NullHandlesAndBadIndicesAreRefused)
{
    LogCapture log;
    CheckRecorder checks;
    EXPECT_EQ(CreateModel(nullptr), nullptr);
    EXPECT_FALSE(ModelEnablePhysics(nullptr, "FlexAdapter", true));
    EXPECT_EQ(ModelGetPhysicsEngine(model, 0), nullptr);
    EXPECT_EQ(GetWorldGeometry(model, 3), nullptr);
    EXPECT_FALSE(GetModelIsPairInContact(model, 0));
    const float* position = nullptr;
    GetModelContactPosition(model, 0, &position);
    EXPECT_EQ(position, nullptr);
    EXPECT_EQ(GetGeometry(nullptr), nullptr);
    EXPECT_EQ(GetMaterial(nullptr), nullptr);
    EXPECT_EQ(GetMap(nullptr, 267), nullptr);
    EXPECT_EQ(GetVertexCount(nullptr), 0);
    EXPECT_EQ(AddParticles(nullptr, 2), 0u);
    SetSphereRadius(nullptr, 2);
    float matrix[12] = {};
    GetObjectToWorldTransform(nullptr, matrix);
    ModelRemoveGeometry(model, nullptr);
    EXPECT_EQ(checks.LastCondition(), "geometry != nullptr");
    EXPECT_FALSE(PhysicsEngineAdapterSaveGeometryState(nullptr, nullptr, nullptr));
    LibraryRegisterMapType(library, 267, 1);
    EXPECT_EQ(log.At(Log::Level::Error).size(), 1u);
    EXPECT_GE(log.Warnings().size(), 13u);
}

// A geometry type is read as the integer it is: one that names no kind is refused with a Warning and changes
// nothing; 0 as the output type means no output of its own.
TEST_F(EntryPointsOnAModel, GeometryTypesThatNameNothingAreRefused)
{
    IWorldGeometry* sphere = ModelAddGeometry(model);
    SetWorldGeometryType(sphere, GeometryType_Sphere);
    const IGeometry* before = GetGeometry(sphere);
    LogCapture log;
    CheckRecorder checks;
    int refused = 0;
    for (const int type : {0, 5, 9, 77, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()})
    {
        SetWorldGeometryType(sphere, type);
        EXPECT_EQ(GetGeometry(sphere), before) << type;
        ++refused;
        if (type != 0)
        {
            SetWorldGeometryOutputType(sphere, type);
            ++refused;
        }
    }
    EXPECT_EQ(log.Warnings().size(), std::size_t(refused));
    EXPECT_EQ(checks.Count(), 0u);
    SetWorldGeometryOutputType(sphere, 0);
    EXPECT_EQ(GetOutputGeometry(sphere), nullptr);
    EXPECT_EQ(log.Warnings().size(), std::size_t(refused));
}

TEST_F(EntryPointsOnAModel, GeometriesAreUsedOnlyAsTheirKind)
{
    IWorldGeometry* sphere = ModelAddGeometry(model);
    SetWorldGeometryType(sphere, GeometryType_Sphere);
    IWorldGeometry* lines = ModelAddGeometry(model);
    SetWorldGeometryType(lines, GeometryType_PolylineMesh);
    LogCapture log;
    EXPECT_EQ(GetVertexCount(GetGeometry(sphere)), 0);
    EXPECT_EQ(AddParticles(GetGeometry(lines), 4), 0u);
    SetSphereRadius(GetGeometry(sphere), 3);
    EXPECT_EQ(GetGeometry(sphere)->GetBoundingBox().max().x(), 3.0f);
    EXPECT_EQ(log.Warnings().size(), 2u);

    std::vector<Vector3> vertices(10, Vector3(1, 2, 3));
    const int offsets[2] = {0, 4};
    SetPolylineMesh(GetGeometry(lines), vertices.data(), 10, offsets, 2);
    EXPECT_EQ(GetPolylineMeshVertexCount(GetGeometry(lines)), 10);
    EXPECT_EQ(GetPolylineMeshStripCount(GetGeometry(lines)), 2);
    const int bad[2] = {0, 11};
    SetPolylineMesh(GetGeometry(lines), vertices.data(), 10, bad, 2);
    EXPECT_EQ(GetPolylineMeshOffsets(GetGeometry(lines))[1], 4);

    // Positions are handed out as copies.
    const Vector3 first = GetVertexPosition(GetGeometry(lines), 0);
    SetVertexPosition(GetGeometry(lines), 0, Vector3(9, 9, 9));
    EXPECT_EQ(first, Vector3(1, 2, 3));
    EXPECT_EQ(GetVertexPosition(GetGeometry(lines), 0), Vector3(9, 9, 9));
    EXPECT_EQ(GetVertexPosition(GetGeometry(lines), 10), Vector3(0, 0, 0));
}

TEST_F(EntryPointsOnAModel, SurfaceDataIsHandedOutOnlyForBitmaps)
{
    IWorldGeometry* geometry = ModelAddGeometry(model);
    IMaterial* material = GetMaterial(geometry);
    const int size[2] = {4, 3};
    SetFloatMap(material, 269, MapStructureType_Surface, size, nullptr);
    const float value = 1.5f;
    SetFloatMap(material, 267, MapStructureType_SingleValue, nullptr, &value);
    void* values = nullptr;
    int width = 0, height = 0;
    GetSurfaceBitmapData(GetMap(material, 269), &values, &width, &height);
    EXPECT_NE(values, nullptr);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 3);
    EXPECT_EQ(GetMapComponentCount(GetMap(material, 269)), 3);
    EXPECT_EQ(GetMapDataType(GetMap(material, 267)), 0);

    LogCapture log;
    void* other = nullptr;
    GetSurfaceBitmapData(GetMap(material, 267), &other, &width, &height);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(log.Warnings().size(), 1u);
}

TEST_F(EntryPointsOnAModel, EngineParametersAreSetByName)
{
    LogCapture log;
    SetActivePhysicsFloatParameter(model, "gravityZ", -5.0f);
    EXPECT_TRUE(log.Warnings().empty());
    ASSERT_TRUE(ModelEnablePhysics(model, "FlexAdapter", true));
    Core::IParameterContainer* parameters = static_cast<Model*>(model)->GetActivePhysicsParameters();
    SetActivePhysicsFloatParameter(model, "gravityZ", -5.0f);
    SetActivePhysicsIntParameter(model, "subStepCount", 4);
    SetActivePhysicsBoolParameter(model, "fluidsEnabled", false);
    float gravity = 0;
    int subSteps = 0;
    bool fluids = true;
    parameters->GetFloat(parameters->GetParameterIndex("gravityZ"), gravity);
    parameters->GetInt(parameters->GetParameterIndex("subStepCount"), subSteps);
    parameters->GetBool(parameters->GetParameterIndex("fluidsEnabled"), fluids);
    EXPECT_EQ(gravity, -5.0f);
    EXPECT_EQ(subSteps, 4);
    EXPECT_FALSE(fluids);

    SetActivePhysicsFloatParameter(model, "gravity", 1.0f);
    SetActivePhysicsStringParameter(model, nullptr, L"x");
    const auto warnings = log.Warnings();
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "SetActivePhysicsFloatParameter: the engine has no parameter \"gravity\"");
}

TEST_F(EntryPointsOnAModel, StepsAndPreparesThroughTheEngine)
{
    ASSERT_TRUE(ModelEnablePhysics(model, "FlexAdapter", true));
    IPhysicsEngineAdapter* engine = ModelGetPhysicsEngine(model, 0);
    ASSERT_NE(engine, nullptr);
    ASSERT_TRUE(ModelPrepare(model));
    ModelStep(model, 1.0f, 1.5f);
    EXPECT_EQ(model->GetTime(), 1.5);
    EXPECT_NE(TestSupport::GetEngineCallLog(engine).find("Step 0.5 1\n"), std::string::npos);

    // A geometry whose engine state cannot be restored makes the preparation fail.
    int unknown = 0;
    ModelAddGeometry(model);
    ModelCleanup(model, true);
    IWorldGeometry* geometry = ModelAddGeometry(model);
    geometry->SetEngineState(&unknown);
    EXPECT_FALSE(ModelPrepare(model));
}

TEST(PriskUtilities, BoxMeshesColoursAndLines)
{
    PolygonMesh box;
    ASSERT_TRUE(CreateBoxMesh(box, 2, 4, 6));
    ASSERT_EQ(box.GetVertexCount(), 8u);
    EXPECT_EQ(box.GetVertex(0), Vector3(-1, -2, 3));
    EXPECT_EQ(box.GetVertex(2), Vector3(1, 2, 3));
    EXPECT_EQ(box.GetVertex(7), Vector3(1, -2, -3));
    ASSERT_EQ(box.GetFaceCount(), 6u);
    const std::vector<std::vector<int>> quads = {{0, 1, 2, 3}, {4, 5, 6, 7}, {1, 2, 6, 5},
                                                 {2, 3, 7, 6}, {0, 3, 7, 4}, {0, 1, 5, 4}};
    for (unsigned face = 0; face < 6; ++face)
    {
        for (unsigned corner = 0; corner < 4; ++corner)
        {
            EXPECT_EQ(box.GetFaceVertexIndex(face, corner), quads[face][corner]) << face;
        }
    }
    EXPECT_EQ(box.GetTextureCoordinateCount(), 12u);
    EXPECT_EQ(box.GetFaceTextureCoordinate(3, 2), Vector3(1.0f / 3.0f, 1.0f, 0));

    EXPECT_EQ(PackColor(1, 2, 3, 4), 0x04030201u);

    // Without a terminal on standard input, waiting returns at once.
    const int saved = ::dup(STDIN_FILENO);
    const int empty = ::open("/dev/null", O_RDONLY);
    ::dup2(empty, STDIN_FILENO);
    EXPECT_EQ(WaitForLine(), 0);
    ::dup2(saved, STDIN_FILENO);
    ::close(empty);
    ::close(saved);
}

} // namespace EntryPointTests
