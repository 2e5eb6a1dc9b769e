#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/TemplateCommand.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{
namespace
{
using StrandDataType = ::Zantiv::Hirsuvel::IHair::StrandDataType;
} // namespace

void CommonArgs::ParseHair(const MArgDatabase& argDb, unsigned& index)
{
    HairArgument argument = GetHairFromArgument(argDb, index);
    worldMatrix = argument.worldMatrix;
    hairData = std::move(argument.hairData);
    hair = argument.hair;
}

void ParseChannelArguments(CommonArgs& args, const MArgDatabase& argDb, unsigned& index)
{
    if (argDb.isFlagSet("-t") && !argDb.getFlagArgument("-t", 0, args.channelType))
    {
        ThrowDisplayedError("Invalid -t argument");
    }
    int bound = 0;
    switch (args.channelType)
    {
    case 0:
        bound = args.Current().GetStrandChannelCount(StrandDataType::PerStrand);
        break;
    case 1:
        bound = args.Current().GetStrandChannelCount(StrandDataType::PerVertex);
        break;
    case 2:
        bound = static_cast<int>(args.Older().GetMappingChannelCount());
        break;
    default:
        ThrowDisplayedLogicError("Invalid channel type");
    }
    args.channelIndex = ReadIndexArgument(argDb, index, bound);
}

void GetVertexArgs::Parse(const MArgDatabase& argDb)
{
    unsigned index = 0;
    ParseHair(argDb, index);
    vertexIndex = ReadIndexArgument(argDb, index, Older().GetVertexCount());
    if (argDb.isFlagSet("-f"))
    {
        double value = 0.0;
        if (!argDb.getFlagArgument("-f", 0, value))
        {
            ThrowDisplayedError("Expected an float argument for frame");
        }
        useFrame = true;
        frame = static_cast<float>(value);
    }
}

void GetVertexCountArgs::Parse(const MArgDatabase& argDb)
{
    unsigned index = 0;
    ParseHair(argDb, index);
    absolute = argDb.isFlagSet("-abs");
}

void GetVerticesArgs::Parse(const MArgDatabase& argDb)
{
    unsigned index = 0;
    ParseHair(argDb, index);
    space = argDb.isFlagSet("-os") ? 1 : argDb.isFlagSet("-ws") ? 2 : 0;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
