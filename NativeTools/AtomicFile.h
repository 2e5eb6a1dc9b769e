// Whole-file replacement: the new content goes to a temporary file beside the target, which is flushed to the disk
// and renamed over the target only once it is completely written, so readers see either the old file or the new
// one, never a part (AtomicFileWriter does the work).
#pragma once

#include <string>
#include <string_view>

namespace Zantiv
{

/// Writes content (bytes, unchanged) to path as described above. When path is a symbolic link, the file it
/// points to is replaced and the link stays. An existing file keeps its permission bits; a new one gets 0666 less
/// the umask. Temporary files that a killed process left for the same path are removed.
/// Returns false, leaving path untouched and no temporary file behind, when the folder is missing or not
/// writable or the data cannot be written; error (when given) then receives GetLastErrorText.
bool WriteFileAtomically(std::wstring_view path, std::string_view content, std::string* error = nullptr);

} // namespace Zantiv
