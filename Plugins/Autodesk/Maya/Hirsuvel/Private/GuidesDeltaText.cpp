// A guide edit as command arguments.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/GuidesDeltaText.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/MArgListValueReader.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/StringValueWriter.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

MString GuidesDeltaToString(const Zantiv::Hirsuvel::GuidesDelta& delta, unsigned partFlags)
{
    Plugins::Hirsuvel::StringValueWriter writer;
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
