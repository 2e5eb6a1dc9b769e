// ListDirectoryMaya: the file lister the brush manager reads the user brush folder through, over Maya's own
// getFileList command. One instance serves the whole plug-in.
#pragma once

#include "Plugins/Hirsuvel/Private/BrushScripts.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class ListDirectoryMaya final : public Zantiv::Plugins::Hirsuvel::IListDirectory
{
public:
    /// Appends folder + separator + name for every file of the folder matching the pattern (files already in the
    /// list stay). False, with the list unchanged, when the command fails (reported).
    bool ListFiles(const std::wstring& folder, const std::wstring& pattern,
                   std::vector<std::wstring>& files) const override;

    /// The instance the shapes hand to their brush managers.
    static const ListDirectoryMaya& Get();
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
