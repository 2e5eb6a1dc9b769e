// Descriptions (title, compound name, base type) of the geometry schemas: the ones this library writes and reads
// (curves, transforms) and the others, so that readers can recognise and skip them.
#pragma once

#include "Alembic/Abc/ISchemaObject.h"
#include "Alembic/Abc/OSchema.h"

namespace Alembic
{
namespace AbcGeom
{

ALEMBIC_ABC_DECLARE_SCHEMA_INFO("AbcGeom_Curve_v2", "AbcGeom_GeomBase_v1", ".geom", false, CurvesSchemaInfo);
ALEMBIC_ABC_DECLARE_SCHEMA_INFO("AbcGeom_Xform_v3", "", ".xform", true, XformSchemaInfo);
ALEMBIC_ABC_DECLARE_SCHEMA_INFO("AbcGeom_PolyMesh_v1", "AbcGeom_GeomBase_v1", ".geom", false, PolyMeshSchemaInfo);
ALEMBIC_ABC_DECLARE_SCHEMA_INFO("AbcGeom_SubD_v1", "AbcGeom_GeomBase_v1", ".geom", false, SubDSchemaInfo);
ALEMBIC_ABC_DECLARE_SCHEMA_INFO("AbcGeom_NuPatch_v2", "AbcGeom_GeomBase_v1", ".geom", false, NuPatchSchemaInfo);
ALEMBIC_ABC_DECLARE_SCHEMA_INFO("AbcGeom_Points_v1", "AbcGeom_GeomBase_v1", ".geom", false, PointsSchemaInfo);
ALEMBIC_ABC_DECLARE_SCHEMA_INFO("AbcGeom_FaceSet_v1", "AbcGeom_GeomBase_v1", ".faceset", false, FaceSetSchemaInfo);
ALEMBIC_ABC_DECLARE_SCHEMA_INFO("AbcGeom_Camera_v1", "", ".geom", true, CameraSchemaInfo);
ALEMBIC_ABC_DECLARE_SCHEMA_INFO("AbcGeom_Light_v1", "", ".geom", true, LightSchemaInfo);

// True when the object header's "schemaObjTitle" (or "schema") is INFO's "title:defaultName"; with title matching,
// when its "schema" is INFO's title.
template <class INFO>
bool MatchesSchemaObject(const Abc::ObjectHeader& header, Abc::SchemaInterpMatching matching = Abc::kStrictMatching)
{
    return Abc::ISchemaObject<Abc::ISchema<INFO>>::matches(header, matching);
}

// True when the object header's "schemaBaseType" names the geometry base (any geometry schema).
inline bool IsGeomObject(const Abc::ObjectHeader& header)
{
    return header.getMetaData().get("schemaBaseType") == "AbcGeom_GeomBase_v1";
}

} // namespace AbcGeom
} // namespace Alembic
