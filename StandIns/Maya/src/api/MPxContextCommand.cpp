// Context commands: the base flags and the results of their -q runs.
#include <maya/MPxCommand.h>
#include <maya/MPxContextCommand.h>

MPxContextCommand::MPxContextCommand()
{
    syntax_.enableQuery();
    syntax_.enableEdit();
    syntax_.addFlag("ex", "exists");
    syntax_.setObjectType(MSyntax::kStringObjects, 0, 1);
}

MPxContextCommand::~MPxContextCommand() = default;

MStatus MPxContextCommand::doEditFlags()
{
    return MS::kSuccess;
}
MStatus MPxContextCommand::doQueryFlags()
{
    return MS::kSuccess;
}
MStatus MPxContextCommand::appendSyntax()
{
    return MS::kSuccess;
}

MSyntax MPxContextCommand::syntax() const
{
    // As in Maya, flags added to the returned syntax (in appendSyntax) are the command's flags.
    return MSyntax::hostLinkedTo(const_cast<MSyntax&>(syntax_));
}

MArgParser MPxContextCommand::parser() const
{
    return parser_;
}

MStatus MPxContextCommand::setResult(bool result)
{
    MPxCommand::setResult(result);
    return MS::kSuccess;
}
MStatus MPxContextCommand::setResult(int result)
{
    MPxCommand::setResult(result);
    return MS::kSuccess;
}
MStatus MPxContextCommand::setResult(double result)
{
    MPxCommand::setResult(result);
    return MS::kSuccess;
}
MStatus MPxContextCommand::setResult(const MString& result)
{
    MPxCommand::setResult(result);
    return MS::kSuccess;
}
MStatus MPxContextCommand::setResult(const MIntArray& result)
{
    MPxCommand::setResult(result);
    return MS::kSuccess;
}
MStatus MPxContextCommand::setResult(const MDoubleArray& result)
{
    MPxCommand::setResult(result);
    return MS::kSuccess;
}
MStatus MPxContextCommand::setResult(const MStringArray& result)
{
    MPxCommand::setResult(result);
    return MS::kSuccess;
}
