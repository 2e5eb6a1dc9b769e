#include "Plugins/Autodesk/Maya/MayaDrawable.h"

#include <maya/MColor.h>
#include <maya/MPointArray.h>
#include <maya/MString.h>

namespace Zantiv::Plugins::Autodesk::Maya
{
namespace
{

// count points (plus the first again when closed), each made by the function.
template <class MakePoint>
MPointArray StripPoints(std::uint32_t count, bool closed, MakePoint makePoint)
{
    MPointArray points(closed ? count + 1 : count, MPoint(0.0, 0.0, 0.0));
    for (std::uint32_t i = 0; i < count; ++i)
    {
        points[i] = makePoint(i);
    }
    if (closed && count > 0)
    {
        points[count] = points[0];
    }
    return points;
}

} // namespace

MayaDrawable::MayaDrawable(MHWRender::MUIDrawManager& drawManager, float viewportWidth, float viewportHeight)
    : drawManager_(drawManager)
    , transform_(Geometry::Matrix<3, 4, float>::Identity())
    , viewportSize_{viewportWidth, viewportHeight}
{
    drawManager_.beginDrawable(MHWRender::MUIDrawManager::kAutomatic, 0);
}

MayaDrawable::~MayaDrawable()
{
    drawManager_.endDrawable();
}

void MayaDrawable::SetTransform(const Geometry::Matrix<3, 4, float>& transform)
{
    transform_ = transform;
}

void MayaDrawable::SetColor(float red, float green, float blue)
{
    drawManager_.setColor(MColor(red, green, blue, 1.0f));
}

void MayaDrawable::DrawLineStrip2d(const Geometry::Matrix<2, 1, float>* points, std::uint32_t count, bool closed)
{
    drawManager_.lineStrip(
        StripPoints(count, closed, [points](std::uint32_t i) { return MPoint(points[i](0, 0), points[i](1, 0), 0.0); }),
        true);
}

void MayaDrawable::DrawLineStrip(const Geometry::Matrix<3, 1, float>* points, std::uint32_t count, bool closed)
{
    const auto& m = transform_;
    drawManager_.lineStrip(StripPoints(count, closed,
                                       [points, &m](std::uint32_t i)
                                       {
                                           const float x = points[i](0, 0), y = points[i](1, 0), z = points[i](2, 0);
                                           return MPoint(m(0, 0) * x + m(0, 1) * y + m(0, 2) * z + m(0, 3),
                                                         m(1, 0) * x + m(1, 1) * y + m(1, 2) * z + m(1, 3),
                                                         m(2, 0) * x + m(2, 1) * y + m(2, 2) * z + m(2, 3));
                                       }),
                           false);
}

void MayaDrawable::DrawText(const Geometry::Matrix<2, 1, float>& position, const wchar_t* text)
{
    drawManager_.text2d(MPoint(position(0, 0), position(1, 0), 0.0, 1.0), MString(text),
                        MHWRender::MUIDrawManager::kLeft, nullptr, nullptr, false);
}

Geometry::Matrix<2, 1, float> MayaDrawable::GetViewportSize()
{
    Geometry::Matrix<2, 1, float> size;
    size(0, 0) = viewportSize_[0];
    size(1, 0) = viewportSize_[1];
    return size;
}

} // namespace Zantiv::Plugins::Autodesk::Maya
