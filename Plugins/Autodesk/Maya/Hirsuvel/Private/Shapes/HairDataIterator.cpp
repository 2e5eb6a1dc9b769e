// Component iterators over a hair.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairDataIterator.h"

#include "NativeTools/Assert.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"

#include <algorithm>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{

const MPoint Origin(0.0, 0.0, 0.0, 1.0);

/// The strand and point of a vertex through the hair's vertex-to-strand table; false when no strand covers it.
bool FindStrandPoint(const Hair& hair, int vertexIndex, int& strand, int& point)
{
    if (vertexIndex < 0 || vertexIndex >= hair.GetVertexCount() ||
        !hair.GetVertexStrandIndices(vertexIndex, 1, &strand) || strand < 0 || strand >= hair.GetStrandCount())
    {
        return false;
    }
    int first = 0;
    int count = 0;
    if (!hair.GetStrandFirstVertexIndices(strand, 1, &first) || !hair.GetStrandPointCounts(strand, 1, &count))
    {
        return false;
    }
    point = vertexIndex - first;
    return point >= 0 && point < count;
}

} // namespace

MPoint GetObjectSpaceVertex(const Hair& hair, int vertexIndex)
{
    if (!hair.UsesPerStrandTransformations())
    {
        return vertexIndex >= 0 && vertexIndex < hair.GetVertexCount() ? hair.GetVertex__deprecated(vertexIndex)
                                                                       : Origin;
    }
    int strand = 0;
    int point = 0;
    if (!FindStrandPoint(hair, vertexIndex, strand, point))
    {
        return Origin;
    }
    return hair.GetStrandPointInObjectCoordinates(strand, point);
}

// HairDataIterator ------------------------------------------------------------------------------------------------

HairDataIterator::HairDataIterator(Hair* hair, MObjectArray& components)
    : MPxGeometryIterator(hair, components)
{
}

HairDataIterator::HairDataIterator(Hair* hair, MObject& component)
    : MPxGeometryIterator(hair, component)
{
}

Hair* HairDataIterator::GetHair() const
{
    return static_cast<Hair*>(geometry());
}

Hair* HairDataIterator::CheckedHair() const
{
    Hair* hair = GetHair();
    if (hair == nullptr)
    {
        ReportCheckFailure(ZANTIV_LOCATION, "GetHair() != nullptr", nullptr);
    }
    return hair;
}

void HairDataIterator::reset()
{
    MPxGeometryIterator::reset();
    setCurrentPoint(0);
    if (CheckedHair() != nullptr)
    {
        setMaxPoints(unsigned(std::max(iteratorCount(), 0)));
    }
}

// HairDataVertexIterator ------------------------------------------------------------------------------------------

HairDataVertexIterator::HairDataVertexIterator(Hair* hair, MObjectArray& components)
    : HairDataIterator(hair, components)
{
    reset();
}

HairDataVertexIterator::HairDataVertexIterator(Hair* hair, MObject& component)
    : HairDataIterator(hair, component)
{
    reset();
}

int HairDataVertexIterator::iteratorCount() const
{
    const Hair* hair = CheckedHair();
    return hair != nullptr ? hair->GetVertexCount() : 0;
}

MPoint HairDataVertexIterator::point() const
{
    const Hair* hair = CheckedHair();
    return hair != nullptr ? GetObjectSpaceVertex(*hair, index()) : Origin;
}

void HairDataVertexIterator::setPoint(const MPoint& point) const
{
    Hair* hair = CheckedHair();
    const int vertex = index();
    if (hair == nullptr || vertex < 0 || vertex >= hair->GetVertexCount())
    {
        return;
    }
    if (!hair->UsesPerStrandTransformations())
    {
        hair->SetVertex(vertex, point);
        return;
    }
    int strand = 0;
    int local = 0;
    if (FindStrandPoint(*hair, vertex, strand, local))
    {
        hair->SetStrandPoint(strand, local, point * hair->GetStrandTransform(strand).inverse());
    }
}

// HairDataStrandIterator ------------------------------------------------------------------------------------------

HairDataStrandIterator::HairDataStrandIterator(Hair* hair, MObjectArray& components)
    : HairDataIterator(hair, components)
{
    reset();
}

HairDataStrandIterator::HairDataStrandIterator(Hair* hair, MObject& component)
    : HairDataIterator(hair, component)
{
    reset();
}

int HairDataStrandIterator::iteratorCount() const
{
    const Hair* hair = CheckedHair();
    return hair != nullptr ? hair->GetStrandCount() : 0;
}

MPoint HairDataStrandIterator::point() const
{
    const Hair* hair = CheckedHair();
    if (hair == nullptr)
    {
        return Origin;
    }
    const int strand = index();
    if (strand < 0 || strand >= hair->GetStrandCount())
    {
        return Origin;
    }
    return GetObjectSpaceVertex(*hair, int(hair->GetFirstVertexIndex(strand)));
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
