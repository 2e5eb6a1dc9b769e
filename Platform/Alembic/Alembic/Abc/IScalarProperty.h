// A scalar property open for reading, untyped.
#pragma once

#include "Alembic/Abc/ICompoundProperty.h"
#include "Alembic/Abc/ISimpleProperty.h"

namespace Alembic
{
namespace Abc
{

class IScalarProperty : public ISimplePropertyT<AbcA::ScalarPropertyReaderPtr>
{
public:
    IScalarProperty() = default;
    // The scalar property named name in parent. A missing or non-scalar property and damaged data follow the
    // policy (default the parent's).
    IScalarProperty(const ICompoundProperty& parent, const std::string& name, const Argument& a0 = Argument(),
                    const Argument& a1 = Argument())
    {
        open(parent, name, a0, a1);
    }
    IScalarProperty(const AbcA::ScalarPropertyReaderPtr& ptr, WrapExistingFlag = kWrapExisting,
                    ErrorHandler::Policy policy = ErrorHandler::kThrowPolicy)
        : ISimplePropertyT(ptr, policy)
    {
    }

    // Copies the selected sample into extent values of the data type at into (std::string objects for strings).
    // A bad index or damaged data follows the policy (into is then untouched).
    void get(void* into, const ISampleSelector& selector = ISampleSelector()) const;
    // Fails like get.
    void getKey(ArraySampleKey& key, const ISampleSelector& selector = ISampleSelector()) const;
};

} // namespace Abc
} // namespace Alembic
