#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/MeshStripManipulatorNode.h"

#include "NativeTools/Assert.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/HairFromMeshStripsNode.h"
#include "Plugins/Autodesk/Maya/RegionSelection.h"

#include <maya/MFrameContext.h>
#include <maya/MMatrix.h>
#include <maya/MUIDrawManager.h>

#include <GL/gl.h>

#include <stdexcept>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{
MHWRender::MVertexBufferDescriptor PositionDescriptor()
{
    return MHWRender::MVertexBufferDescriptor("", MHWRender::MGeometry::kPosition, MHWRender::MGeometry::kFloat, 3);
}

std::size_t PointCount(const std::vector<float>& side)
{
    return side.size() / 3;
}

MPoint PointAt(const std::vector<float>& side, std::size_t index)
{
    return MPoint(side[3 * index], side[3 * index + 1], side[3 * index + 2]);
}

/// The number of segment end points of a side: two per segment.
std::size_t SegmentPointCount(const std::vector<float>& side)
{
    return PointCount(side) > 1 ? 2 * (PointCount(side) - 1) : 0;
}

/// Writes the end points of the side's segments, (j - 1, j) for each j >= 1; returns the next free float.
float* WriteSegments(const std::vector<float>& side, float* out)
{
    for (std::size_t j = 1; j < PointCount(side); ++j)
    {
        for (const std::size_t p : {j - 1, j})
        {
            *out++ = side[3 * p];
            *out++ = side[3 * p + 1];
            *out++ = side[3 * p + 2];
        }
    }
    return out;
}

/// A world point in the view pixels of the frame.
MPoint ToViewPixels(const MHWRender::MFrameContext& frameContext, const MPoint& world)
{
    const MMatrix viewProjection = frameContext.getMatrix(MHWRender::MFrameContext::kViewProjMtx);
    MPoint clip = world * viewProjection;
    if (clip.w != 0.0)
    {
        clip.x /= clip.w;
        clip.y /= clip.w;
    }
    int originX = 0;
    int originY = 0;
    int width = 0;
    int height = 0;
    frameContext.getViewportDimensions(originX, originY, width, height);
    return MPoint(originX + (clip.x + 1.0) * 0.5 * width, originY + (clip.y + 1.0) * 0.5 * height, 0.0);
}

void DrawSideLines(MHWRender::MUIDrawManager& drawManager, const std::vector<float>& side)
{
    for (std::size_t j = 1; j < PointCount(side); ++j)
    {
        drawManager.line(PointAt(side, j - 1), PointAt(side, j));
    }
}

/// Two 20-pixel strokes back from the side's last point, at 45 degrees to either side of it.
void DrawArrowhead(MHWRender::MUIDrawManager& drawManager, const MHWRender::MFrameContext& frameContext,
                   const std::vector<float>& side)
{
    const std::size_t count = PointCount(side);
    const MPoint tip = ToViewPixels(frameContext, PointAt(side, count - 1));
    const MPoint before = ToViewPixels(frameContext, PointAt(side, count - 2));
    const MVector back = MVector(before.x - tip.x, before.y - tip.y, 0.0).normal();
    const MVector across = MVector(back.y, -back.x, 0.0).normal();
    drawManager.line2d(tip, tip + 20.0 * back + 20.0 * across);
    drawManager.line2d(tip, tip + 20.0 * back - 20.0 * across);
}
} // namespace

MStatus MeshStripManipulatorNode::Initialize()
{
    return MPxManipContainer::initialize();
}

MeshStripManipulatorNode::StripDisplay::StripDisplay(std::vector<float> firstSide, std::vector<float> secondSide)
    : firstSide_(std::move(firstSide))
    , secondSide_(std::move(secondSide))
    , vertices_(PositionDescriptor())
{
}

void MeshStripManipulatorNode::StripDisplay::Render()
{
    const std::size_t count = SegmentPointCount(firstSide_) + SegmentPointCount(secondSide_);
    auto* memory = static_cast<float*>(vertices_.acquire(static_cast<unsigned>(count), true));
    if (memory == nullptr)
    {
        return;
    }
    WriteSegments(secondSide_, WriteSegments(firstSide_, memory));
    vertices_.commit(memory);
    const std::size_t cnt = count;
    ZANTIV_REQUIRE(cnt == vertices_.vertexCount(), std::logic_error);
    DrawPickBuffers(MHWRender::MGeometry::kLines, vertices_, nullptr, 0, 0);
}

void MeshStripManipulatorNode::OnSubSelectionChanged(int)
{
    strips_.clear();
    selectedStrips_.clear();
    ISubSelectableNode* target = GetTarget();
    auto* node = target != nullptr ? dynamic_cast<HairFromMeshStripsNode*>(target->GetNode()) : nullptr;
    if (node == nullptr)
    {
        return;
    }
    const std::vector<HairFromMeshStripsNode::StripSides>& sides = node->GetStripSides();
    strips_.reserve(sides.size());
    for (const HairFromMeshStripsNode::StripSides& strip : sides)
    {
        strips_.push_back(std::make_unique<StripDisplay>(strip.first, strip.second));
    }
    selectedStrips_ = target->GetSubSelection(0);
}

void MeshStripManipulatorNode::draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style,
                                    M3dView::DisplayStatus status)
{
    MPxManipContainer::draw(view, path, style, status);
    view.beginGL();
    for (std::size_t i = 0; i < strips_.size(); ++i)
    {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        const MColor& color = GetPartColor(IsSelected(i));
        glColor3f(color.r, color.g, color.b);
        glBegin(GL_LINES);
        for (const std::vector<float>* side : {&strips_[i]->GetFirstSide(), &strips_[i]->GetSecondSide()})
        {
            for (std::size_t j = 1; j < PointCount(*side); ++j)
            {
                glVertex3fv(&(*side)[3 * (j - 1)]);
                glVertex3fv(&(*side)[3 * j]);
            }
        }
        glEnd();
        glPopAttrib();
    }
    view.endGL();
}

void MeshStripManipulatorNode::drawUI(MHWRender::MUIDrawManager& drawManager,
                                      const MHWRender::MFrameContext& frameContext) const
{
    MPxManipContainer::drawUI(drawManager, frameContext);
    for (std::size_t i = 0; i < strips_.size(); ++i)
    {
        const StripDisplay& strip = *strips_[i];
        if (strip.GetFirstSide().empty())
        {
            continue;
        }
        drawManager.beginDrawable();
        drawManager.setLineStyle(MHWRender::MUIDrawManager::kSolid);
        drawManager.setColor(GetPartColor(IsSelected(i)));
        DrawSideLines(drawManager, strip.GetFirstSide());
        DrawSideLines(drawManager, strip.GetSecondSide());
        if (PointCount(strip.GetFirstSide()) >= 2)
        {
            DrawArrowhead(drawManager, frameContext, strip.GetFirstSide());
        }
        drawManager.endDrawable();
    }
}

void MeshStripManipulatorNode::DrawSubObject(std::uint32_t index)
{
    if (index < strips_.size())
    {
        strips_[index]->Render();
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
