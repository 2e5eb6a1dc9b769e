// Snapshots of hair for readers outside the dependency graph.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairSnapshot.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

HairSnapshot::HairSnapshot(const Hair& source)
    : hair_(source)
{
}

std::shared_ptr<Hair> HairSnapshot::Take(const Hair& source)
{
    auto snapshot = std::make_shared<HairSnapshot>(source);
    return std::shared_ptr<Hair>(snapshot, &snapshot->hair_);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
