#include "Alembic/AbcGeom/Foundation.h"

namespace Alembic
{
namespace AbcGeom
{

GeometryScope GetGeometryScope(const MetaData& md)
{
    const std::string s = md.get("geoScope");
    if (s.empty() || s == "con")
    {
        return kConstantScope;
    }
    if (s == "uni")
    {
        return kUniformScope;
    }
    if (s == "var")
    {
        return kVaryingScope;
    }
    if (s == "vtx")
    {
        return kVertexScope;
    }
    if (s == "fvr")
    {
        return kFacevaryingScope;
    }
    return kUnknownScope;
}

void SetGeometryScope(MetaData& md, GeometryScope scope)
{
    switch (scope)
    {
    case kConstantScope:
        md.set("geoScope", "con");
        break;
    case kUniformScope:
        md.set("geoScope", "uni");
        break;
    case kVaryingScope:
        md.set("geoScope", "var");
        break;
    case kVertexScope:
        md.set("geoScope", "vtx");
        break;
    case kFacevaryingScope:
        md.set("geoScope", "fvr");
        break;
    default:
        break;
    }
}

} // namespace AbcGeom
} // namespace Alembic
