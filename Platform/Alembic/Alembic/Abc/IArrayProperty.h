// An array property open for reading, untyped.
#pragma once

#include "Alembic/Abc/ICompoundProperty.h"
#include "Alembic/Abc/ISimpleProperty.h"

namespace Alembic
{
namespace Abc
{

class IArrayProperty : public ISimplePropertyT<AbcA::ArrayPropertyReaderPtr>
{
public:
    IArrayProperty() = default;
    // The array property named name in parent. A missing or non-array property and damaged data follow the policy
    // (default the parent's).
    IArrayProperty(const ICompoundProperty& parent, const std::string& name, const Argument& a0 = Argument(),
                   const Argument& a1 = Argument())
    {
        open(parent, name, a0, a1);
    }
    IArrayProperty(const AbcA::ArrayPropertyReaderPtr& ptr, WrapExistingFlag = kWrapExisting,
                   ErrorHandler::Policy policy = ErrorHandler::kThrowPolicy)
        : ISimplePropertyT(ptr, policy)
    {
    }

    bool isScalarLike() const { return property_ ? property_->isScalarLike() : false; }

    // Reads the selected sample into a sample owning its memory. A bad index or damaged data follows the policy
    // (sample is then reset).
    void get(ArraySamplePtr& sample, const ISampleSelector& selector = ISampleSelector()) const;
    // Fail like get.
    bool getKey(ArraySampleKey& key, const ISampleSelector& selector = ISampleSelector()) const;
    void getDimensions(Dimensions& dims, const ISampleSelector& selector = ISampleSelector()) const;
};

} // namespace Abc
} // namespace Alembic
