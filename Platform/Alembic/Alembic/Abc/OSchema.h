// Schemas: a compound property whose metadata names a schema, and the macro that declares a schema's description
// (title, default compound name, base type).
#pragma once

#include "Alembic/Abc/OCompoundProperty.h"

// Declares STDEF with title() (the "schema" metadata), defaultName() (the compound's name, ".geom" for geometry),
// schemaBaseType() (the "schemaBaseType" metadata; empty for none) and replaceOnLayer().
#define ALEMBIC_ABC_DECLARE_SCHEMA_INFO(STITLE, SBTYPE, SDFLT, SREPLACE, STDEF)                                        \
    struct STDEF                                                                                                       \
    {                                                                                                                  \
        static const char* title() { return STITLE; }                                                                  \
        static const char* defaultName() { return SDFLT; }                                                             \
        static const char* schemaBaseType() { return SBTYPE; }                                                         \
        static bool replaceOnLayer() { return SREPLACE; }                                                              \
    }

namespace Alembic
{
namespace Abc
{

template <class INFO>
class OSchema : public OCompoundProperty
{
public:
    typedef INFO info_type;

    static const char* getSchemaTitle() { return INFO::title(); }
    static const char* getDefaultSchemaName() { return INFO::defaultName(); }
    static const char* getSchemaBaseType() { return INFO::schemaBaseType(); }

    OSchema() = default;
    // Creates the schema compound in parent, with metadata "schema" (and "schemaBaseType" when the schema has one)
    // added to the argument metadata. Fails like OCompoundProperty.
    OSchema(const OCompoundProperty& parent, const std::string& name = INFO::defaultName(),
            const Argument& a0 = Argument(), const Argument& a1 = Argument(), const Argument& a2 = Argument(),
            const Argument& a3 = Argument())
    {
        init(parent, name, a0, a1, a2, a3);
    }
    OSchema(const AbcA::CompoundPropertyWriterPtr& parent, const std::string& name = INFO::defaultName(),
            const Argument& a0 = Argument(), const Argument& a1 = Argument(), const Argument& a2 = Argument(),
            const Argument& a3 = Argument())
    {
        init(OCompoundProperty(parent, kWrapExisting,
                               GetArguments(ErrorHandler::kThrowPolicy, a0, a1, a2, a3).getErrorHandlerPolicy()),
             name, a0, a1, a2, a3);
    }

    // The time-sampling index the schema's properties use.
    uint32_t getTimeSamplingIndex() const { return timeSamplingIndex_; }

protected:
    void init(const OCompoundProperty& parent, const std::string& name, const Argument& a0, const Argument& a1,
              const Argument& a2, const Argument& a3)
    {
        const Arguments args = GetArguments(parent.getErrorHandlerPolicy(), a0, a1, a2, a3);
        errorHandler_.setPolicy(args.getErrorHandlerPolicy());
        ALEMBIC_ABC_SAFE_CALL_BEGIN("OSchema::OSchema()");
        if (!parent.getPtr())
        {
            ABC_THROW("Cannot create schema \"" << name << "\" in an invalid parent");
        }
        MetaData md = args.getMetaData();
        md.set("schema", INFO::title());
        if (std::string(INFO::schemaBaseType()).size())
        {
            md.set("schemaBaseType", INFO::schemaBaseType());
        }
        property_ = parent.getPtr()->createCompoundProperty(name, md);
        timeSamplingIndex_ = GetTimeSamplingIndex(args, parent.getPtr()->getArchive());
        ALEMBIC_ABC_SAFE_CALL_END_RESET();
    }

    uint32_t timeSamplingIndex_ = 0;
};

} // namespace Abc
} // namespace Alembic
