// Hair data on output handles and plugs.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairDataAccess.h"

#include "NativeTools/RaiseAssertFailure.h"
#include "Plugins/Autodesk/Maya/PlugDataHandle.h"

#include <stdexcept>

namespace Zantiv::Plugins::Autodesk::Maya
{

Hirsuvel::HairData* GetOutputHairData(MDataBlock& block, const MObject& attribute, MMatrix* matrix)
{
    MDataHandle handle = GetDataBlockOutputHandle(block, attribute);
    if (matrix != nullptr)
    {
        *matrix = handle.geometryTransformMatrix();
    }
    return dynamic_cast<Hirsuvel::HairData*>(handle.asPluginData());
}

template <>
void SetPlugValue<SharedData<Hirsuvel::HairData>>(const MPlug& plug, const SharedData<Hirsuvel::HairData>& data)
{
    if (plug.isNull())
    {
        RaiseAssertFailure<std::logic_error>("!plug.isNull()", "", ZANTIV_LOCATION);
    }
    PlugDataHandle* source = data.GetPlugHandle();
    if (source != nullptr && source->GetPlug() == plug)
    {
        source->WriteToPlug();
        return;
    }
    PlugDataHandle handle(plug);
    handle.SetDataToPlug(data.get());
}

template <>
void SetPlugValue<SharedData<Hirsuvel::HairData>>(const MObject& node, const MObject& attribute,
                                                  const SharedData<Hirsuvel::HairData>& data)
{
    const MPlug plug(node, attribute);
    if (plug.isNull())
    {
        RaiseAssertFailure<std::logic_error>("!plug.isNull()", "", ZANTIV_LOCATION);
    }
    SetPlugValue(plug, data);
}

} // namespace Zantiv::Plugins::Autodesk::Maya
