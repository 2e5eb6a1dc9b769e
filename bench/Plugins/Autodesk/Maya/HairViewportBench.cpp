// The hair display of the viewport's geometry override: one update (ribbons built from a new hair object) and one
// fill of the position and normal streams and the ribbon triangles, for 100,000 strands of 20 points (4 million
// ribbon vertices). Goal: at least 10 million ribbon vertices per second.
//
// Freed memory is kept in the process's heap (as a long-running host keeps it), and one untimed round runs first,
// so that the figures show the display's work rather than the first touch of fresh pages by the kernel.
#include "NativeTools/ProfileTarget.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShapeReaders.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/GuidesShapeGeometryOverride.h"

#include <maya/MFileIO.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnPlugin.h>
#include <maya/MGlobal.h>
#include <maya/MHWGeometry.h>
#include <maya/MHostMel.h>
#include <maya/MPxSurfaceShape.h>
#include <maya/MSelectionList.h>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <vector>

namespace HairViewportBench
{

namespace
{
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using namespace MHWRender;
using Zantiv::Hirsuvel::Vector3;

constexpr int StrandCount = 100000;
constexpr int PointCount = 20;

/// A hair shape as the display reads it: a hair on its output, hair data on its input.
class BenchHairShape : public MPxSurfaceShape, public IHairShapeReaders
{
public:
    Hair* GetOutputHair() override { return hair.get(); }
    MPxData* GetInputHairData() override { return &input; }
    bool IsBeingRendered() const override { return false; }
    const Zantiv::Hirsuvel::IHairRenderingPropertiesContainer* GetOutputRenderingProperties() override
    {
        return nullptr;
    }
    Zantiv::Profile::ProfileTarget& GetProfileTarget() override { return profile; }
    bool IgnoresBackfacingStrands() const override { return false; }

    std::shared_ptr<Hair> hair;
    HairData input;
    Zantiv::Profile::ProfileTarget profile;
};

void* CreateShape()
{
    return new BenchHairShape();
}

MStatus InitializeShape()
{
    return MS::kSuccess;
}

/// Straight strands of 20 points in a 316 x 316 grid.
std::shared_ptr<Hair> MakeLargeHair()
{
    auto hair = std::make_shared<Hair>();
    hair->SetUsesStrandTopology(false);
    hair->SetGlobalStrandPointCount(PointCount);
    hair->SetVertexCount(StrandCount * PointCount, false);
    std::vector<Vector3> points(std::size_t(StrandCount) * PointCount);
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const std::size_t strand = i / PointCount;
        points[i] = Vector3(float(strand % 316), 0.1f * float(i % PointCount), float(strand / 316));
    }
    hair->SetVertices(0, int(points.size()), points.data(), hair->GetCoordinateSpace());
    return hair;
}

BenchHairShape& MakeShape(MObject& node)
{
    static bool registered = false;
    if (!registered)
    {
        registered = true;
        MObject object = MHostCreatePlugin("HairViewportBench", "bench", "1.0");
        MFnPlugin plugin(object);
        plugin.registerShape("benchHairShape", MTypeId(TypeIdBlock, HairShapeTypeNumber), CreateShape, InitializeShape,
                             nullptr, &GuidesShapeGeometryOverride::Classification);
    }
    MFileIO::newFile(true);
    MGlobal::executeCommand("createNode benchHairShape -n benchHair");
    MSelectionList list;
    list.add("benchHair");
    list.getDependNode(0, node);
    return *dynamic_cast<BenchHairShape*>(MFnDependencyNode(node).userNode());
}

void KeepFreedMemory()
{
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

void UpdateAndPopulate(benchmark::State& state)
{
    KeepFreedMemory();
    MObject node;
    BenchHairShape& shape = MakeShape(node);
    const std::shared_ptr<Hair> groom = MakeLargeHair();
    GuidesShapeGeometryOverride override(node);
    MGeometryRequirements requirements;
    requirements.hostAdd(MVertexBufferDescriptor("", MGeometry::kPosition, MGeometry::kFloat, 3));
    requirements.hostAdd(MVertexBufferDescriptor("", MGeometry::kNormal, MGeometry::kFloat, 3));
    MRenderItemList items;
    items.append(MRenderItem::Create(HairAndGuidesShapeCommon::ShadedItemName, MRenderItem::MaterialSceneItem,
                                     MGeometry::kTriangles));
    const auto round = [&](MGeometry& data)
    {
        override.updateDG();
        override.populateGeometry(requirements, items, data);
    };
    const auto newHair = [&]
    {
        shape.hair = std::make_shared<Hair>(*groom); // a new hair object: the display must rebuild
        shape.input.SetHair(shape.hair);
    };
    {
        newHair();
        MGeometry warmUp;
        round(warmUp);
    }
    std::int64_t vertices = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        newHair();
        MGeometry data;
        state.ResumeTiming();
        round(data);
        vertices += std::int64_t(override.GetDisplayCache().positions_.size());
        benchmark::DoNotOptimize(data.vertexBufferCount());
    }
    if (vertices != std::int64_t(state.iterations()) * StrandCount * PointCount * 2)
    {
        state.SkipWithError("the ribbons do not hold two vertices per strand point");
    }
    state.counters["ribbon vertices/s"] = benchmark::Counter(double(vertices), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(UpdateAndPopulate)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace HairViewportBench
