/*
 * Reads samples, keys and dimensions of an array property: selectedIndex turns the selector into a
 * sample index, and the reader does the rest inside the safe-call macros.
 */
#include "Alembic/Abc/IArrayProperty.h"

namespace Alembic
{
namespace Abc
{

void IArrayProperty::get(ArraySamplePtr& sample, const ISampleSelector& selector) const
{
    // Cleared before anything can fail, so that a swallowed error leaves null and not the sample
    // of an earlier read.
    sample.reset();
    ALEMBIC_ABC_SAFE_CALL_BEGIN("IArrayProperty::get()");
    checkedPtr("get()")->getSample(selectedIndex(selector), sample);
    ALEMBIC_ABC_SAFE_CALL_END();
}

bool IArrayProperty::getKey(ArraySampleKey& key, const ISampleSelector& selector) const
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("IArrayProperty::getKey()");
    return checkedPtr("getKey()")->getKey(selectedIndex(selector), key);
    ALEMBIC_ABC_SAFE_CALL_END();
    // Reached only after the policy has swallowed an exception.
    return false;
}

void IArrayProperty::getDimensions(Dimensions& dims, const ISampleSelector& selector) const
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("IArrayProperty::getDimensions()");
    checkedPtr("getDimensions()")->getDimensions(selectedIndex(selector), dims);
    ALEMBIC_ABC_SAFE_CALL_END();
}

} // namespace Abc
} // namespace Alembic
