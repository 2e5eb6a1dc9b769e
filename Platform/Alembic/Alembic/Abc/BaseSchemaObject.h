// What the objects holding one schema share, reading or writing: the schema's titles, the schema itself, and a
// validity that covers both.
#pragma once

#include <string>

namespace Alembic
{
namespace Abc
{

template <class OBJECT, class SCHEMA>
class BaseSchemaObjectT : public OBJECT
{
public:
    typedef SCHEMA schema_type;

    static const char* getSchemaTitle() { return SCHEMA::getSchemaTitle(); }
    // "title:defaultName", the object's "schemaObjTitle".
    static std::string getSchemaObjTitle()
    {
        return std::string(SCHEMA::getSchemaTitle()) + ":" + SCHEMA::getDefaultSchemaName();
    }

    SCHEMA& getSchema() { return schema_; }
    const SCHEMA& getSchema() const { return schema_; }

    void reset() override
    {
        schema_.reset();
        OBJECT::reset();
    }
    bool valid() const override { return OBJECT::valid() && schema_.valid(); }

protected:
    using OBJECT::OBJECT;

    SCHEMA schema_;
};

} // namespace Abc
} // namespace Alembic
