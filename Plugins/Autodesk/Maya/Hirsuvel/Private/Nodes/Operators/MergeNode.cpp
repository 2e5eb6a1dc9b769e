#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/MergeNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include "NativeTools/Log.h"

#include <maya/MArrayDataHandle.h>

#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

MObject MergeNode::MergedStrandsAttribute;
MergeNode::StrandsPorts MergeNode::Ports;
std::map<std::int32_t, MObject> MergeNode::ParameterMap;

const AttributeTable MergeNode::Attributes = {
    {
        HairArrayInputRow(HV_HANDLE(MergeNode::MergedStrandsAttribute), "mergedStrands", "ms"),
    },
    &GetNoParameters()};

bool MergeNode::IsComputeEnabled(MDataBlock& data)
{
    MArrayDataHandle elements = GetDataBlockInputArrayHandle(data, MergedStrandsAttribute);
    return elements.elementCount() > 0;
}

MStatus MergeNode::Compute(MDataBlock& data, const Hair&, Hair& output)
{
    MArrayDataHandle elements = GetDataBlockInputArrayHandle(data, MergedStrandsAttribute);
    std::vector<MPxData*> values;
    GetDataHandleArrayValue(elements, values);
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        const auto* hair = dynamic_cast<const HairData*>(values[i]);
        if (hair == nullptr || !hair->GetHairPointer())
        {
            ZANTIV_LOG_WARNING("{}: merged element {} holds no hair and is skipped", name().asChar(), i);
            continue;
        }
        output.AppendHair(*hair->GetHairPointer(), static_cast<int>(i));
    }
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
