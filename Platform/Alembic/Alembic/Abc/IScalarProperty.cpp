/*
 * Reads scalar samples and their keys through the reader, at the index that selectedIndex derives
 * from the selector. The destination is untyped, so its size and type are up to the caller.
 */
#include "Alembic/Abc/IScalarProperty.h"

namespace Alembic
{
namespace Abc
{

void IScalarProperty::get(void* into, const ISampleSelector& selector) const
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("IScalarProperty::get()");
    checkedPtr("get()")->getSample(selectedIndex(selector), into);
    ALEMBIC_ABC_SAFE_CALL_END();
}

void IScalarProperty::getKey(ArraySampleKey& key, const ISampleSelector& selector) const
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("IScalarProperty::getKey()");
    checkedPtr("getKey()")->getKey(selectedIndex(selector), key);
    ALEMBIC_ABC_SAFE_CALL_END();
}

} // namespace Abc
} // namespace Alembic
