// Base class of commands: doIt with the parsed MEL arguments, undo and redo, and the command result.
#pragma once

#include <maya/MArgList.h>
#include <maya/MDoubleArray.h>
#include <maya/MIntArray.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>
#include <maya/MSyntax.h>
#include <maya/MTypes.h>

class OPENMAYA_EXPORT MPxCommand
{
public:
    enum MResultType
    {
        kLong,
        kDouble,
        kString,
        kNoArg
    };

    MPxCommand();
    virtual ~MPxCommand();

    virtual MStatus doIt(const MArgList& args) = 0;
    virtual MStatus undoIt();
    virtual MStatus redoIt();
    virtual bool isUndoable() const;
    virtual bool hasSyntax() const;

    /// The syntax the command was registered with.
    MSyntax syntax() const;
    bool isHistoryOn() const;
    MString commandString() const;
    MStatus setHistoryOn(bool state);
    MStatus setCommandString(const MString& text);

    static void displayInfo(const MString& text);
    static void displayWarning(const MString& text, bool showLineNumber = false);
    static void displayError(const MString& text, bool showLineNumber = false);

    /// The result of the running command (or procedure).
    static void clearResult();
    static void setResult(unsigned int value);
    static void setResult(int value);
    static void setResult(float value);
    static void setResult(double value);
    static void setResult(bool value);
    static void setResult(const char* value);
    static void setResult(const MString& value);
    static void setResult(const MDoubleArray& value);
    /// Host extension: takes the values over instead of copying them (with Maya, a temporary or moved array
    /// binds to the const overload and is copied).
    static void setResult(MDoubleArray&& value);
    static void setResult(const MIntArray& value);
    static void setResult(const MStringArray& value);
    static void appendToResult(int value);
    static void appendToResult(double value);
    static void appendToResult(bool value);
    static void appendToResult(const char* value);
    static void appendToResult(const MString& value);
    static void appendToResult(const MStringArray& value);
    static bool isCurrentResultArray();
    static MResultType currentResultType();
    static int currentIntResult();
    static double currentDoubleResult();
    static MString currentStringResult();
    static MStatus getCurrentResult(MIntArray& result);
    static MStatus getCurrentResult(MDoubleArray& result);
    static MStatus getCurrentResult(MStringArray& result);

    // Host side: the name the command runs under.
    void setHostCommandName(const MString& name) { name_ = name; }
    const MString& hostCommandName() const { return name_; }

private:
    MString name_;
    MString commandString_;
    bool historyOn_ = false;
};
