// An object holding one schema: writes the object metadata ("schema", "schemaObjTitle", "schemaBaseType") and
// creates the schema compound in the object's properties.
#pragma once

#include "Alembic/Abc/BaseSchemaObject.h"
#include "Alembic/Abc/OSchema.h"

namespace Alembic
{
namespace Abc
{

template <class SCHEMA>
class OSchemaObject : public BaseSchemaObjectT<OObject, SCHEMA>
{
public:
    typedef BaseSchemaObjectT<OObject, SCHEMA> base_type;
    using base_type::getSchemaObjTitle;

    OSchemaObject() = default;
    // Creates the object under parent and its schema. Arguments: metadata (for the object), time sampling (for the
    // schema), error policy. Fails like OObject and the schema's constructor.
    OSchemaObject(const OObject& parent, const std::string& name, const Argument& a0 = Argument(),
                  const Argument& a1 = Argument(), const Argument& a2 = Argument())
    {
        const Arguments args = GetArguments(parent.getErrorHandlerPolicy(), a0, a1, a2);
        this->errorHandler_.setPolicy(args.getErrorHandlerPolicy());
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
        this->object_ = parent.getPtr()->createChild(ObjectHeader(name, md));
        Argument schemaArgs[3] = {a0, a1, a2};
        for (Argument& a : schemaArgs)
        {
            if (a.isMetaData())
            {
                a = Argument();
            }
        }
        this->schema_ =
            SCHEMA(OCompoundProperty(this->object_->getProperties(), kWrapExisting, args.getErrorHandlerPolicy()),
                   SCHEMA::getDefaultSchemaName(), schemaArgs[0], schemaArgs[1], schemaArgs[2]);
        ALEMBIC_ABC_SAFE_CALL_END_RESET();
    }
};

} // namespace Abc
} // namespace Alembic
