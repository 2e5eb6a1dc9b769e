// An object holding one schema: writes the object metadata ("schema", "schemaObjTitle", "schemaBaseType") and
// creates the schema compound in the object's properties.
#pragma once

#include "Alembic/Abc/OSchema.h"

namespace Alembic
{
namespace Abc
{

template <class SCHEMA>
class OSchemaObject : public OObject
{
public:
    typedef SCHEMA schema_type;

    static const char* getSchemaTitle() { return SCHEMA::getSchemaTitle(); }
    // "title:defaultName", the object's "schemaObjTitle".
    static std::string getSchemaObjTitle()
    {
        return std::string(SCHEMA::getSchemaTitle()) + ":" + SCHEMA::getDefaultSchemaName();
    }

    OSchemaObject() = default;
    // Creates the object under parent and its schema. Arguments: metadata (for the object), time sampling (for the
    // schema), error policy. Fails like OObject and the schema's constructor.
    OSchemaObject(const OObject& parent, const std::string& name, const Argument& a0 = Argument(),
                  const Argument& a1 = Argument(), const Argument& a2 = Argument())
    {
        const Arguments args = GetArguments(parent.getErrorHandlerPolicy(), a0, a1, a2);
        errorHandler_.setPolicy(args.getErrorHandlerPolicy());
        ALEMBIC_ABC_SAFE_CALL_BEGIN("OSchemaObject::OSchemaObject()");
        if (!parent.getPtr())
        {
            ABC_THROW("Cannot create object \"" << name << "\" under an invalid parent");
        }
        MetaData md = args.getMetaData();
        md.set("schema", SCHEMA::getSchemaTitle());
        md.set("schemaObjTitle", getSchemaObjTitle());
        if (std::string(SCHEMA::getSchemaBaseType()).size())
        {
            md.set("schemaBaseType", SCHEMA::getSchemaBaseType());
        }
        object_ = parent.getPtr()->createChild(ObjectHeader(name, md));
        Argument schemaArgs[3] = {a0, a1, a2};
        for (Argument& a : schemaArgs)
        {
            if (a.isMetaData())
            {
                a = Argument();
            }
        }
        schema_ = SCHEMA(OCompoundProperty(object_->getProperties(), kWrapExisting, args.getErrorHandlerPolicy()),
                         SCHEMA::getDefaultSchemaName(), schemaArgs[0], schemaArgs[1], schemaArgs[2]);
        ALEMBIC_ABC_SAFE_CALL_END_RESET();
    }

    SCHEMA& getSchema() { return schema_; }
    const SCHEMA& getSchema() const { return schema_; }

    void reset() override
    {
        schema_.reset();
        OObject::reset();
    }
    bool valid() const override { return OObject::valid() && schema_.valid(); }

protected:
    SCHEMA schema_;
};

} // namespace Abc
} // namespace Alembic
