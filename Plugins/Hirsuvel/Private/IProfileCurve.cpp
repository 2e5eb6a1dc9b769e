#include "Plugins/Hirsuvel/Private/IProfileCurve.h"

#include "Core/NumberArrayText.h"
#include "NativeTools/AssertManager.h"
#include "NativeTools/RaiseAssertFailure.h"
#include "NativeTools/StringTools.h"
#include "Platform/AtomicSave/AtomicFileWriter.h"

#include <pugixml.hpp>

#include <stdexcept>

namespace Zantiv::Plugins::Hirsuvel
{

void IProfileCurve::setValueRange(const std::pair<float, float>& range)
{
    if (!(range.first < range.second))
    {
        RaiseAssertFailure<std::logic_error>("range.first < range.second", "", ZANTIV_LOCATION);
    }
    valueRange_ = range;
}

namespace
{

constexpr const char* ListNames[] = {"positions", "values", "interpolations"};

class StringWriter final : public pugi::xml_writer
{
public:
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
};

bool Refuse(std::string* reason, const std::string& text)
{
    if (reason != nullptr)
    {
        *reason = text;
    }
    return false;
}

} // namespace

bool IProfileCurve::savePreset(const std::wstring& path) const
{
    if (path.empty())
    {
        AssertManager::OnAssertFailed(*AssertManager::Instance(), ZANTIV_LOCATION, "!filePath.empty()", "");
        return false;
    }
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(getPresetLibrary().GetTypeName().c_str());
    const std::wstring texts[] = {FloatArrayToString(getPositions(), L' '), FloatArrayToString(getValues(), L' '),
                                  IntArrayToString(getInterpolations(), L' ')};
    for (int i = 0; i < 3; ++i)
    {
        root.append_child(ListNames[i]).text().set(ToNarrowString(std::wstring_view(texts[i])).c_str());
    }
    StringWriter writer;
    document.save(writer, "\t", pugi::format_indent, pugi::encoding_auto);
    return ReplaceFileContent(ToNarrowString(std::wstring_view(path)), writer.text);
}

bool IProfileCurve::loadPreset(const std::wstring& path, std::string* reason)
{
    const std::string file = ToNarrowString(std::wstring_view(path));
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(file.c_str());
    if (!parsed)
    {
        return Refuse(reason, "The preset " + file + " could not be read: " + parsed.description());
    }
    const std::string& typeName = getPresetLibrary().GetTypeName();
    const pugi::xml_node root = document.child(typeName.c_str());
    if (!root)
    {
        return Refuse(reason, "The preset " + file + " has no element " + typeName);
    }
    std::wstring texts[3];
    for (int i = 0; i < 3; ++i)
    {
        const pugi::xml_node list = root.child(ListNames[i]);
        if (!list)
        {
            return Refuse(reason, "The preset " + file + " has no list of " + ListNames[i]);
        }
        texts[i] = ToWideString(std::string_view(list.child_value()));
    }
    std::vector<float> positions, values;
    std::vector<int> interpolations;
    try
    {
        StringToFloatArray(texts[0], L' ', positions);
        StringToFloatArray(texts[1], L' ', values);
        StringToIntArray(texts[2], L' ', interpolations);
    }
    catch (const std::exception& error)
    {
        return Refuse(reason, "The preset " + file + " holds a number that does not parse (" + error.what() + ")");
    }
    if (positions.size() != values.size() || values.size() != interpolations.size())
    {
        return Refuse(reason, "The preset " + file + " holds lists of unequal length");
    }
    setData(positions, values, interpolations);
    return true;
}

void IProfileCurve::NotifyViews(bool keysAddedOrRemoved) const
{
    for (IProfileCurveView* view : views_)
    {
        view->curveChanged(keysAddedOrRemoved);
    }
}

} // namespace Zantiv::Plugins::Hirsuvel
