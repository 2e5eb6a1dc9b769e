// A plug-in of one command made with MSimple.h: simpleGreeting returns "hello, " and its argument.
#include <maya/MSimple.h>

DeclareSimpleCommand(simpleGreeting, "tests", "1.0");

MStatus simpleGreeting::doIt(const MArgList& args)
{
    MString who = args.length() > 0 ? args.asString(0) : MString("world");
    setResult(MString("hello, ") + who);
    return MS::kSuccess;
}
