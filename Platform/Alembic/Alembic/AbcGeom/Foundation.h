// Common definitions of the geometry schemas: the Abc layer re-exported, and geometry scopes.
#pragma once

#include "Alembic/Abc/All.h"

namespace Alembic
{
namespace AbcGeom
{

using namespace ::Alembic::Abc;

// How many values a geometry parameter holds: one (constant), one per curve or face (uniform), per varying
// point, per vertex, or per face-vertex.
enum GeometryScope
{
    kConstantScope = 0,
    kUniformScope = 1,
    kVaryingScope = 2,
    kVertexScope = 3,
    kFacevaryingScope = 4,
    kUnknownScope = 127
};

// The scope named by the metadata's "geoScope" ("con", "uni", "var", "vtx", "fvr"); constant when absent, unknown
// for any other text.
GeometryScope GetGeometryScope(const MetaData& md);
// Sets "geoScope" for the scope (nothing for an unknown scope).
void SetGeometryScope(MetaData& md, GeometryScope scope);

} // namespace AbcGeom
} // namespace Alembic
