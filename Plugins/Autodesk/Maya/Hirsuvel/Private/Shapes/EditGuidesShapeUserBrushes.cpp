// The edit-guides shape's user brushes: the brush folder beside the plug-in, the list published in userBrushList
// and the active brush handed to the brush tool.
#include "NativeTools/PathTools.h"
#include "NativeTools/StringTools.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginScripts.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/ListDirectoryMaya.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/EditGuidesShape.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Private/Brushes/IBrush.h"

#include <algorithm>
#include <stdexcept>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

MString GetUserBrushDirectory()
{
    // The plug-in's own scripts folder: no command runs to find it.
    const std::wstring scripts = GetPluginScriptsFolder();
    return scripts.empty() ? MString() : MString(ToNarrowString(CombinePath(scripts, L"Brushes")).c_str());
}

void EditGuidesShape::RefreshUserBrushList()
{
    brushManager_.SetDirectory(FromUtf8(GetUserBrushDirectory().asChar()), ListDirectoryMaya::Get());
    std::string names;
    for (const auto& brush : brushManager_.GetBrushes())
    {
        std::string name = ToNarrowString(brush.name);
        name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return c == ',' || c == ' '; }), name.end());
        names += names.empty() ? name : "," + name;
    }
    userBrushList_ = MString(names.c_str());
    const MObject node = thisMObject();
    SetPlugValue<MString>(node, UserBrushListAttribute, userBrushList_);
    SetPlugValue<int>(node, UserBrushAttribute, brushManager_.GetActiveBrushIndex());
}

std::shared_ptr<Zantiv::Hirsuvel::Brushes::IBrush> EditGuidesShape::GetUserBrush()
{
    int index = -1;
    CheckStatus(MPlug(thisMObject(), UserBrushAttribute).getValue(index), ZANTIV_LOCATION, "plug.getValue( result )");
    brushManager_.SetActiveBrush(index);
    if (brushManager_.GetActiveBrushIndex() < 0)
    {
        return nullptr;
    }
    return std::dynamic_pointer_cast<Zantiv::Hirsuvel::Brushes::IBrush>(brushManager_.GetActiveBrush());
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
