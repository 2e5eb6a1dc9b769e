// The frame of the hair query commands: the command names a hair shape or a hair plug, then integer indices and
// a few flags; the frame parses them into an argument record, checks every index against the hair's own counts,
// runs the command's body (Execute) and turns any exception into a failure. No exception leaves doIt.
#pragma once

#include "Plugins/Autodesk/Maya/DisplayedErrors.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/CommandUtilities.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/HairArgument.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/HvBaseCommand.h"

#include <maya/MArgDatabase.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

/// The arguments parsed, by bit: 1 the node or plug, 2 a strand index, 4 a point index, 16 "-t" and a channel.
enum CommandArgFlags : unsigned
{
    CommandArg_Hair = 1,
    CommandArg_Strand = 2,
    CommandArg_Point = 4,
    CommandArg_Channel = 16,
};

/// The fields every record shares.
struct CommonArgs
{
    Hair* hair = nullptr;
    SharedData<HairData> hairData;
    MMatrix worldMatrix;
    int strandIndex = 0;
    int pointIndex = 0;
    int vertexIndex = 0;
    int channelIndex = 0;
    int channelType = -1; ///< "-t": 0 per-strand data, 1 per-vertex data, 2 texture channel

    /// The hair's older interface.
    Plugins::Hirsuvel::IHair__deprecated& Older() const { return *hair; }
    /// The hair's current interface.
    ::Zantiv::Hirsuvel::IHair& Current() const { return *hair; }

    /// Resolves the hair at argument 0 into the fields above; index then names the next argument.
    void ParseHair(const MArgDatabase& argDb, unsigned& index);
};

template <unsigned Flags>
struct CommandArgs : CommonArgs
{
    void Parse(const MArgDatabase& argDb)
    {
        unsigned index = 0;
        ParseHair(argDb, index);
        if (Flags & CommandArg_Strand)
        {
            strandIndex = ReadIndexArgument(argDb, index, Older().GetStrandCount());
        }
        if (Flags & CommandArg_Point)
        {
            pointIndex = ReadIndexArgument(argDb, index, static_cast<int>(Older().GetStrandPointCount(strandIndex)));
        }
        if (Flags & CommandArg_Channel)
        {
            ParseChannel(argDb, index);
        }
    }

private:
    void ParseChannel(const MArgDatabase& argDb, unsigned& index);
};

/// Reads "-t" and the channel index against the count of the channel kind it names; throws "Invalid -t argument"
/// and "Invalid channel type" (also when "-t" is absent).
void ParseChannelArguments(CommonArgs& args, const MArgDatabase& argDb, unsigned& index);

template <unsigned Flags>
void CommandArgs<Flags>::ParseChannel(const MArgDatabase& argDb, unsigned& index)
{
    ParseChannelArguments(*this, argDb, index);
}

/// HvGetVertex: a vertex index and an optional "-f" frame.
struct GetVertexArgs : CommonArgs
{
    bool useFrame = false;
    float frame = 0.0f;
    void Parse(const MArgDatabase& argDb);
};

/// HvGetVertexCount: "-abs".
struct GetVertexCountArgs : CommonArgs
{
    bool absolute = false;
    void Parse(const MArgDatabase& argDb);
};

/// HvGetVertices: 0 no space flag, 1 "-os", 2 "-ws" ("-os" wins when both are given).
struct GetVerticesArgs : CommonArgs
{
    int space = 0;
    void Parse(const MArgDatabase& argDb);
};

template <class T, const char* Name, class Args>
class TemplateCommand : public HvBaseCommand<T, Name>
{
public:
    using Arguments = Args;

    /// Parse faults (an argument the syntax refuses: "Invalid syntax"; the messages of the record's Parse) end
    /// the command with a failure, their message shown; an exception of Execute shows "An exception occured
    /// during execution of the command." and fails.
    MStatus doIt(const MArgList& arguments) override
    {
        Args args;
        try
        {
            MStatus status;
            const MArgDatabase argDb(this->syntax(), arguments, &status);
            if (!status)
            {
                ThrowDisplayedLogicError("Invalid syntax");
            }
            args.Parse(argDb);
        }
        catch (...)
        {
            return MS::kFailure;
        }
        return RunCommandBody(
            [&]
            {
                Execute(args);
                return MStatus(MS::kSuccess);
            });
    }

    /// The command's body: reads the record and sets the result; reports failure only by throwing.
    virtual void Execute(const Args& args) = 0;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
