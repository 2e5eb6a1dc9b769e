// Reading side of schemas: a compound property checked against a schema's title.
#pragma once

#include "Alembic/Abc/ICompoundProperty.h"
#include "Alembic/Abc/OSchema.h"

namespace Alembic
{
namespace Abc
{

template <class INFO>
class ISchema : public ICompoundProperty
{
public:
    typedef INFO info_type;

    static const char* getSchemaTitle() { return INFO::title(); }
    static const char* getDefaultSchemaName() { return INFO::defaultName(); }
    static const char* getSchemaBaseType() { return INFO::schemaBaseType(); }

    // True when the metadata's "schema" is this schema's title (always with no matching).
    static bool matches(const MetaData& md, SchemaInterpMatching matching = kStrictMatching)
    {
        return matching == kNoMatching || md.get("schema") == INFO::title();
    }
    static bool matches(const PropertyHeader& header, SchemaInterpMatching matching = kStrictMatching)
    {
        return header.isCompound() && matches(header.getMetaData(), matching);
    }

    ISchema() = default;
    // Opens the compound named name of parent. A missing compound, another schema (unless no matching is asked
    // for) and damaged data follow the policy.
    ISchema(const ICompoundProperty& parent, const std::string& name = INFO::defaultName(),
            const Argument& a0 = Argument(), const Argument& a1 = Argument())
    {
        init(parent, name, a0, a1);
    }
    ISchema(const AbcA::CompoundPropertyReaderPtr& ptr, WrapExistingFlag = kWrapExisting,
            ErrorHandler::Policy policy = ErrorHandler::kThrowPolicy)
        : ICompoundProperty(ptr, kWrapExisting, policy)
    {
    }

protected:
    void init(const ICompoundProperty& parent, const std::string& name, const Argument& a0, const Argument& a1)
    {
        const Arguments args = GetArguments(parent.getErrorHandlerPolicy(), a0, a1);
        errorHandler_.setPolicy(args.getErrorHandlerPolicy());
        ALEMBIC_ABC_SAFE_CALL_BEGIN("ISchema::ISchema()");
        if (!parent.getPtr())
        {
            ABC_THROW("Cannot open schema \"" << name << "\" of an invalid parent");
        }
        property_ = parent.getPtr()->getCompoundProperty(name);
        if (!property_)
        {
            ABC_THROW("Nonexistent schema compound: " << name);
        }
        if (!matches(property_->getHeader(), args.getSchemaInterpMatching()))
        {
            ABC_THROW("Incorrect match of schema: " << property_->getHeader().getMetaData().get("schema")
                                                    << " to expected: " << INFO::title());
        }
        ALEMBIC_ABC_SAFE_CALL_END_RESET();
    }
};

} // namespace Abc
} // namespace Alembic
