#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/NormalizeStrandsNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/LockedPlug.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/InputValueCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include "Private/Operators/Strands/NormalizeStrands.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::NormalizeStrands;

MObject NormalizeStrandsNode::StrandGroupPatternAttribute;
MObject NormalizeStrandsNode::ResolutionAttribute;
MObject NormalizeStrandsNode::SmoothingRadiusAttribute;
MObject NormalizeStrandsNode::SmoothingIterationsAttribute;
MObject NormalizeStrandsNode::AmountAttribute;
MObject NormalizeStrandsNode::AmountMultiplierAttribute;
MObject NormalizeStrandsNode::AmountChannelAttribute;
MObject NormalizeStrandsNode::GridSizeAttribute;
MObject NormalizeStrandsNode::VersionAttribute;
MObject NormalizeStrandsNode::RadiusAttribute;
MObject NormalizeStrandsNode::NearestCountAttribute;
StrandsOperatorNode::StrandsPorts NormalizeStrandsNode::Ports;
std::map<std::int32_t, MObject> NormalizeStrandsNode::ParameterMap;

const AttributeTable NormalizeStrandsNode::Attributes = {
    {
        ParameterRow(HV_HANDLE(StrandGroupPatternAttribute), NormalizeStrands::StrandGroupPattern, "sgp"),
        ParameterRow(HV_HANDLE(ResolutionAttribute), NormalizeStrands::Resolution, "res")
            .Keyable()
            .Min(1.0)
            .SoftMax(1024.0),
        ParameterRow(HV_HANDLE(SmoothingRadiusAttribute), NormalizeStrands::SmoothingRadius, "smr")
            .Keyable()
            .Min(1.0)
            .SoftMax(10.0),
        ParameterRow(HV_HANDLE(SmoothingIterationsAttribute), NormalizeStrands::SmoothingIterations, "smi")
            .Keyable()
            .Min(0.0)
            .SoftMax(10.0),
        ParameterRow(HV_HANDLE(AmountAttribute), NormalizeStrands::Amount, "a").Keyable().Range(0.0, 1.0),
        MapRow(HV_HANDLE(AmountMultiplierAttribute), "amountMultiplier", "amp"),
        ChannelRow(HV_HANDLE(AmountChannelAttribute), "amountChannel", "achan"),
        ParameterRow(HV_HANDLE(GridSizeAttribute), NormalizeStrands::GridSize, "gs").Hidden(),
        ParameterRow(HV_HANDLE(VersionAttribute), NormalizeStrands::Version, "ver").Range(0.0, 1.0),
        ParameterRow(HV_HANDLE(RadiusAttribute), NormalizeStrands::Radius, "rad").Range(0.0, 1.0),
        ParameterRow(HV_HANDLE(NearestCountAttribute), NormalizeStrands::NearestCount, "nc").Range(1.0, 1000.0),
    },
    &NormalizeStrands::GetDefinition()};

MStatus NormalizeStrandsNode::Compute(MDataBlock& data, const Hair&, Hair& output)
{
    NormalizeStrands normalizer;
    Core::ParameterContainer::CopyParameters(*this, normalizer, NormalizeStrands::GetDefinition(), nullptr, nullptr);
    normalizer.SetAmountChannel(GetChannelSelector(data, AmountChannelAttribute));

    // The attribute's own colour acts while nothing is connected to it; a white one changes nothing and is left
    // out (the operator warns about a map on hair without texture coordinates).
    const PlugTextureMap map(thisMObject(), AmountMultiplierAttribute);
    if (map.IsInEffect())
    {
        normalizer.SetAmountMultiplier(::Zantiv::Hirsuvel::StrandMapSampler(map.Get(), false));
    }

    const std::unique_ptr<PolygonMeshMaya> mesh = MakeDistributionMeshView(output);
    bool gridSizeChosen = false;
    if (!normalizer.Apply(output, mesh.get(), gridSizeChosen) && !normalizer.GetRefusal().empty())
    {
        WarnUnusableInputValue(thisMObject(), normalizer.GetRefusal(), "the input passes through unchanged");
    }
    if (gridSizeChosen)
    {
        float gridSize = 0.0f;
        normalizer.GetFloat(NormalizeStrands::GridSize, gridSize);
        MDataHandle handle = GetDataBlockOutputHandle(data, GridSizeAttribute);
        handle.setFloat(gridSize);
        data.setClean(GridSizeAttribute);
    }
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
