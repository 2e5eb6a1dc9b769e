// Removal of a file that may not be there, as the hair-from-guides node does with a hair-roots cache it no longer
// wants.
#pragma once

#include <string>

namespace Zantiv
{

/// Deletes the file when the path names an existing file that is not a folder; otherwise nothing. Failures are
/// not reported.
void DeleteFileIfExists(const std::wstring& path);

} // namespace Zantiv
