// PolygonMeshWithTransform: one collision target of the surface operators, a mesh and the transform that takes
// its vertices into the hair's object space.
#pragma once

#include "Private/Hair/HairRecords.h"

namespace Zantiv
{
namespace Hirsuvel
{

class IPolygonMeshSA;

struct PolygonMeshWithTransform
{
    // Not owned; must outlive every use of the record.
    const IPolygonMeshSA* mesh = nullptr;
    StrandTransform transform = StrandTransform::Identity();
};

} // namespace Hirsuvel
} // namespace Zantiv
