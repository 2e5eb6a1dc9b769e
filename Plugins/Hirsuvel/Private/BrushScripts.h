// The pieces a brush manager works with: the host's folder listing, the script context that runs one user brush,
// and the check that a script text defines a brush, made by reading the text without running any of it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Zantiv::Plugins::Hirsuvel
{

/// The host's folder listing.
class IListDirectory
{
public:
    virtual ~IListDirectory() = default;
    /// The paths of the folder's files matching the pattern ("*.py") into files; false when the folder cannot be
    /// listed.
    virtual bool ListFiles(const std::wstring& folder, const std::wstring& pattern,
                           std::vector<std::wstring>& files) const = 0;
};

/// A context that runs one user brush script (the Python brush context).
class IBrushScriptContext
{
public:
    virtual ~IBrushScriptContext() = default;
    /// Drops any loaded brush.
    virtual void Reset() = 0;
    /// Runs the script text (path may be empty); false when it fails.
    virtual bool Initialize(const std::string& script, const std::wstring& path) = 0;
    /// Whether a brush is loaded.
    virtual bool IsInitialized() const = 0;
    /// The name the loaded brush declares; empty when none.
    virtual std::string GetBrushName() const = 0;
};

/// What a script text declares, found without running it.
struct BrushScriptDeclaration
{
    /// A top-level "def Evaluate(".
    bool hasEvaluate = false;
    /// The literal string of a top-level "BrushName = '...'" (or "..."); empty when none.
    std::string brushName;
};

/// Reads the top-level lines of a Python script (lines inside triple-quoted strings are skipped). Never fails.
BrushScriptDeclaration ReadBrushScriptDeclaration(std::string_view script);

} // namespace Zantiv::Plugins::Hirsuvel
