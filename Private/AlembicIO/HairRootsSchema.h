// The Alembic schema of the hair-roots cache file: its description (title "AbcGeom_HirsuvelHairRoots", default
// name ".geom", no base type) and the reading and writing wrappers of the schema and of the object that holds it.
#pragma once

#include <Alembic/Abc/All.h>

namespace Zantiv
{
namespace Hirsuvel
{

ALEMBIC_ABC_DECLARE_SCHEMA_INFO("AbcGeom_HirsuvelHairRoots", "", ".geom", false, HairRootsSchemaInfo);

/// Writes the ".geom" compound with metadata "schema"; its object carries "schema" and "schemaObjTitle".
class OHairRootsSchema : public Alembic::Abc::OSchema<HairRootsSchemaInfo>
{
public:
    OHairRootsSchema() = default;
    OHairRootsSchema(const Alembic::Abc::OCompoundProperty& parent, const std::string& name,
                     const Alembic::Abc::Argument& a0 = Alembic::Abc::Argument(),
                     const Alembic::Abc::Argument& a1 = Alembic::Abc::Argument(),
                     const Alembic::Abc::Argument& a2 = Alembic::Abc::Argument(),
                     const Alembic::Abc::Argument& a3 = Alembic::Abc::Argument())
        : Alembic::Abc::OSchema<HairRootsSchemaInfo>(parent, name, a0, a1, a2, a3)
    {
    }
};
using OHairRootsSchemaObject = Alembic::Abc::OSchemaObject<OHairRootsSchema>;

/// Opens the ".geom" compound; the object wrapper refuses an object whose "schemaObjTitle" is not
/// "AbcGeom_HirsuvelHairRoots:.geom" (following its error policy).
class IHairRootsSchema : public Alembic::Abc::ISchema<HairRootsSchemaInfo>
{
public:
    IHairRootsSchema() = default;
    IHairRootsSchema(const Alembic::Abc::ICompoundProperty& parent, const std::string& name,
                     const Alembic::Abc::Argument& a0 = Alembic::Abc::Argument(),
                     const Alembic::Abc::Argument& a1 = Alembic::Abc::Argument())
        : Alembic::Abc::ISchema<HairRootsSchemaInfo>(parent, name, a0, a1)
    {
    }
};
using IHairRootsSchemaObject = Alembic::Abc::ISchemaObject<IHairRootsSchema>;

} // namespace Hirsuvel
} // namespace Zantiv
