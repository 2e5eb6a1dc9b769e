// A guide edit as command arguments.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesDeltaText.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/MArgListValueReader.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/StringValueWriter.h"

#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

MString GuidesDeltaToString(const Zantiv::Hirsuvel::GuidesDelta& delta, unsigned partFlags)
{
    Plugins::Hirsuvel::StringValueWriter writer;
    delta.Save(writer, partFlags);
    return MString(writer.GetText().c_str());
}

namespace
{
/// Writes the delta's keys bare and every other text quoted.
class CommandArgumentWriter : public Zantiv::Hirsuvel::IValueWriter
{
public:
    void Write(double value) override { quoting_.Write(value); }
    void Write(const Zantiv::Hirsuvel::Vector3& value) override { quoting_.Write(value); }
    void Write(int value) override { quoting_.Write(value); }
    void Write(const wchar_t* text) override
    {
        if (Zantiv::Hirsuvel::GuidesDelta::IsValueKey(text))
            quoting_.WriteRaw(text);
        else
            quoting_.Write(text);
    }
    std::wstring GetText() const { return quoting_.GetText(); }

private:
    Plugins::Hirsuvel::StringValueWriter quoting_;
};
} // namespace

MString GuidesDeltaToCommandArguments(const Zantiv::Hirsuvel::GuidesDelta& delta, unsigned partFlags)
{
    CommandArgumentWriter writer;
    delta.Save(writer, partFlags);
    return MString(writer.GetText().c_str());
}

MStatus GuidesDeltaFromArgList(const MArgList& arguments, Zantiv::Hirsuvel::GuidesDelta& delta, unsigned* position)
{
    const int start = position != nullptr ? int(*position) : 0;
    MArgListValueReader reader(arguments, &start);
    const bool loaded = delta.Load(reader);
    if (position != nullptr)
    {
        *position = unsigned(reader.GetMaximumPosition());
    }
    return loaded ? MStatus(MS::kSuccess) : MStatus(MS::kFailure);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
