#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/StrandPickConverter.h"

#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MSelectionContext.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

void StrandPickConverter::StartComponent(MFn::Type type)
{
    component_ = MFnSingleIndexedComponent().create(type);
    elements_.clear();
    primitiveToStrand_.clear();
}

void StrandPickConverter::addIntersection(MHWRender::MIntersection& intersection)
{
    const int primitive = intersection.index();
    if (primitive >= 0 && std::size_t(primitive) < primitiveToStrand_.size() &&
        primitiveToStrand_[std::size_t(primitive)] >= 0)
    {
        elements_.append(primitiveToStrand_[std::size_t(primitive)]);
    }
}

MObject StrandPickConverter::component()
{
    if (!component_.isNull())
    {
        MFnSingleIndexedComponent(component_).addElements(elements_);
    }
    return component_;
}

MSelectionMask StrandPickConverter::selectionMask() const
{
    return MSelectionMask(MSelectionMask::kSelectComponentsMask);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
