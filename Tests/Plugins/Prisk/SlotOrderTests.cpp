// The host calls the simulation library's interfaces across the library boundary, so every operation must stay
// at its place in the virtual table.
#include "Plugins/Prisk/Private/IGeometryFilePersister.h"
#include "Plugins/Prisk/Private/IMaterialProcessor.h"
#include "Plugins/Prisk/Private/IProcessors.h"
#include "Plugins/Prisk/Private/SolidMaterialPallette.h"
#include "Plugins/Prisk/Public/IChunkable.h"
#include "Plugins/Prisk/Public/ILibrary.h"
#include "Plugins/Prisk/Public/IMaterial.h"
#include "Plugins/Prisk/Public/IModel.h"
#include "Plugins/Prisk/Public/IPhysicsEngineAdapter.h"
#include "Plugins/Prisk/Public/IStringRegistry.h"
#include "Plugins/Prisk/Public/IWorldGeometry.h"

#include "Tests/Plugins/Prisk/PriskTestSupport.h"

#include "Geometry/Native/HairGeometry.h"
#include "Geometry/Native/IMap.h"
#include "Geometry/Native/IParticles.h"
#include "Geometry/Native/Sphere.h"

#include <gtest/gtest.h>

namespace SlotOrderTests
{

using namespace Zantiv;
using namespace Zantiv::Geometry;
using namespace Zantiv::Plugins::Prisk;
// Other test helpers are also named TestSupport: this file means the simulation library's.
namespace TestSupport = Zantiv::Plugins::Prisk::TestSupport;
using TestSupport::VirtualSlot;

/// A virtual destructor declared first takes entries 0 and 1, so the slot numbers after it move up by one.
constexpr std::ptrdiff_t AfterDestructor = 1;

TEST(SlotOrder, LibraryAndStrings)
{
    EXPECT_EQ(VirtualSlot(&ILibrary::GetWorldProcessorDescriptors), 0);
    EXPECT_EQ(VirtualSlot(&ILibrary::GetGeometryProcessorDescriptors), 1);
    EXPECT_EQ(VirtualSlot(&ILibrary::GetMaterialProcessorDescriptors), 2);
    EXPECT_EQ(VirtualSlot(&ILibrary::GetPhysicsEngineAdapterDescriptors), 3);
    EXPECT_EQ(VirtualSlot(&ILibrary::GetGeometryFilePersisters), 4);
    EXPECT_EQ(VirtualSlot(&IStringRegistry::GetString), 0);
    EXPECT_EQ(VirtualSlot(&IStringRegistry::RegisterString), 1);
}

TEST(SlotOrder, PhysicsEngineAdapter)
{
    EXPECT_EQ(VirtualSlot(&IPhysicsEngineAdapterDescriptor::GetName), 0);
    EXPECT_EQ(VirtualSlot(&IPhysicsEngineAdapterDescriptor::CreatePhysicsEngine), 1);
    EXPECT_EQ(VirtualSlot(&IPhysicsEngineAdapterDescriptor::RegisterStrings), 2);
    const std::ptrdiff_t slots[] = {VirtualSlot(&IPhysicsEngineAdapter::Prepare),
                                    VirtualSlot(&IPhysicsEngineAdapter::PrepareFinal),
                                    VirtualSlot(&IPhysicsEngineAdapter::Notify),
                                    VirtualSlot(&IPhysicsEngineAdapter::Reset),
                                    VirtualSlot(&IPhysicsEngineAdapter::Step),
                                    VirtualSlot(&IPhysicsEngineAdapter::AddGeometry),
                                    VirtualSlot(&IPhysicsEngineAdapter::RemoveGeometry),
                                    VirtualSlot(&IPhysicsEngineAdapter::Cleanup),
                                    VirtualSlot(&IPhysicsEngineAdapter::GetParameters),
                                    VirtualSlot(&IPhysicsEngineAdapter::SaveGeometryState),
                                    VirtualSlot(&IPhysicsEngineAdapter::LoadGeometryState)};
    for (std::ptrdiff_t k = 0; k < 11; ++k)
    {
        EXPECT_EQ(slots[k], k + 1 + AfterDestructor) << "operation " << k + 1;
    }
}

TEST(SlotOrder, Maps)
{
    EXPECT_EQ(VirtualSlot(&IMap::GetMapType), 0);
    EXPECT_EQ(VirtualSlot(&IMap::GetComponentCount), 1);
    EXPECT_EQ(VirtualSlot(&IMap::GetDataType), 2);
    EXPECT_EQ(VirtualSlot(&IMap::GetType), 3);
    EXPECT_EQ(VirtualSlot(&ISingleValue<float>::GetValue), 4);
    EXPECT_EQ(VirtualSlot(&ISingleValue<std::int32_t>::SetValue), 5);
    EXPECT_EQ(VirtualSlot(&IPerElementMap<float>::GetElementCount), 4);
    EXPECT_EQ(VirtualSlot(&IPerElementMap<std::int32_t>::GetValue), 5);
    EXPECT_EQ(VirtualSlot(&IPerElementMap<float>::SetValue), 6);
    EXPECT_EQ(VirtualSlot(&ISurfaceMap<float>::GetValue), 4);
    EXPECT_EQ(VirtualSlot(&ISurfaceMap<std::int32_t>::SetValue), 5);
}

TEST(SlotOrder, Geometries)
{
    EXPECT_EQ(VirtualSlot(&IGeometry::Clone), 0);
    EXPECT_EQ(VirtualSlot(&IGeometry::GetType), 1);
    EXPECT_EQ(VirtualSlot(&IGeometry::GetBoundingBox), 2);
    EXPECT_EQ(VirtualSlot(&IGeometry::CreateEvaluationContext), 6);
    EXPECT_EQ(VirtualSlot(&IPointCloud::GetVertexCount), 7);
    EXPECT_EQ(VirtualSlot(&IPointCloud::SetVertex), 10);
    EXPECT_EQ(VirtualSlot(&IParticles::AddClient), 11);
    EXPECT_EQ(VirtualSlot(&IParticles::RemoveClient), 12);
    EXPECT_EQ(VirtualSlot(&IParticles::HasVelocities), 13);
    EXPECT_EQ(VirtualSlot(&IParticles::SetHasVelocities), 14);
    EXPECT_EQ(VirtualSlot(&IParticles::GetVelocity), 15);
    EXPECT_EQ(VirtualSlot(&IParticles::SetVelocity), 16);
    EXPECT_EQ(VirtualSlot(&IParticlesClient::OnParticlesAdded), 0);
    EXPECT_EQ(VirtualSlot(&IParticlesClient::OnParticlesRemoved), 1);
    EXPECT_EQ(VirtualSlot(&IParticlesClient::OnParticleChanged), 2);
    EXPECT_EQ(VirtualSlot(&IHairGeometry::SetHairHandle), 7);
    EXPECT_EQ(VirtualSlot(&IHairGeometry::GetHairHandle), 8);
    EXPECT_EQ(VirtualSlot(&ISphere::GetRadius), 7);
    EXPECT_EQ(VirtualSlot(&ISphere::SetRadius), 8);
}

TEST(SlotOrder, MaterialPaletteAndProcessors)
{
    EXPECT_EQ(VirtualSlot(&IMaterial::GetMap), 0);
    EXPECT_EQ(VirtualSlot(&IMaterial::GetRecordedMap), 1);
    EXPECT_EQ(VirtualSlot(&IMaterial::SetIntegerMap), 2);
    EXPECT_EQ(VirtualSlot(&IMaterial::SetFloatMap), 3);
    EXPECT_EQ(VirtualSlot(&IMaterial::AddMap), 4);
    EXPECT_EQ(VirtualSlot(&IMaterial::GetIsMapRecorded), 5);
    EXPECT_EQ(VirtualSlot(&IMaterial::SetIsMapRecorded), 6);
    EXPECT_EQ(VirtualSlot(&IChunkable::Save), 0);
    EXPECT_EQ(VirtualSlot(&IChunkable::Load), 1);
    EXPECT_EQ(VirtualSlot(&ISolidMaterialPallette::GetMaterialCount), 0);
    EXPECT_EQ(VirtualSlot(&ISolidMaterialPallette::GetMaterial), 1);
    EXPECT_EQ(VirtualSlot(&ISolidMaterialPallette::AddMaterial), 2);
    EXPECT_EQ(VirtualSlot(&IMaterialProcessorDescriptor::CreateMaterialProcessor), 0);
    EXPECT_EQ(VirtualSlot(&IMaterialProcessorDescriptor::GetInputMapTypes), 1);
    EXPECT_EQ(VirtualSlot(&IMaterialProcessorDescriptor::GetOutputMapTypes), 2);
    EXPECT_EQ(VirtualSlot(&IMaterialProcessor::Process), 1 + AfterDestructor);
}

TEST(SlotOrder, WorldGeometry)
{
    const std::ptrdiff_t slots[] = {VirtualSlot(&IWorldGeometry::Save),
                                    VirtualSlot(&IWorldGeometry::Load),
                                    VirtualSlot(&IWorldGeometry::GetGeometry),
                                    VirtualSlot(&IWorldGeometry::GetId),
                                    VirtualSlot(&IWorldGeometry::SetGeometryType),
                                    VirtualSlot(&IWorldGeometry::GetOutputGeometry),
                                    VirtualSlot(&IWorldGeometry::SetOutputGeometryType),
                                    VirtualSlot(&IWorldGeometry::GetObjectToWorldTransform),
                                    VirtualSlot(&IWorldGeometry::SetObjectToWorldTransform),
                                    VirtualSlot(&IWorldGeometry::GetIsStatic),
                                    VirtualSlot(&IWorldGeometry::SetIsStatic),
                                    VirtualSlot(&IWorldGeometry::GetIsActive),
                                    VirtualSlot(&IWorldGeometry::SetIsActive),
                                    VirtualSlot(&IWorldGeometry::GetPreparePriority),
                                    VirtualSlot(&IWorldGeometry::SetPreparePriority),
                                    VirtualSlot(&IWorldGeometry::GetMaterial),
                                    VirtualSlot(&IWorldGeometry::ClearRecording),
                                    VirtualSlot(&IWorldGeometry::HasRecordedGeometry),
                                    VirtualSlot(&IWorldGeometry::GetRecordedGeometryType),
                                    VirtualSlot(&IWorldGeometry::SetIsSimulated),
                                    VirtualSlot(&IWorldGeometry::GetIsSimulated),
                                    VirtualSlot(&IWorldGeometry::SetTimeStep),
                                    VirtualSlot(&IWorldGeometry::RecordFrame),
                                    VirtualSlot(&IWorldGeometry::SetEngineState),
                                    VirtualSlot(&IWorldGeometry::ClearEngineState),
                                    VirtualSlot(&IWorldGeometry::HasEngineState),
                                    VirtualSlot(&IWorldGeometry::LoadGeometryFile)};
    for (std::ptrdiff_t k = 0; k < static_cast<std::ptrdiff_t>(std::size(slots)); ++k)
    {
        EXPECT_EQ(slots[k], k) << "operation " << k;
    }
}

TEST(SlotOrder, Models)
{
    EXPECT_EQ(VirtualSlot(&IReadableModel::GetWorldGeometryCount), 0);
    EXPECT_EQ(VirtualSlot(&IReadableModel::GetWorldGeometry), 1);
    EXPECT_EQ(VirtualSlot(&IReadableModel::FindWorldGeometry), 2);
    EXPECT_EQ(VirtualSlot(&IReadableModel::GetMaterialPallette), 3);
    const std::ptrdiff_t slots[] = {VirtualSlot(&IModel::Prepare),
                                    VirtualSlot(&IModel::NotifyPhysicsEngines),
                                    VirtualSlot(&IModel::Reset),
                                    VirtualSlot(&IModel::PrepareAddedGeometries),
                                    VirtualSlot(&IModel::RecordWorldGeometries),
                                    VirtualSlot(&IModel::Step),
                                    VirtualSlot(&IModel::SetTime),
                                    VirtualSlot(&IModel::GetTime),
                                    VirtualSlot(&IModel::Cleanup),
                                    VirtualSlot(&IModel::RenderContact),
                                    VirtualSlot(&IModel::EnablePhysics),
                                    VirtualSlot(&IModel::GetActivePhysicsParameters),
                                    VirtualSlot(&IModel::GetPhysicsEngineCount),
                                    VirtualSlot(&IModel::GetPhysicsEngine),
                                    VirtualSlot(&IModel::GetPolygonMeshFromParticles)};
    for (std::ptrdiff_t k = 0; k < static_cast<std::ptrdiff_t>(std::size(slots)); ++k)
    {
        EXPECT_EQ(slots[k], k + 4) << "operation " << k + 4;
    }
    EXPECT_EQ(VirtualSlot(&IWritableModel::AddWorldGeometry), 0);
    EXPECT_EQ(VirtualSlot(&IWritableModel::RemoveWorldGeometry), 1);
    EXPECT_EQ(VirtualSlot(&IWritableModel::RequeueWorldGeometry), 2);
    EXPECT_EQ(VirtualSlot(&IWritableModel::SetWorldGeometryActive), 3);
}

TEST(SlotOrder, PersistersAndProcessors)
{
    EXPECT_EQ(VirtualSlot(&IGeometryFilePersister::Save), 0);
    EXPECT_EQ(VirtualSlot(&IGeometryFilePersister::Load), 1);
    EXPECT_EQ(VirtualSlot(&IWorldProcessorDescriptor::CreateWorldProcessor), 0);
    EXPECT_EQ(VirtualSlot(&IWorldProcessor::Process), 0);
    EXPECT_EQ(VirtualSlot(&IGeometryProcessorDescriptor::CreateGeometryProcessor), 0);
    EXPECT_EQ(VirtualSlot(&IGeometryProcessor::Reset), 1 + AfterDestructor);
    EXPECT_EQ(VirtualSlot(&IGeometryProcessor::Process), 2 + AfterDestructor);
}

} // namespace SlotOrderTests
