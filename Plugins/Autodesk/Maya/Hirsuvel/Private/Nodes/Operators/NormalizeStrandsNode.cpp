#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/NormalizeStrandsNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/LockedPlug.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeSetUp.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include "Private/Operators/Strands/NormalizeStrands.h"

#include <maya/MFnGenericAttribute.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>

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

void* NormalizeStrandsNode::Create()
{
    return new NormalizeStrandsNode();
}

MStatus NormalizeStrandsNode::Initialize()
{
    using N = NormalizeStrandsNode;
    MFnGenericAttribute genericAttribute;
    MFnMessageAttribute messageAttribute;
    MFnNumericAttribute fn;
    StrandsPorts::Initialize(Ports, genericAttribute, messageAttribute, false);

    using Type = MFnNumericData::Type;
    const auto numeric = [&fn](NumericAttributeRow row) { return [&fn, row] { return AddNumericAttribute(fn, row); }; };
    const MStatus status = RunSetUpSteps({
        []
        {
            return AddStringAttribute(N::StrandGroupPatternAttribute, "strandGroupPattern", "sgp",
                                      "addAttribute( StrandGroupPatternAttribute )", false);
        },
        numeric({&ResolutionAttribute,
                 "resolution",
                 "res",
                 Type::kInt,
                 50.0,
                 "addAttribute( ResolutionAttribute )",
                 true,
                 1.0,
                 {},
                 {},
                 1024.0}),
        numeric({&SmoothingRadiusAttribute,
                 "smoothingRadius",
                 "smr",
                 Type::kInt,
                 3.0,
                 "addAttribute( SmoothingRadiusAttribute )",
                 true,
                 1.0,
                 {},
                 {},
                 10.0}),
        numeric({&SmoothingIterationsAttribute,
                 "smoothingIterations",
                 "smi",
                 Type::kInt,
                 0.0,
                 "addAttribute( SmoothingIterationsAttribute )",
                 true,
                 0.0,
                 {},
                 {},
                 10.0}),
        numeric(
            {&AmountAttribute, "amount", "a", Type::kFloat, 1.0, "addAttribute( AmountAttribute )", true, 0.0, 1.0}),
        [&fn] { return InitializeMapAttribute(fn, N::AmountMultiplierAttribute, "amountMultiplier", "amp", 1.0f); },
        numeric({&AmountChannelAttribute, "amountChannel", "achan", Type::kInt, 0.0,
                 "addAttribute( AmountChannelAttribute )", true}),
        numeric({&GridSizeAttribute,
                 "gridSize",
                 "gs",
                 Type::kFloat,
                 0.0,
                 "addAttribute( GridSizeAttribute )",
                 false,
                 {},
                 {},
                 {},
                 {},
                 true}),
        numeric({&VersionAttribute, "version", "ver", Type::kInt, 0.0, "addAttribute( VersionAttribute )", false, 0.0,
                 1.0}),
        numeric(
            {&RadiusAttribute, "radius", "rad", Type::kFloat, 0.1, "addAttribute( RadiusAttribute )", false, 0.0, 1.0}),
        numeric({&NearestCountAttribute, "nearestCount", "nc", Type::kInt, 20.0,
                 "addAttribute( NearestCountAttribute )", false, 1.0, 1000.0}),
    });
    if (!status)
    {
        return status;
    }
    for (const MObject* attribute :
         {&StrandGroupPatternAttribute, &ResolutionAttribute, &SmoothingRadiusAttribute, &SmoothingIterationsAttribute,
          &AmountAttribute, &AmountMultiplierAttribute, &AmountChannelAttribute, &GridSizeAttribute, &VersionAttribute,
          &RadiusAttribute, &NearestCountAttribute})
    {
        StrandsPorts::SetAffectsOutput(Ports, *attribute);
    }
    std::map<std::int32_t, MObject> parameters = {
        {NormalizeStrands::StrandGroupPattern, StrandGroupPatternAttribute},
        {NormalizeStrands::Resolution, ResolutionAttribute},
        {NormalizeStrands::SmoothingRadius, SmoothingRadiusAttribute},
        {NormalizeStrands::SmoothingIterations, SmoothingIterationsAttribute},
        {NormalizeStrands::Amount, AmountAttribute},
        {NormalizeStrands::GridSize, GridSizeAttribute},
        {NormalizeStrands::Version, VersionAttribute},
        {NormalizeStrands::Radius, RadiusAttribute},
        {NormalizeStrands::NearestCount, NearestCountAttribute},
    };
    ParameterMap.swap(parameters);
    return MS::kSuccess;
}

const std::map<std::string, int>& NormalizeStrandsNode::GetParameterIndexMap() const
{
    static const std::map<std::string, int> names = MakeParameterIndexMap(NormalizeStrands::GetDefinition());
    return names;
}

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
    normalizer.Apply(output, mesh.get(), gridSizeChosen);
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
