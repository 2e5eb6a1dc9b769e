// The command base class and the command result.
#include <maya/MPxCommand.h>

#include <sstream>

#include "Platform/Maya/src/commands/MelInterpreter.h"
#include "Platform/Maya/src/graph/Session.h"

using namespace MayaHost;

namespace
{
MelValue& Result()
{
    return Session::Get().mel().currentResult();
}
} // namespace

MPxCommand::MPxCommand() = default;
MPxCommand::~MPxCommand() = default;
MStatus MPxCommand::undoIt()
{
    return MS::kFailure;
}
MStatus MPxCommand::redoIt()
{
    return MS::kFailure;
}
bool MPxCommand::isUndoable() const
{
    return false;
}
bool MPxCommand::hasSyntax() const
{
    return true;
}

MSyntax MPxCommand::syntax() const
{
    const CommandType* type = Session::Get().findCommand(name_.asChar());
    if (type && type->syntax)
        return type->syntax();
    return MSyntax();
}

bool MPxCommand::isHistoryOn() const
{
    return historyOn_;
}
MString MPxCommand::commandString() const
{
    return commandString_;
}
MStatus MPxCommand::setHistoryOn(bool state)
{
    historyOn_ = state;
    return MS::kSuccess;
}
MStatus MPxCommand::setCommandString(const MString& text)
{
    commandString_ = text;
    return MS::kSuccess;
}

void MPxCommand::displayInfo(const MString& text)
{
    Session::Get().displayInfo(text.asChar());
}
void MPxCommand::displayWarning(const MString& text, bool)
{
    Session::Get().displayWarning(text.asChar());
}
void MPxCommand::displayError(const MString& text, bool)
{
    Session::Get().displayError(text.asChar());
}

void MPxCommand::clearResult()
{
    Result() = MelValue();
}
void MPxCommand::setResult(unsigned int value)
{
    Result() = MelValue::Int(value);
}
void MPxCommand::setResult(int value)
{
    Result() = MelValue::Int(value);
}
void MPxCommand::setResult(float value)
{
    Result() = MelValue::Float(value);
}
void MPxCommand::setResult(double value)
{
    Result() = MelValue::Float(value);
}
void MPxCommand::setResult(bool value)
{
    Result() = MelValue::Int(value ? 1 : 0);
    Result().boolean = true;
}
void MPxCommand::setResult(const char* value)
{
    Result() = MelValue::String(value ? value : "");
}
void MPxCommand::setResult(const MString& value)
{
    Result() = MelValue::String(value.asChar());
}
void MPxCommand::setResult(const MDoubleArray& value)
{
    Result() = MelValue::FloatArray({value.begin(), value.end()});
}
void MPxCommand::setResult(const MIntArray& value)
{
    Result() = MelValue::IntArray({value.begin(), value.end()});
}
void MPxCommand::setResult(const MStringArray& value)
{
    std::vector<std::string> strings;
    for (const auto& s : value)
        strings.push_back(s.asChar());
    Result() = MelValue::StringArray(std::move(strings));
}

namespace
{
void Append(const MelValue& element)
{
    MelValue& r = Result();
    if (r.type == MelValue::kNone || !r.isArray())
    {
        MelValue previous = r;
        r = MelValue();
        r.type = element.type == MelValue::kString  ? MelValue::kStringArray
                 : element.type == MelValue::kFloat ? MelValue::kFloatArray
                                                    : MelValue::kIntArray;
        if (previous.type != MelValue::kNone)
            r.setElement(0, previous);
    }
    if (r.type == MelValue::kIntArray && element.type == MelValue::kFloat)
        r = r.as(MelValue::kFloatArray);
    if (r.type != MelValue::kStringArray && element.type == MelValue::kString)
        r = r.as(MelValue::kStringArray);
    r.setElement(r.size(), element);
}
} // namespace

void MPxCommand::appendToResult(int value)
{
    Append(MelValue::Int(value));
}
void MPxCommand::appendToResult(double value)
{
    Append(MelValue::Float(value));
}
void MPxCommand::appendToResult(bool value)
{
    Append(MelValue::Int(value ? 1 : 0));
}
void MPxCommand::appendToResult(const char* value)
{
    Append(MelValue::String(value ? value : ""));
}
void MPxCommand::appendToResult(const MString& value)
{
    Append(MelValue::String(value.asChar()));
}
void MPxCommand::appendToResult(const MStringArray& value)
{
    for (const auto& s : value)
        Append(MelValue::String(s.asChar()));
}

bool MPxCommand::isCurrentResultArray()
{
    return Result().isArray();
}

MPxCommand::MResultType MPxCommand::currentResultType()
{
    switch (Result().type)
    {
    case MelValue::kInt:
    case MelValue::kIntArray:
        return kLong;
    case MelValue::kFloat:
    case MelValue::kFloatArray:
    case MelValue::kVector:
        return kDouble;
    case MelValue::kString:
    case MelValue::kStringArray:
        return kString;
    default:
        return kNoArg;
    }
}

int MPxCommand::currentIntResult()
{
    return static_cast<int>(Result().asInt());
}
double MPxCommand::currentDoubleResult()
{
    return Result().asFloat();
}
MString MPxCommand::currentStringResult()
{
    return MString(Result().asString().c_str());
}

MStatus MPxCommand::getCurrentResult(MIntArray& result)
{
    result.clear();
    MelValue v = Result().as(MelValue::kIntArray);
    for (long long x : v.ia)
        result.append(static_cast<int>(x));
    return MS::kSuccess;
}

MStatus MPxCommand::getCurrentResult(MDoubleArray& result)
{
    result.clear();
    MelValue v = Result().as(MelValue::kFloatArray);
    for (double x : v.fa)
        result.append(x);
    return MS::kSuccess;
}

MStatus MPxCommand::getCurrentResult(MStringArray& result)
{
    result.clear();
    MelValue v = Result().as(MelValue::kStringArray);
    for (const auto& x : v.sa)
        result.append(MString(x.c_str()));
    return MS::kSuccess;
}
