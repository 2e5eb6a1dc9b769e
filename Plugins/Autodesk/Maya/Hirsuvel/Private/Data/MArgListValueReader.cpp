// Keyed values from argument lists.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/MArgListValueReader.h"

#include "NativeTools/StringTools.h"

#include <maya/MPoint.h>

#include <sstream>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{
/// The shortest encoded vector is "v0_0_0".
constexpr unsigned MinEncodedLength = 6;

Zantiv::Hirsuvel::Vector3 DecodeVector(const std::string& encoded)
{
    std::string text = ReplaceAll_(encoded.substr(1), "m", "-");
    text = ReplaceAll_(text, "p", ".");
    std::istringstream in(text);
    float x = 0.0f, y = 0.0f, z = 0.0f;
    char first = 0, second = 0;
    in >> x;
    in.clear();
    in.get(first);
    in >> y;
    in.clear();
    in.get(second);
    in >> z;
    if (first != '_' || second != '_')
    {
        return Zantiv::Hirsuvel::Vector3(0.0f, 0.0f, 0.0f);
    }
    return Zantiv::Hirsuvel::Vector3(x, y, z);
}
} // namespace

MArgListValueReader::MArgListValueReader(const MArgList& arguments, const int* startIndex)
    : arguments_(arguments)
    , start_(startIndex != nullptr && *startIndex > 0 ? *startIndex : 0)
    , position_(start_)
{
}

void MArgListValueReader::MoveTo(int position) const
{
    position_ = position;
    if (position_ > maximumPosition_)
    {
        maximumPosition_ = position_;
    }
}

int MArgListValueReader::GetCount() const
{
    return static_cast<int>(arguments_.length());
}

int MArgListValueReader::SetPosition(int position)
{
    const int previous = position_;
    MoveTo(position);
    return previous;
}

int MArgListValueReader::ReadInt()
{
    const int value = arguments_.asInt(static_cast<unsigned>(position_));
    MoveTo(position_ + 1);
    return value;
}

double MArgListValueReader::ReadDouble()
{
    const double value = arguments_.asDouble(static_cast<unsigned>(position_));
    MoveTo(position_ + 1);
    return value;
}

Zantiv::Hirsuvel::Vector3 MArgListValueReader::ReadVector3()
{
    MStatus status;
    const MString text = arguments_.asString(static_cast<unsigned>(position_), &status);
    Zantiv::Hirsuvel::Vector3 result(0.0f, 0.0f, 0.0f);
    if (status && text.length() >= MinEncodedLength && text.asChar()[0] == 'v')
    {
        result = DecodeVector(text.asChar());
    }
    else
    {
        unsigned index = static_cast<unsigned>(position_);
        const MPoint point = arguments_.asPoint(index, 3, &status);
        if (status)
        {
            result = Zantiv::Hirsuvel::Vector3(float(point.x), float(point.y), float(point.z));
        }
        position_ = static_cast<int>(index);
    }
    MoveTo(position_ + 1);
    return result;
}

std::wstring MArgListValueReader::ReadString()
{
    const MString text = arguments_.asString(static_cast<unsigned>(position_));
    MoveTo(position_ + 1);
    return ToWideString(std::string_view(text.asChar(), text.length()));
}

int MArgListValueReader::FindFlag(const wchar_t* name) const
{
    const std::string key = name != nullptr ? ToNarrowString(std::wstring_view(name)) : std::string();
    if (key.empty())
    {
        return -1;
    }
    // Keys are plain words in the text form and command flags ("-key") in older argument lists; the arguments
    // before the start belong to the caller.
    const std::string flag = key[0] == '-' ? key : "-" + key;
    for (unsigned index = static_cast<unsigned>(start_); index < arguments_.length(); ++index)
    {
        MStatus status;
        const MString text = arguments_.asString(index, &status);
        if (status && (text == key.c_str() || text == flag.c_str()))
        {
            MoveTo(static_cast<int>(index) + 1);
            return position_;
        }
    }
    return -1;
}

int MArgListValueReader::UpdateMaximumPosition()
{
    MoveTo(position_);
    return maximumPosition_;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
