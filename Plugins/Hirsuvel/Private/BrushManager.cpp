#include "Plugins/Hirsuvel/Private/BrushManager.h"

#include "NativeTools/Log.h"
#include "NativeTools/PathTools.h"
#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace Zantiv::Plugins::Hirsuvel
{
namespace
{

std::optional<std::string> ReadText(const std::wstring& path)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    if (!in)
    {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Narrow(const std::wstring& text)
{
    return ToNarrowString(std::wstring_view(text));
}

} // namespace

BrushManager::BrushManager(std::shared_ptr<IBrushScriptContext> context)
    : context_(std::move(context))
{
}

void BrushManager::SetDirectory(const std::wstring& folder, const IListDirectory& lister)
{
    folder_ = folder;
    Refresh(lister);
}

void BrushManager::Refresh(const IListDirectory& lister)
{
    activeBrush_ = -1;
    context_->Reset();
    brushes_.clear();
    if (folder_.empty() || !DirectoryExists(folder_))
    {
        ZANTIV_LOG_INFO("Directory '{}' does not exist.", Narrow(folder_));
        return;
    }
    std::vector<std::wstring> files;
    if (!lister.ListFiles(folder_, L"*.py", files))
    {
        ZANTIV_LOG_WARNING("Error reading brush files in directory {}.", Narrow(folder_));
        return;
    }
    AddBrushesFromFileList(files);
    ZANTIV_LOG_VERBOSE("Read {} brush files from directory {}.", brushes_.size(), Narrow(folder_));
}

void BrushManager::AddBrushesFromFileList(const std::vector<std::wstring>& files)
{
    for (const std::wstring& path : files)
    {
        std::optional<std::string> script = ReadText(path);
        if (!script)
        {
            ZANTIV_LOG_INFO("Brush file {} could not be read", Narrow(path));
            continue;
        }
        const BrushScriptDeclaration declaration = ReadBrushScriptDeclaration(*script);
        if (!declaration.hasEvaluate)
        {
            ZANTIV_LOG_INFO("Brush file {} is not a valid user-defined brush", Narrow(path));
            continue;
        }
        std::wstring name =
            declaration.brushName.empty() ? GetFileNameWithoutExtension(path) : FromUtf8(declaration.brushName);
        brushes_.push_back({GetAbsolutePath(path), std::move(name), std::move(*script)});
    }
}

int BrushManager::SetActiveBrush(int index)
{
    if (index == activeBrush_)
    {
        return activeBrush_;
    }
    activeBrush_ = -1;
    context_->Reset();
    if (index < 0 || index >= int(brushes_.size()))
    {
        return -1;
    }
    const Brush& brush = brushes_[std::size_t(index)];
    if (context_->Initialize(brush.script, std::wstring()) && context_->IsInitialized())
    {
        activeBrush_ = index;
    }
    return activeBrush_;
}

} // namespace Zantiv::Plugins::Hirsuvel
