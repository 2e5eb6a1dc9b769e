// Benchmarks of the brushes: one Move drag step over 10k guides of 20 points (gathering, weights and the move),
// Kelvinlet evaluations per second and screen projections of guide points per second.
#include "Private/Brushes/BrushScreenSpace.h"
#include "Private/Brushes/BrushesBase.h"
#include "Private/Brushes/BrushesParameters.h"
#include "Private/Brushes/IView3d.h"
#include "Private/GuideEditing/GuidesEditor.h"
#include "Private/GuideEditing/RegularizedKelvinlet.h"
#include "Private/Hair/CommonHairSA.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace BrushesBench
{

using namespace Zantiv::Hirsuvel;
using Vector2 = Zantiv::Geometry::Matrix<2, 1, float>;
using Matrix4 = Zantiv::Geometry::Matrix<4, 4, float>;

namespace
{

class BenchHair final : public CommonHairSA
{
public:
    HairBaseSA* CreateNew() const override { return new BenchHair(); }
};

// An orthographic view at (0, 0, 100) looking down -Z over 1000 x 1000 pixels of 200 x 200 units.
class BenchView final : public IView3d
{
public:
    unsigned GetWidth() const override { return 1000; }
    unsigned GetHeight() const override { return 1000; }
    float GetFieldOfView() const override { return 0.0f; }
    bool IsOrthographic() const override { return true; }
    StrandTransform GetViewToWorldTransform() const override
    {
        StrandTransform view = StrandTransform::Identity();
        view.setColumn(3, Vector3(0.0f, 0.0f, 100.0f));
        return view;
    }
    Matrix4 GetProjectionMatrix() const override
    {
        Matrix4 p = Matrix4::Zero();
        p(0, 0) = 0.01f;
        p(1, 1) = 0.01f;
        p(2, 2) = -0.002f;
        p(2, 3) = -1.0f;
        p(3, 3) = 1.0f;
        return p;
    }
    Vector3 GetViewCoordinate(const Vector2& pixel, float depth) const override
    {
        return Vector3((pixel.x() / 500.0f - 1.0f) * 100.0f, (pixel.y() / 500.0f - 1.0f) * 100.0f, -depth);
    }
    bool IntersectMesh(const IPolygonMeshSA&, const StrandTransform&, const Vector2&, int&, Vector3&) const override
    {
        return false;
    }
};

class BenchEditor final : public GuidesEditor
{
public:
    IHair* GetInputGuides() override { return &input; }
    IHair* GetGuides() override { return &editable; }
    IHair* GetEditableGuides() override { return &editable; }
    IHair* GetGuidesBeforeChanges() override { return &before; }
    StrandTransform GetObjectTransform() override { return StrandTransform::Identity(); }
    void BeginTrackingChanges(const GuidesChangeTypes& changeTypes) override
    {
        before.CopyFrom(editable, true, true, true, true, true);
        GuidesEditor::BeginTrackingChanges(changeTypes);
    }
    void RevertChanges() override { editable.CopyFrom(before, true, true, true, true, true); }
    void RefreshView() override {}
    bool IsCurrentChannelPerStrand() override { return true; }
    int GetCurrentChannelIndex() override { return 0; }
    bool UsesVertexWeights() override { return true; }

    BenchHair input;
    BenchHair editable;
    BenchHair before;
};

// count guides of n points 0.05 apart along +Y, their roots on a square grid one unit apart in the plane z = 0,
// centred on the origin, in object space.
void FillGuides(IHair& hair, int count, int n)
{
    hair.SetUsesStrandTopology(true);
    hair.SetStrandCount(count);
    hair.SetVertexCount(count * n);
    std::vector<StrandTopology> topologies(static_cast<std::size_t>(count));
    std::vector<Vector3> points(static_cast<std::size_t>(count) * std::size_t(n));
    const int side = 100;
    for (int s = 0; s < count; ++s)
    {
        topologies[std::size_t(s)] = StrandTopology{s * n, n};
        const float x = float(s % side) - 50.0f;
        const float y = float(s / side) - 50.0f;
        for (int p = 0; p < n; ++p)
        {
            points[std::size_t(s * n + p)] = Vector3(x, y + 0.05f * float(p), 0.0f);
        }
    }
    hair.SetStrandTopologies(0, count, topologies.data());
    hair.SetCoordinateSpace(CoordinateSpace_Object);
    hair.SetVertices(0, int(points.size()), points.data(), CoordinateSpace_Object);
}

// One drag step of the Move brush (50 px radius: about 300 guides under it) over 10k guides of 20 points.
void BM_MoveDragStep(benchmark::State& state)
{
    BenchEditor editor;
    FillGuides(editor.editable, 10000, 20);
    BenchView view;
    Brushes::Parameters parameters;
    parameters.guidesEditor_ = &editor;
    parameters.view3d_ = &view;
    parameters.SetBrushType(HirsuvelEditGuidesBrushType_Comb);
    parameters.SetBrushSize(50.0f, 50.0f);
    Brushes::Base& brush = *parameters.GetBrush();
    Vector2 cursor(500.0f, 505.0f);
    parameters.brushPosition_ = cursor;
    brush.BrushPressed(cursor);
    float step = 4.0f;
    for (auto _ : state)
    {
        const Vector2 next(cursor.x() + step, cursor.y());
        parameters.brushPosition_ = next;
        brush.BrushMoved(cursor, next, 0);
        cursor = next;
        step = -step;
    }
    if (brush.GetAffectedStrandCount() == 0)
    {
        state.SkipWithError("the brush gathered no strand");
    }
    state.counters["guides under the brush"] = double(brush.GetAffectedStrandCount());
    brush.PostCompute();
}
BENCHMARK(BM_MoveDragStep)->Unit(benchmark::kMillisecond)->UseRealTime();

// Twist displacements of 100k points: one kernel evaluation per point. Items are evaluations.
void BM_KelvinletEvaluations(benchmark::State& state)
{
    std::vector<Vector3> points;
    for (int i = 0; i < 100000; ++i)
    {
        points.emplace_back(0.01f * float(i % 317), 0.02f * float(i % 101), 0.03f * float(i % 37));
    }
    RegularizedKelvinlet kelvinlet;
    kelvinlet.type_ = KelvinletType::Twist;
    kelvinlet.radius_ = 0.5f;
    const Zantiv::Span<const Vector3> view(points.data(), int(points.size()));
    for (auto _ : state)
    {
        const std::vector<Vector3> displacements =
            kelvinlet.GetDisplacements(Vector3(1.0f, 1.0f, 0.5f), Vector3(0.0f, 0.0f, 0.0f), 0.3f, view, false);
        benchmark::DoNotOptimize(displacements.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(points.size()));
}
BENCHMARK(BM_KelvinletEvaluations)->Unit(benchmark::kMillisecond)->UseRealTime();

// Screen projection of every point but the roots of 10k guides of 20 points (an area test that never hits, so
// that every point is projected). Items are points.
void BM_ScreenProjection(benchmark::State& state)
{
    BenchHair guides;
    FillGuides(guides, 10000, 20);
    BenchView view;
    std::vector<int> gathered;
    for (auto _ : state)
    {
        gathered.clear();
        Brushes::GatherStrandsInBrushArea(guides, Vector2(500.0f, 500.0f), 1000.0f, 1000.0f, view.GetProjectionMatrix(),
                                          view.GetViewToWorldTransform(), StrandTransform::Identity(),
                                          Brushes::BrushAreaTest_None, 50.0f, 50.0f, false, true, false, false,
                                          gathered);
        benchmark::DoNotOptimize(gathered.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(10000) * 19);
}
BENCHMARK(BM_ScreenProjection)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

} // namespace BrushesBench
