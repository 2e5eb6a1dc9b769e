/*
 * Translates between geometry scopes and the short text stored under "geoScope" in metadata, with
 * one table serving both directions so that reading and writing agree.
 */
#include <utility>

#include "Alembic/AbcGeom/Foundation.h"

namespace Alembic
{
namespace AbcGeom
{

namespace
{
// The "geoScope" text of each known scope.
const std::pair<GeometryScope, const char*> kScopeNames[] = {{kConstantScope, "con"},
                                                             {kUniformScope, "uni"},
                                                             {kVaryingScope, "var"},
                                                             {kVertexScope, "vtx"},
                                                             {kFacevaryingScope, "fvr"}};
} // namespace

GeometryScope GetGeometryScope(const MetaData& md)
{
    const std::string s = md.get("geoScope");
    if (s.empty())
    {
        // Absent and empty text both give constant scope.
        return kConstantScope;
    }
    for (const auto& scope : kScopeNames)
    {
        if (s == scope.second)
        {
            return scope.first;
        }
    }
    // Text outside the table stays distinct from the absent case above.
    return kUnknownScope;
}

void SetGeometryScope(MetaData& md, GeometryScope scope)
{
    for (const auto& known : kScopeNames)
    {
        if (scope == known.first)
        {
            // A scope without a table entry never gets here, so the metadata keeps whatever
            // "geoScope" it had.
            md.set("geoScope", known.second);
            return;
        }
    }
}

} // namespace AbcGeom
} // namespace Alembic
