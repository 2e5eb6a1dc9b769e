// Listing a folder through Maya's getFileList.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/ListDirectoryMaya.h"

#include "NativeTools/StringTools.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MelText.h"

#include <maya/MGlobal.h>
#include <maya/MStringArray.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

bool ListDirectoryMaya::ListFiles(const std::wstring& folder, const std::wstring& pattern,
                                  std::vector<std::wstring>& files) const
{
    const std::string command = "getFileList -folder " + ToMelStringLiteral(ToNarrowString(folder)) + " -filespec " +
                                ToMelStringLiteral(ToNarrowString(pattern));
    MStringArray names;
    const MStatus status = MGlobal::executeCommand(MString(command.c_str()), names, false, false);
    if (!CheckStatus(status, ZANTIV_LOCATION, "MGlobal::executeCommand( command, fileListMaya )"))
    {
        return false;
    }
    // A folder given without its final separator still yields paths inside it.
    std::wstring prefix = folder;
    if (!prefix.empty() && prefix.back() != L'/' && prefix.back() != L'\\')
    {
        prefix += L'/';
    }
    for (unsigned i = 0; i < names.length(); ++i)
    {
        files.push_back(prefix + FromUtf8(names[i].asChar()));
    }
    return true;
}

const ListDirectoryMaya& ListDirectoryMaya::Get()
{
    static const ListDirectoryMaya lister;
    return lister;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
