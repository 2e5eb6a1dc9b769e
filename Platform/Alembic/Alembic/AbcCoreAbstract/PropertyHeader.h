// What describes a property without reading its samples: name, kind (compound, scalar, array), metadata, value
// type and time sampling.
#pragma once

#include "Alembic/AbcCoreAbstract/DataType.h"
#include "Alembic/AbcCoreAbstract/MetaData.h"
#include "Alembic/AbcCoreAbstract/TimeSampling.h"

namespace Alembic
{
namespace AbcCoreAbstract
{

// Scalar and array are the two sampled kinds, which PropertyHeader groups together as simple.
enum PropertyType
{
    kCompoundProperty = 0,
    kScalarProperty = 1,
    kArrayProperty = 2
};

class PropertyHeader
{
public:
    // The type is set explicitly because an enum member has no default value; the data type takes
    // its own default and the time sampling starts null.
    PropertyHeader()
        : type_(kScalarProperty)
    {
    }
    // A compound property header.
    PropertyHeader(const std::string& name, const MetaData& metaData)
        : name_(name)
        , type_(kCompoundProperty)
        , metaData_(metaData)
    {
    }
    // A scalar or array property header.
    PropertyHeader(const std::string& name, PropertyType type, const MetaData& metaData, const DataType& dataType,
                   const TimeSamplingPtr& timeSampling)
        : name_(name)
        , type_(type)
        , metaData_(metaData)
        , dataType_(dataType)
        , timeSampling_(timeSampling)
    {
    }

    const std::string& getName() const { return name_; }
    void setName(const std::string& n) { name_ = n; }
    PropertyType getPropertyType() const { return type_; }
    // Changes the kind only. The data type and time sampling keep their earlier values, so a
    // switch between compound and simple needs those set separately.
    void setPropertyType(PropertyType t) { type_ = t; }
    bool isScalar() const { return type_ == kScalarProperty; }
    bool isArray() const { return type_ == kArrayProperty; }
    bool isCompound() const { return type_ == kCompoundProperty; }
    // Defined as the opposite of compound, so a kind added to the enum would count as simple.
    bool isSimple() const { return !isCompound(); }
    const MetaData& getMetaData() const { return metaData_; }
    void setMetaData(const MetaData& md) { metaData_ = md; }
    const DataType& getDataType() const { return dataType_; }
    void setDataType(const DataType& dt) { dataType_ = dt; }
    // Null for a compound header or a default one until setTimeSampling is called, so check before
    // dereferencing.
    TimeSamplingPtr getTimeSampling() const { return timeSampling_; }
    void setTimeSampling(const TimeSamplingPtr& ts) { timeSampling_ = ts; }

private:
    std::string name_;
    PropertyType type_;
    MetaData metaData_;
    DataType dataType_;
    // Shared rather than owned: copies of a header point to the same sampling object.
    TimeSamplingPtr timeSampling_;
};

} // namespace AbcCoreAbstract
} // namespace Alembic
