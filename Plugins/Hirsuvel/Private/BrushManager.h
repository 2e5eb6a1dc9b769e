// BrushManager: the user-defined grooming brushes of a brush folder. Listing the folder keeps the Python scripts
// that declare a brush (read, never run: a top-level Evaluate function and an optional literal BrushName); making
// one of them active runs it in the one brush script context the brush tools call.
#pragma once

#include "Plugins/Hirsuvel/Private/BrushScripts.h"

#include <memory>
#include <string>
#include <vector>

namespace Zantiv::Plugins::Hirsuvel
{

class BrushManager
{
public:
    struct Brush
    {
        std::wstring path;
        std::wstring name;
        std::string script;
    };

    /// No folder, no brushes, no active brush; the context is kept for the manager's life.
    explicit BrushManager(std::shared_ptr<IBrushScriptContext> context);

    /// Stores the folder and refreshes the list.
    void SetDirectory(const std::wstring& folder, const IListDirectory& lister);
    /// Drops the active brush and lists the folder's "*.py" scripts again. A missing folder (or none) is logged at
    /// Info, a failed listing at Warning; the list is empty then.
    void Refresh(const IListDirectory& lister);
    /// Appends the brushes among the files; unreadable files and scripts that declare no brush are skipped with an
    /// Info message. Nothing in the files is run.
    void AddBrushesFromFileList(const std::vector<std::wstring>& files);
    /// Runs brush index in the context and makes it active; the active index afterwards (-1 when the index is out
    /// of range or the script fails to make a brush). The active index again is returned without reloading.
    int SetActiveBrush(int index);
    /// The context, whether or not a brush is active.
    std::shared_ptr<IBrushScriptContext> GetActiveBrush() const { return context_; }

    const std::vector<Brush>& GetBrushes() const { return brushes_; }
    int GetActiveBrushIndex() const { return activeBrush_; }

private:
    std::wstring folder_;
    std::vector<Brush> brushes_;
    int activeBrush_ = -1;
    std::shared_ptr<IBrushScriptContext> context_;
};

} // namespace Zantiv::Plugins::Hirsuvel
