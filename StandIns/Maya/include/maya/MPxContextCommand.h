// Base class of context commands: the command that creates a tool context (makeObj), and edits (-e) or queries (-q)
// the context it made with the flags appendSyntax adds.
//
// In the headless host, running the command without -e or -q creates a context, named by the command's object
// argument or, without one, by the command name followed by the first free number ("myTool1"), and returns its
// name; the command object stays with the context, so doEditFlags and doQueryFlags of later -e and -q runs on the
// context's name are called on the object that made it. -ex/-exists answers whether a context of the name exists.
#pragma once

#include <maya/MArgParser.h>
#include <maya/MDoubleArray.h>
#include <maya/MIntArray.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>
#include <maya/MSyntax.h>
#include <maya/MTypes.h>

class MPxContext;

class OPENMAYA_EXPORT MPxContextCommand
{
public:
    MPxContextCommand();
    virtual ~MPxContextCommand();

    virtual MStatus doEditFlags();
    virtual MStatus doQueryFlags();
    /// A new context, which the host owns.
    virtual MPxContext* makeObj() = 0;
    /// Adds the command's own flags to syntax().
    virtual MStatus appendSyntax();

    /// The syntax appendSyntax adds to (-q, -e and -ex are there from the start).
    MSyntax syntax() const;
    /// The arguments of the running -e or -q, parsed with syntax().
    MArgParser parser() const;
    MStatus setResult(bool result);
    MStatus setResult(int result);
    MStatus setResult(double result);
    MStatus setResult(const MString& result);
    MStatus setResult(const MIntArray& result);
    MStatus setResult(const MDoubleArray& result);
    MStatus setResult(const MStringArray& result);

    // Host side: the syntax and arguments the host hands over before calling the flag handlers.
    MSyntax& hostSyntax() { return syntax_; }
    void hostSetParser(const MArgParser& parser) { parser_ = parser; }

private:
    MSyntax syntax_;
    MArgParser parser_;
};
