#include "Plugins/Autodesk/Maya/Hirsuvel/Private/AlembicTranslatorOptions.h"

#include <maya/MStringArray.h>

#include <algorithm>
#include <functional>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::AlembicExporter;

std::map<std::string, MString> ParseOptionString(const MString& options)
{
    std::map<std::string, MString> items;
    const std::string text = options.asChar();
    std::size_t begin = 0;
    while (begin <= text.size())
    {
        const std::size_t end = std::min(text.find(';', begin), text.size());
        const std::string item = text.substr(begin, end - begin);
        const std::size_t equals = item.find('=');
        if (equals != std::string::npos && equals > 0 && equals + 1 < item.size() &&
            item.find('=', equals + 1) == std::string::npos)
        {
            items[item.substr(0, equals)] = MString(item.substr(equals + 1).c_str());
        }
        begin = end + 1;
    }
    return items;
}

AlembicExporter::Options GetDefaultAlembicExportOptions()
{
    AlembicExporter::Options options;
    options.format = AlembicExporter::Ogawa;
    options.useWorldCoordinates = true;
    options.exportTextureCoordinates = true;
    options.exportWidths = true;
    options.exportStrandData = true;
    options.exportStrandIds = true;
    options.exportStrandGroups = true;
    options.exportVelocities = false;
    options.frameDuration = 0.0f;
    options.velocityIntervalCenter = 0.0f;
    options.velocityIntervalLength = 0.5f;
    return options;
}

AlembicExportRequest ReadAlembicExportOptions(const MString& options)
{
    AlembicExportRequest request;
    AlembicExporter::Options& o = request.options;
    const auto asBool = [](bool& target) { return [&target](const MString& v) { target = v.asInt() != 0; }; };
    const std::map<std::string, std::function<void(const MString&)>> readers = {
        {"fromTime", [&](const MString& v) { request.fromTime = v.asDouble(); }},
        {"toTime", [&](const MString& v) { request.toTime = v.asDouble(); }},
        {"renderVersion", asBool(request.renderVersion)},
        {"format", [&](const MString& v) { o.format = v.asInt(); }},
        {"step", [&](const MString& v) { request.step = v.asFloat(); }},
        {"useWorldCoordinates", asBool(o.useWorldCoordinates)},
        {"upDirection",
         [&](const MString& v) { o.upTransform = ::Zantiv::Hirsuvel::GetUpDirectionXform(1, v.asInt()); }},
        {"exportVelocities", asBool(o.exportVelocities)},
        {"exportTextureCoordinates", asBool(o.exportTextureCoordinates)},
        {"exportWidths", asBool(o.exportWidths)},
        {"exportStrandData", asBool(o.exportStrandData)},
        {"exportStrandIds", asBool(o.exportStrandIds)},
        {"exportStrandGroups", asBool(o.exportStrandGroups)},
        {"velocityIntervalCenter", [&](const MString& v) { o.velocityIntervalCenter = float(v.asDouble()); }},
        {"velocityIntervalLength", [&](const MString& v) { o.velocityIntervalLength = float(v.asDouble()); }},
    };
    for (const auto& [key, value] : ParseOptionString(options))
    {
        const auto reader = readers.find(key);
        if (reader != readers.end())
        {
            reader->second(value);
        }
    }
    request.toTime = std::max(request.toTime, request.fromTime);
    return request;
}

int ReadAlembicImportAs(const MString& options)
{
    const auto items = ParseOptionString(options);
    const auto importAs = items.find("importAs");
    return importAs != items.end() ? importAs->second.asInt() : 0;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
