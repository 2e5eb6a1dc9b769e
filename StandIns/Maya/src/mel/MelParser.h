// The MEL parser: text to the statements of its syntax tree.
#pragma once

#include <string>
#include <vector>

#include "StandIns/Maya/src/mel/MelSyntaxTree.h"

namespace MayaHost
{

/// Nesting levels (of statements, parentheses and operands) beyond which text is refused as a syntax error: far more
/// than scripts use, few enough that running and freeing the tree stays well inside the stack.
constexpr int kMelMaxNesting = 256;

/// Parses MEL text; on a syntax error returns false with "line N: message".
bool ParseMel(const std::string& text, std::vector<MelStmtPtr>& statements, std::string& error);

} // namespace MayaHost
