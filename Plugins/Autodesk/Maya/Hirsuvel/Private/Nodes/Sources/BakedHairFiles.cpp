// Loading baked strands from Alembic hair files.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/BakedHairFiles.h"

#include "NativeTools/Log.h"
#include "NativeTools/StringTools.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"

#include <maya/MFnStringData.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{

bool LoadFile(const std::wstring& path, Hair& hair)
{
    if (!Zantiv::Plugins::Hirsuvel::HairBase::IsAlembicHairFile(path))
    {
        ZANTIV_LOG_ERROR("{} is not an Alembic hair file", ToUtf8(path));
        return false;
    }
    return hair.LoadFromFile(path, Zantiv::Hirsuvel::AlembicLoader::LoadOptions());
}

} // namespace

std::shared_ptr<Hair> BakedHairFiles::Load(const std::vector<std::wstring>& paths)
{
    if (paths.empty() || paths.front().empty() || (!failedPaths_.empty() && paths == failedPaths_))
    {
        return nullptr;
    }
    auto hair = LoadAll(paths);
    if (hair == nullptr)
    {
        failedPaths_ = paths;
    }
    return hair;
}

std::shared_ptr<Hair> BakedHairFiles::LoadAll(const std::vector<std::wstring>& paths) const
{
    auto hair = std::make_shared<Hair>();
    if (!LoadFile(paths.front(), *hair))
    {
        return nullptr;
    }
    for (std::size_t i = 1; i < paths.size(); ++i)
    {
        if (paths[i].empty())
        {
            continue;
        }
        Hair appended;
        if (!LoadFile(paths[i], appended))
        {
            return nullptr;
        }
        hair->AppendHair(appended, 0);
    }
    return hair;
}

AttributeRow BakedHairFiles::PathRow(MObject& handle, const char* handleText, const char* longName,
                                     const char* shortName)
{
    return StringRow(handle, handleText, longName, shortName)
        .DefaultData(StringData(""))
        .Hidden()
        .On(AttributeFlag::Internal);
}

AttributeRow BakedHairFiles::WasLoadedRow(MObject& handle, const char* handleText)
{
    return NumericRow(handle, handleText, "wasFileLoaded", "wfl", MFnNumericData::kBoolean, 0.0).NotStorable().Hidden();
}

void BakedHairFiles::MarkLoaded(const MObject& node, const MObject& wasLoaded, bool& loading)
{
    loading = true;
    try
    {
        SetPlugValue<bool>(node, wasLoaded, true);
    }
    catch (...)
    {
        loading = false;
        throw;
    }
    loading = false;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
