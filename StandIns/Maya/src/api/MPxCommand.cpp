// The command base class and the command result.
#include <maya/MPxCommand.h>

#include <sstream>
#include <utility>

#include "StandIns/Maya/src/graph/ScriptRunner.h"
#include "StandIns/Maya/src/graph/Session.h"

using namespace MayaHost;

namespace
{
MHostValue& Result()
{
    return Session::Get().scripts().currentResult();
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
    Result() = MHostValue();
}
void MPxCommand::setResult(unsigned int value)
{
    // MEL has no unsigned integers: the value keeps its 32 bits as an int.
    Result() = MHostValue::Int(static_cast<int>(value));
}
void MPxCommand::setResult(int value)
{
    Result() = MHostValue::Int(value);
}
void MPxCommand::setResult(float value)
{
    Result() = MHostValue::Float(value);
}
void MPxCommand::setResult(double value)
{
    Result() = MHostValue::Float(value);
}
void MPxCommand::setResult(bool value)
{
    Result() = MHostValue::Int(value ? 1 : 0);
    Result().isBoolean = true;
}
void MPxCommand::setResult(const char* value)
{
    Result() = MHostValue::String(value ? value : "");
}
void MPxCommand::setResult(const MString& value)
{
    Result() = MHostValue::String(value.asChar());
}
void MPxCommand::setResult(const MDoubleArray& value)
{
    Result() = MHostValue::FloatArray({value.begin(), value.end()});
}
void MPxCommand::setResult(MDoubleArray&& value)
{
    Result() = MHostValue::FloatArray(std::move(value.vector()));
}
void MPxCommand::setResult(const MIntArray& value)
{
    Result() = MHostValue::IntArray({value.begin(), value.end()});
}
void MPxCommand::setResult(const MStringArray& value)
{
    std::vector<std::string> strings;
    for (const auto& s : value)
        strings.push_back(s.asChar());
    Result() = MHostValue::StringArray(std::move(strings));
}

namespace
{
void Append(const MHostValue& element)
{
    MHostValue& r = Result();
    if (r.type == MHostValue::kNone || !r.isArray())
    {
        MHostValue previous = r;
        r = MHostValue();
        r.type = element.type == MHostValue::kString  ? MHostValue::kStringArray
                 : element.type == MHostValue::kFloat ? MHostValue::kFloatArray
                                                      : MHostValue::kIntArray;
        if (previous.type != MHostValue::kNone)
            r.setElement(0, previous);
    }
    if (r.type == MHostValue::kIntArray && element.type == MHostValue::kFloat)
        r = r.as(MHostValue::kFloatArray);
    if (r.type != MHostValue::kStringArray && element.type == MHostValue::kString)
        r = r.as(MHostValue::kStringArray);
    r.setElement(r.size(), element);
}
} // namespace

void MPxCommand::appendToResult(int value)
{
    Append(MHostValue::Int(value));
}
void MPxCommand::appendToResult(double value)
{
    Append(MHostValue::Float(value));
}
void MPxCommand::appendToResult(bool value)
{
    Append(MHostValue::Int(value ? 1 : 0));
}
void MPxCommand::appendToResult(const char* value)
{
    Append(MHostValue::String(value ? value : ""));
}
void MPxCommand::appendToResult(const MString& value)
{
    Append(MHostValue::String(value.asChar()));
}
void MPxCommand::appendToResult(const MStringArray& value)
{
    for (const auto& s : value)
        Append(MHostValue::String(s.asChar()));
}

bool MPxCommand::isCurrentResultArray()
{
    return Result().isArray();
}

MPxCommand::MResultType MPxCommand::currentResultType()
{
    switch (Result().type)
    {
    case MHostValue::kInt:
    case MHostValue::kIntArray:
        return kLong;
    case MHostValue::kFloat:
    case MHostValue::kFloatArray:
    case MHostValue::kVector:
        return kDouble;
    case MHostValue::kString:
    case MHostValue::kStringArray:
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
    MHostValue v = Result().as(MHostValue::kIntArray);
    for (long long x : v.intArray)
        result.append(static_cast<int>(x));
    return MS::kSuccess;
}

MStatus MPxCommand::getCurrentResult(MDoubleArray& result)
{
    result.clear();
    MHostValue v = Result().as(MHostValue::kFloatArray);
    for (double x : v.floatArray)
        result.append(x);
    return MS::kSuccess;
}

MStatus MPxCommand::getCurrentResult(MStringArray& result)
{
    result.clear();
    MHostValue v = Result().as(MHostValue::kStringArray);
    for (const auto& x : v.stringArray)
        result.append(MString(x.c_str()));
    return MS::kSuccess;
}
