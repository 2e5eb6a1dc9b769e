#include "Private/Brushes/BrushesParameters.h"

#include "NativeTools/Assert.h"
#include "Private/Brushes/BrushesBase.h"
#include "Private/Brushes/CutAndGrowShrink.h"
#include "Private/Brushes/IBrush.h"
#include "Private/Brushes/MoveAndGrab.h"
#include "Private/Brushes/Paint.h"
#include "Private/Brushes/PullAndUserDefined.h"
#include "Private/Brushes/RotateAndScale.h"
#include "Private/Brushes/Select.h"
#include "Private/Brushes/SmoothAndRevert.h"
#include "Private/GuideEditing/IGuidesEditor.h"

#include <stdexcept>

namespace Zantiv
{
namespace Hirsuvel
{
namespace Brushes
{

namespace
{

std::unique_ptr<Base> CreateBrush(int type, Parameters& parameters)
{
    switch (type)
    {
    case HirsuvelEditGuidesBrushType_Select:
        return std::make_unique<Select>(parameters, parameters.addSelectionModifiers_,
                                        parameters.removeSelectionModifiers_);
    case HirsuvelEditGuidesBrushType_Comb:
        return std::make_unique<Move>(parameters);
    case HirsuvelEditGuidesBrushType_Rotate:
        return std::make_unique<Rotate>(parameters);
    case HirsuvelEditGuidesBrushType_Scale:
        return std::make_unique<Scale>(parameters);
    case HirsuvelEditGuidesBrushType_Cut:
        return std::make_unique<Cut>(parameters);
    case HirsuvelEditGuidesBrushType_GrowShrink:
        return std::make_unique<GrowShrink>(parameters);
    case HirsuvelEditGuidesBrushType_Paint:
        return std::make_unique<Paint>(parameters);
    case HirsuvelEditGuidesBrushType_Grab:
        return std::make_unique<Grab>(parameters);
    case HirsuvelEditGuidesBrushType_Smooth:
        return std::make_unique<Smooth>(parameters);
    case HirsuvelEditGuidesBrushType_Revert:
        return std::make_unique<Revert>(parameters);
    case HirsuvelEditGuidesBrushType_Pull:
        return std::make_unique<Pull>(parameters);
    case HirsuvelEditGuidesBrushType_User:
        return std::make_unique<UserDefined>(parameters);
    default:
        return nullptr;
    }
}

} // namespace

Parameters::Parameters() = default;

Parameters::~Parameters() = default;

void Parameters::SetBrushType(int type)
{
    if (type == brushType_)
    {
        return;
    }
    if (type == NoBrushType)
    {
        ClearBrush();
        return;
    }
    std::unique_ptr<Base> brush = CreateBrush(type, *this);
    if (!ZANTIV_CHECK_MSG(brush != nullptr, "unknown brush type"))
    {
        // The type and the brush stay together: an unknown type changes neither.
        return;
    }
    brushType_ = type;
    // The new brush exists before the previous one is destroyed.
    brush_.swap(brush);
}

void Parameters::ClearBrush()
{
    brush_.reset();
    brushType_ = NoBrushType;
}

std::wstring Parameters::GetBrushName() const
{
    return brush_ != nullptr ? brush_->GetName() : std::wstring();
}

void Parameters::SetBrushSize(float size, float secondSize)
{
    size_ = size;
    secondSize_ = secondSize;
    if (brush_ != nullptr)
    {
        brush_->UpdateBrushRadius(false);
    }
}

float Parameters::GetStrength(bool usePenPressure) const
{
    return usePenPressure && useTabletPressure_ ? strength_ * penPressure_ : strength_;
}

void Parameters::SetBrushMirrorAxis(int axis)
{
    if (axis < Axis_X || axis > Axis_Z)
    {
        ZANTIV_CHECK(false);
        return;
    }
    StrandTransform mirror = StrandTransform::Identity();
    mirror(axis, axis) = -1.0f;
    mirrorTransform_ = mirror;
}

StrandTransform Parameters::GetMirrorTransform() const
{
    if (mirrorInWorldSpace_ || guidesEditor_ == nullptr)
    {
        return mirrorTransform_;
    }
    const StrandTransform objectTransform = guidesEditor_->GetObjectTransform();
    StrandTransform inverse;
    Geometry::InvertTransform(inverse, objectTransform, true);
    return objectTransform * mirrorTransform_ * inverse;
}

IView3d& Parameters::Get3dView() const
{
    ZANTIV_REQUIRE(view3d_ != nullptr, std::logic_error);
    return *view3d_;
}

int Parameters::QueryHost(int editKind) const
{
    if (hostCallback_ == nullptr || !*hostCallback_)
    {
        return 0;
    }
    return (*hostCallback_)(editKind);
}

} // namespace Brushes
} // namespace Hirsuvel
} // namespace Zantiv
