// What a mesh's queries derive from its whole geometry.
#include "StandIns/Maya/src/nodes/MeshDerivedData.h"

#include <utility>

#include "StandIns/Maya/src/nodes/TriangleTree.h"

namespace MayaHost
{

MeshDerivedData::MeshDerivedData()
{
    startOver();
}

MeshDerivedData::MeshDerivedData(MeshDerivedData&& other)
    : topology_(std::move(other.topology_))
    , shape_(std::move(other.shape_))
    , surface_(std::move(other.surface_))
{
    other.startOver();
}

MeshDerivedData& MeshDerivedData::operator=(MeshDerivedData&& other)
{
    if (this != &other)
    {
        topology_ = std::move(other.topology_);
        shape_ = std::move(other.shape_);
        surface_ = std::move(other.surface_);
        other.startOver();
    }
    return *this;
}

void MeshDerivedData::startOver()
{
    topology_ = std::make_shared<const Topology>();
    shape_ = std::make_shared<const Shape>();
    surface_ = std::make_shared<const Surface>();
}

// A part neither computed nor shared holds nothing of the old geometry and is kept: a geometry built point by point
// allocates no part per edit.

void MeshDerivedData::topologyChanged()
{
    if (topology_.use_count() > 1 || topology_->faceOffsets.ready() || topology_->edgeCount.ready())
        topology_ = std::make_shared<const Topology>();
    pointsChanged();
}

void MeshDerivedData::pointsChanged()
{
    userNormalsChanged();
    triangulationChanged();
}

void MeshDerivedData::userNormalsChanged()
{
    if (shape_.use_count() > 1 || shape_->angleWeightedNormals.ready() || shape_->areaWeightedNormals.ready())
        shape_ = std::make_shared<const Shape>();
}

void MeshDerivedData::triangulationChanged()
{
    if (surface_.use_count() > 1 || surface_->triangulation.ready() || surface_->tree.ready())
        surface_ = std::make_shared<const Surface>();
}

} // namespace MayaHost
