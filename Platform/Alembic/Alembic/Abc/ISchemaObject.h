// Reading side of an object holding one schema: matches the object against the schema and opens the schema.
#pragma once

#include "Alembic/Abc/ISchema.h"
#include "Alembic/Abc/OSchemaObject.h"

namespace Alembic
{
namespace Abc
{

template <class SCHEMA>
class ISchemaObject : public IObject
{
public:
    typedef SCHEMA schema_type;

    static const char* getSchemaTitle() { return SCHEMA::getSchemaTitle(); }
    static std::string getSchemaObjTitle()
    {
        return std::string(SCHEMA::getSchemaTitle()) + ":" + SCHEMA::getDefaultSchemaName();
    }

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
        errorHandler_.setPolicy(args.getErrorHandlerPolicy());
        ALEMBIC_ABC_SAFE_CALL_BEGIN("ISchemaObject::ISchemaObject()");
        if (!parent.getPtr())
        {
            ABC_THROW("Cannot open object \"" << name << "\" of an invalid parent");
        }
        object_ = parent.getPtr()->getChild(name);
        if (!object_)
        {
            ABC_THROW("Nonexistent object: " << name);
        }
        init(args);
        ALEMBIC_ABC_SAFE_CALL_END_RESET();
    }
    // Views an object already open as this schema; fails like the other constructor.
    ISchemaObject(const IObject& object, WrapExistingFlag, const Argument& a0 = Argument(),
                  const Argument& a1 = Argument())
        : IObject(object.getPtr(), kWrapExisting,
                  GetArguments(object.getErrorHandlerPolicy(), a0, a1).getErrorHandlerPolicy())
    {
        const Arguments args = GetArguments(object.getErrorHandlerPolicy(), a0, a1);
        ALEMBIC_ABC_SAFE_CALL_BEGIN("ISchemaObject::ISchemaObject(wrap)");
        if (!object_)
        {
            ABC_THROW("Cannot view an invalid object as " << SCHEMA::getSchemaTitle());
        }
        init(args);
        ALEMBIC_ABC_SAFE_CALL_END_RESET();
    }

    SCHEMA& getSchema() { return schema_; }
    const SCHEMA& getSchema() const { return schema_; }

    void reset() override
    {
        schema_.reset();
        IObject::reset();
    }
    bool valid() const override { return IObject::valid() && schema_.valid(); }

private:
    void init(const Arguments& args)
    {
        if (!matches(object_->getHeader(), args.getSchemaInterpMatching()))
        {
            ABC_THROW("Incorrect match of schema object: \"" << object_->getHeader().getFullName() << "\" is not "
                                                             << getSchemaObjTitle());
        }
        schema_ = SCHEMA(ICompoundProperty(object_->getProperties(), kWrapExisting, args.getErrorHandlerPolicy()),
                         SCHEMA::getDefaultSchemaName(), args.getErrorHandlerPolicy(), args.getSchemaInterpMatching());
    }

protected:
    SCHEMA schema_;
};

} // namespace Abc
} // namespace Alembic
