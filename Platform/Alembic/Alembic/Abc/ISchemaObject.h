// Reading side of an object holding one schema: matches the object against the schema and opens the schema.
#pragma once

#include "Alembic/Abc/BaseSchemaObject.h"
#include "Alembic/Abc/ISchema.h"

namespace Alembic
{
namespace Abc
{

template <class SCHEMA>
class ISchemaObject : public BaseSchemaObjectT<IObject, SCHEMA>
{
public:
    typedef BaseSchemaObjectT<IObject, SCHEMA> base_type;
    using base_type::getSchemaObjTitle;

    // Strict matching: "schemaObjTitle" (or "schema") equals "title:defaultName"; title matching: "schema" equals
    // the title; no matching: always true.
    static bool matches(const MetaData& md, SchemaInterpMatching matching = kStrictMatching)
    {
        if (matching == kNoMatching)
        {
            return true;
        }
        if (matching == kSchemaTitleMatching)
        {
            return md.get("schema") == SCHEMA::getSchemaTitle();
        }
        const std::string objTitle = getSchemaObjTitle();
        return md.get("schemaObjTitle") == objTitle || md.get("schema") == objTitle;
    }
    static bool matches(const ObjectHeader& header, SchemaInterpMatching matching = kStrictMatching)
    {
        return matches(header.getMetaData(), matching);
    }

    ISchemaObject() = default;
    // Opens the child named name of parent and its schema. A missing child, a child of another schema (per the
    // matching argument, strict by default) and damaged data follow the policy.
    ISchemaObject(const IObject& parent, const std::string& name, const Argument& a0 = Argument(),
                  const Argument& a1 = Argument())
    {
        const Arguments args = GetArguments(parent.getErrorHandlerPolicy(), a0, a1);
        this->errorHandler_.setPolicy(args.getErrorHandlerPolicy());
        ALEMBIC_ABC_SAFE_CALL_BEGIN("ISchemaObject::ISchemaObject()");
        if (!parent.getPtr())
        {
            ABC_THROW("Cannot open object \"" << name << "\" of an invalid parent");
        }
        this->object_ = parent.getPtr()->getChild(name);
        if (!this->object_)
        {
            ABC_THROW("Nonexistent object: " << name);
        }
        init(args);
        ALEMBIC_ABC_SAFE_CALL_END_RESET();
    }
    // Views an object already open as this schema; fails like the other constructor.
    ISchemaObject(const IObject& object, WrapExistingFlag, const Argument& a0 = Argument(),
                  const Argument& a1 = Argument())
        : base_type(object.getPtr(), kWrapExisting,
                    GetArguments(object.getErrorHandlerPolicy(), a0, a1).getErrorHandlerPolicy())
    {
        const Arguments args = GetArguments(object.getErrorHandlerPolicy(), a0, a1);
        ALEMBIC_ABC_SAFE_CALL_BEGIN("ISchemaObject::ISchemaObject(wrap)");
        if (!this->object_)
        {
            ABC_THROW("Cannot view an invalid object as " << SCHEMA::getSchemaTitle());
        }
        init(args);
        ALEMBIC_ABC_SAFE_CALL_END_RESET();
    }

private:
    void init(const Arguments& args)
    {
        if (!matches(this->object_->getHeader(), args.getSchemaInterpMatching()))
        {
            ABC_THROW("Incorrect match of schema object: \"" << this->object_->getHeader().getFullName() << "\" is not "
                                                             << getSchemaObjTitle());
        }
        this->schema_ =
            SCHEMA(ICompoundProperty(this->object_->getProperties(), kWrapExisting, args.getErrorHandlerPolicy()),
                   SCHEMA::getDefaultSchemaName(), args.getErrorHandlerPolicy(), args.getSchemaInterpMatching());
    }
};

} // namespace Abc
} // namespace Alembic
