// Node UUIDs: made at random when a node is created, kept by scene files (rename -uid), in Maya's text form
// "8-4-4-4-12" upper-case hexadecimal digits.
#pragma once

#include <string>

namespace MayaHost
{

/// A new random (version 4) UUID.
std::string NewUuid();
/// Whether the text is a UUID in the 8-4-4-4-12 hexadecimal form.
bool ValidUuid(const std::string& text);

} // namespace MayaHost
