// Snapshots of hair for readers outside the dependency graph.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairSnapshot.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

HairSnapshot::HairSnapshot(const Hair& source)
    : hair_(source)
{
    // The source's mesh view belongs to whoever made the hair (a node): the copy gets a view of its own over the
    // same access, which it keeps open, or no mesh when the access is gone.
    const auto* view = dynamic_cast<const PolygonMeshSA*>(source.GetDistributionMeshView());
    meshAccess_ = view != nullptr ? view->GetAccessHandle() : nullptr;
    if (meshAccess_ != nullptr)
    {
        mesh_ = std::make_unique<PolygonMeshMaya>(view->GetAccess());
    }
    hair_.SetDistributionMesh(mesh_.get());
}

HairSnapshot::~HairSnapshot()
{
    hair_.SetDistributionMesh(nullptr);
}

std::shared_ptr<Hair> HairSnapshot::Take(const Hair& source)
{
    auto snapshot = std::make_shared<HairSnapshot>(source);
    return std::shared_ptr<Hair>(snapshot, &snapshot->hair_);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
