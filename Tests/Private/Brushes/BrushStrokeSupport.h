// Test support for brush strokes: guides in a guides editor seen by an exact orthographic camera, the brush
// parameters wired to both, and strokes (press, drags, release) run the way the host runs them.
#pragma once

#include "Tests/Private/Brushes/BrushTestSupport.h"
#include "Tests/Private/GuidesEditorTestSupport.h"
#include "Tests/Private/HairTestSupport.h"
#include "Tests/Private/Operators/OperatorTestSupport.h"

#include "Private/Brushes/BrushesBase.h"
#include "Private/Brushes/BrushesParameters.h"
#include "Private/Hair/IHair.h"

#include <vector>

namespace BrushTestSupport
{

using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::IHair;
using Zantiv::Hirsuvel::Brushes::Base;
using Zantiv::Hirsuvel::Brushes::LineStroke;
using Zantiv::Hirsuvel::Brushes::Parameters;

// An orthographic camera at (0, 0, 10) looking down -Z over a 200 x 200 pixel view of 16 x 16 units: the world
// point (x, y, z) lands on pixel (100 + 12.5 x, 100 + 12.5 y), exactly.
inline CameraView ExactCamera()
{
    return CameraView::Orthographic(Vector3(0, 0, 10), Vector3(0, 0, -1), 8.0f, 200, 200);
}

// The pixel of a world point under the exact camera.
inline Vector2 Pixel(float x, float y)
{
    return Vector2(100.0f + 12.5f * x, 100.0f + 12.5f * y);
}

// Straight strands along +Y in the plane z = 0: one per x, from y = bottom, n points one unit apart. Ids 100, 101,
// ...; one per-strand and one per-vertex channel, all zero.
inline void FillGuides(IHair& guides, const std::vector<float>& xs, float bottom, int n)
{
    std::vector<std::vector<Vector3>> strands;
    std::vector<unsigned> ids;
    for (std::size_t s = 0; s < xs.size(); ++s)
    {
        strands.push_back(OperatorTestSupport::StraightStrand(Vector3(xs[s], bottom, 0), Vector3(0, 1, 0), n));
        ids.push_back(unsigned(100 + s));
    }
    HairTestSupport::FillHair(guides, strands, CoordinateSpace_Object);
    OperatorTestSupport::SetIds(guides, ids);
    guides.SetStrandChannelCount(IHair::StrandDataType::PerStrand, 1);
    guides.SetStrandChannelCount(IHair::StrandDataType::PerVertex, 1);
}

// Guides of the given strands with ids 100, 101, ... and one channel of each kind, in object space.
inline void FillStrands(IHair& guides, const std::vector<std::vector<Vector3>>& strands)
{
    std::vector<unsigned> ids;
    for (std::size_t s = 0; s < strands.size(); ++s)
    {
        ids.push_back(unsigned(100 + s));
    }
    HairTestSupport::FillHair(guides, strands, CoordinateSpace_Object);
    OperatorTestSupport::SetIds(guides, ids);
    guides.SetStrandChannelCount(IHair::StrandDataType::PerStrand, 1);
    guides.SetStrandChannelCount(IHair::StrandDataType::PerVertex, 1);
}

struct BrushFixture
{
    BrushFixture()
    {
        parameters.guidesEditor_ = &editor;
        parameters.view3d_ = &view;
        // Weights without the fall-off along the strand unless a test asks for it.
        parameters.useStrandAttenuation_ = false;
        LineStroke::Get() = LineStroke();
    }

    Base& Use(int type, float size = 50.0f)
    {
        parameters.SetBrushType(type);
        parameters.SetBrushSize(size, size);
        return *parameters.GetBrush();
    }
    Base& Brush() { return *parameters.GetBrush(); }

    bool Press(const Vector2& point)
    {
        parameters.brushPosition_ = point;
        return Brush().BrushPressed(point);
    }
    void Drag(const Vector2& previous, const Vector2& current, int modifiers = 0)
    {
        parameters.brushPosition_ = current;
        Brush().BrushMoved(previous, current, modifiers);
    }
    void Release() { Brush().PostCompute(); }
    // Press at the first point, a drag to each following point, release; then the committed edit is applied to the
    // editable guides as the shape applies it.
    void Stroke(const std::vector<Vector2>& path, int modifiers = 0)
    {
        Press(path.front());
        for (std::size_t i = 1; i < path.size(); ++i)
        {
            Drag(path[i - 1], path[i], modifiers);
        }
        const std::size_t committed = editor.committed.size();
        Release();
        if (editor.committed.size() > committed)
        {
            editor.ApplyLastDelta();
        }
    }

    std::vector<Vector3> Points(int strand)
    {
        return HairTestSupport::ReadStrand(editor.editable, strand, CoordinateSpace_Object);
    }
    std::vector<float> Weights(int strand)
    {
        int n = 0;
        editor.editable.GetStrandPointCounts(strand, 1, &n);
        std::vector<float> weights(static_cast<std::size_t>(n), -1.0f);
        editor.GetVertexWeights(strand, 0, n, weights.data());
        return weights;
    }

    HairTestSupport::TestGuidesEditor editor;
    CameraView view = ExactCamera();
    Parameters parameters;
};

} // namespace BrushTestSupport
