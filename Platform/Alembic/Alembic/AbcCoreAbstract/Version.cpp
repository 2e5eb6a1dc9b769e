/*
 * Composes the long version text from the short one, with the date and time of this file's
 * compilation.
 */
#include "Alembic/AbcCoreAbstract/Version.h"

namespace Alembic
{
namespace AbcCoreAbstract
{

std::string GetLibraryVersionShort()
{
    return "1.8.8";
}

std::string GetLibraryVersion()
{
    return "Alembic " + GetLibraryVersionShort() + " (built " __DATE__ " " __TIME__ ")";
}

} // namespace AbcCoreAbstract
} // namespace Alembic
