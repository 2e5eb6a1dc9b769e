// Common definitions of the geometry schemas: the Abc layer re-exported, geometry scopes, and the opening of
// optional schema members.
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

// Opens the optional member name of a schema compound when the file has it with a usable type (its interpretation
// is not checked); member stays as it is otherwise. Damaged data follows policy.
template <class MEMBER>
void OpenOptional(MEMBER& member, const ICompoundProperty& schema, const std::string& name, ErrorHandler::Policy policy)
{
    const PropertyHeader* header = schema.getPropertyHeader(name);
    if (header && MEMBER::matches(*header, kNoMatching))
    {
        member = MEMBER(schema, name, policy, kNoMatching);
    }
}

// The same for an optional compound member (".arbGeomParams", ".userProperties").
inline void OpenOptional(ICompoundProperty& member, const ICompoundProperty& schema, const std::string& name,
                         ErrorHandler::Policy policy)
{
    const PropertyHeader* header = schema.getPropertyHeader(name);
    if (header && header->isCompound())
    {
        member = ICompoundProperty(schema, name, policy);
    }
}

} // namespace AbcGeom
} // namespace Alembic
