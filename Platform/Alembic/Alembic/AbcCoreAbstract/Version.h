// The version of this Alembic library as stored in archives it writes.
#pragma once

#include <string>

namespace Alembic
{
namespace AbcCoreAbstract
{

// "Alembic 1.8.8 (built Mmm dd yyyy hh:mm:ss)": the text written as an archive's "_ai_AlembicVersion".
std::string GetLibraryVersion();
// "1.8.8".
std::string GetLibraryVersionShort();

} // namespace AbcCoreAbstract
} // namespace Alembic
