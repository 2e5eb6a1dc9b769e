// What describes an object without opening it: its name, full path name and metadata.
#pragma once

#include "Alembic/AbcCoreAbstract/MetaData.h"

namespace Alembic
{
namespace AbcCoreAbstract
{

// Groups the descriptive fields as plain values with no link between them: changing the name
// leaves the path as it was, so a rename has to update both.
class ObjectHeader
{
public:
    ObjectHeader() = default;
    // Leaves the full name empty; a caller that needs the path must follow with setFullName.
    ObjectHeader(const std::string& name, const MetaData& metaData)
        : name_(name)
        , metaData_(metaData)
    {
    }
    ObjectHeader(const std::string& name, const std::string& fullName, const MetaData& metaData)
        : name_(name)
        , fullName_(fullName)
        , metaData_(metaData)
    {
    }

    const std::string& getName() const { return name_; }
    void setName(const std::string& n) { name_ = n; }
    const std::string& getFullName() const { return fullName_; }
    void setFullName(const std::string& n) { fullName_ = n; }
    const MetaData& getMetaData() const { return metaData_; }
    // Hands out the member itself, so edits made through it change this header directly.
    MetaData& getMetaData() { return metaData_; }
    void setMetaData(const MetaData& md) { metaData_ = md; }

private:
    std::string name_;
    std::string fullName_;
    MetaData metaData_;
};

} // namespace AbcCoreAbstract
} // namespace Alembic
