// The RenderMan procedural of the plug-in: its parameter text is the Maya name (or DAG path) of a hair shape,
// resolved through a selection list (never run as a command); Subdivide emits the shape's current hair as one
// curves primitive. Messages go to the renderer's message service; nothing lets an exception through.
#include "Plugins/Autodesk/Maya/Hirsuvel/PRMan/PRManHairCurves.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/InterfaceProviderAccess.h"
#include "Plugins/Hirsuvel/Private/IHair__deprecated.h"
#include "Private/Hair/IHair.h"

#include <RixInterfaces.h>
#include <ri.h>

#include <maya/MSelectionList.h>

#include <cstring>
#include <exception>
#include <iostream>

namespace
{

namespace Bridge = Zantiv::Plugins::Autodesk::Maya::Hirsuvel;

RixMessages* Messages()
{
    RixContext* context = RixGetContext();
    return context != nullptr ? static_cast<RixMessages*>(context->GetRixInterface(k_RixMessages)) : nullptr;
}

void ReportError(RixMessages* messages, const char* text)
{
    if (messages != nullptr)
    {
        messages->Error("%s", text);
    }
}

/// The node the path names, or a null object after the failure is reported.
MObject FindNode(const char* path, RixMessages* messages)
{
    MSelectionList list;
    MObject node;
    if (!list.add(MString(path)))
    {
        ReportError(messages, "Invalid hair path!");
        return node;
    }
    const MStatus status = list.getDependNode(0, node);
    if (!status)
    {
        std::cerr << "\nAPI error detected in " << __FILE__ << " at line " << __LINE__ << "\n";
        status.perror("");
        ReportError(messages, "Invalid hair path!");
        return MObject();
    }
    return node;
}

void Emit(const char* path, RixMessages* messages)
{
    const MObject node = FindNode(path, messages);
    if (node.isNull())
    {
        return;
    }
    const std::shared_ptr<Zantiv::Hirsuvel::IHair> hair = Bridge::GetHairInterface(node);
    if (!hair)
    {
        ReportError(messages, "Unable to get hair interface!");
        return;
    }
    const auto* older = dynamic_cast<const Zantiv::Plugins::Hirsuvel::IHair__deprecated*>(hair.get());
    if (older == nullptr && messages != nullptr)
    {
        messages->Warning("%s", "The hair offers no older hair interface: root texture coordinates come from its "
                                "texture channel!");
    }
    Bridge::PRManHairCurves curves = Bridge::BuildPRManHairCurves(*hair, older, messages);
    Bridge::EmitPRManHairCurves(curves);
}

} // namespace

extern "C" __attribute__((visibility("default"))) RtPointer ConvertParameters(RtString parameters)
{
    try
    {
        const std::size_t length = parameters != nullptr ? std::strlen(parameters) : 0;
        char* copy = new char[length + 1];
        std::memcpy(copy, parameters != nullptr ? parameters : "", length + 1);
        return copy;
    }
    catch (...)
    {
        ReportError(Messages(), "The hair path cannot be kept!");
        return nullptr;
    }
}

extern "C" __attribute__((visibility("default"))) RtVoid Subdivide(RtPointer data, RtFloat)
{
    RixMessages* messages = Messages();
    try
    {
        Emit(data != nullptr ? static_cast<const char*>(data) : "", messages);
    }
    catch (const std::exception& e)
    {
        if (messages != nullptr)
        {
            messages->Error("The hair cannot be emitted: %s", e.what());
        }
    }
    catch (...)
    {
        ReportError(messages, "The hair cannot be emitted!");
    }
}

extern "C" __attribute__((visibility("default"))) RtVoid Free(RtPointer data)
{
    delete[] static_cast<char*>(data);
}
