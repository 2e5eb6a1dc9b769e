#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/StackMel.h"

#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/MelText.h"

#include <maya/MGlobal.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{

MString QueryText(const char* procedure, const std::string& quotedName)
{
    return MString((std::string(procedure) + " " + quotedName).c_str());
}

} // namespace

std::string QuotedFullName(const MObject& node)
{
    return ToMelStringLiteral(GetObjectName(node, true).asChar());
}

std::string Quoted(const MString& text)
{
    return ToMelStringLiteral(text.asChar());
}

MStatus RunStackQuery(const char* procedure, const MObject& node, MString& result)
{
    return MGlobal::executeCommand(QueryText(procedure, QuotedFullName(node)), result, false, false);
}

MStatus RunStackQuery(const char* procedure, const MObject& node, MStringArray& result)
{
    return MGlobal::executeCommand(QueryText(procedure, QuotedFullName(node)), result, false, false);
}

MStringArray RunStackQuery(const char* procedure, const MObject& node)
{
    MStringArray result;
    return RunStackQuery(procedure, node, result) ? result : MStringArray();
}

MStringArray RunStackQueryByName(const char* procedure, const MString& name)
{
    MStringArray result;
    return MGlobal::executeCommand(QueryText(procedure, Quoted(name)), result, false, false) ? result : MStringArray();
}

std::vector<MObject> ResolveNames(const MStringArray& names)
{
    return GetObjectsByNames(names);
}

MStatus RunStackEdit(const std::string& text)
{
    return MGlobal::executeCommand(MString(text.c_str()), true, true);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
