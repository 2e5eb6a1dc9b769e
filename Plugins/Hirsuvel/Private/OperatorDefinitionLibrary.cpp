// The registration table of the plug-in's operator definitions.
#include "Plugins/Hirsuvel/Private/OperatorDefinitionLibrary.h"

#include "Core/RenderSettingsOperatorDefinition.h"
#include "Core/TemplateObjectDefinitions.h"
#include "Plugins/Hirsuvel/Private/CacheOperatorDefinition.h"
#include "Plugins/Hirsuvel/Private/PriskHairSimulator.h"
#include "Private/GuideEditing/GuidesEditor.h"
#include "Private/Operators/Generators/GuidesFromCurvesGenerator.h"
#include "Private/Operators/Generators/GuidesFromHairGenerator.h"
#include "Private/Operators/Generators/GuidesFromMeshGenerator.h"
#include "Private/Operators/Generators/HairFromGuidesGenerator.h"
#include "Private/Operators/Generators/MeshFromHairGenerator.h"
#include "Private/Operators/Strands/AdoptExternalGuides.h"
#include "Private/Operators/Strands/Clumper.h"
#include "Private/Operators/Strands/Curler.h"
#include "Private/Operators/Strands/Detailer.h"
#include "Private/Operators/Strands/Frizzer.h"
#include "Private/Operators/Strands/Gravity.h"
#include "Private/Operators/Strands/GuideClusterer.h"
#include "Private/Operators/Strands/GuideDataGenerator.h"
#include "Private/Operators/Strands/HairClusterer.h"
#include "Private/Operators/Strands/Lengthener.h"
#include "Private/Operators/Strands/Multiplier.h"
#include "Private/Operators/Strands/NormalizeStrands.h"
#include "Private/Operators/Strands/Oscillator.h"
#include "Private/Operators/Strands/Propagator.h"
#include "Private/Operators/Strands/Scatter.h"
#include "Private/Operators/Strands/StrandRotator.h"
#include "Private/Operators/Strands/Symmetry.h"
#include "Private/Operators/Strands/WidthChanger.h"
#include "Private/Operators/SurfaceAndWeaving/HairGrounder.h"
#include "Private/Operators/SurfaceAndWeaving/PushAwayFromSurface.h"
#include "Private/Operators/SurfaceAndWeaving/ResolveCollisions.h"
#include "Private/Operators/SurfaceAndWeaving/SurfaceComber.h"
#include "Private/Operators/SurfaceAndWeaving/Weaver.h"

namespace Zantiv::Plugins::Hirsuvel
{
namespace
{
using DefinitionFunction = const Core::OperatorDefinition& (*)();
namespace Z = Zantiv::Hirsuvel;

/// In registration order, the order lookups walk. A new row must take an id not yet in the table.
const DefinitionFunction Definitions[] = {
    &Core::GetPolygonMeshTemplateDefinition,
    &Core::GetPolylineMeshTemplateDefinition,
    &Core::GetCurvesTemplateDefinition,
    &Core::GetSphereTemplateDefinition,
    &GetCacheOperatorDefinition,
    &Z::Curler::GetDefinition,
    &Z::Detailer::GetDefinition,
    &Z::Frizzer::GetDefinition,
    &Z::GuideDataGenerator::GetDefinition,
    &Z::Gravity::GetDefinition,
    &GuideClusterer::GetDefinition,
    &Z::GuidesEditor::GetDefinition,
    &GuidesFromCurvesGenerator::GetDefinition,
    &GuidesFromHairGenerator::GetDefinition,
    &Z::GuidesFromMeshGenerator::GetDefinition,
    &HairClusterer::GetDefinition,
    &Z::HairFromGuidesGenerator::GetDefinition,
    &Z::HairGrounder::GetDefinition,
    &Z::Lengthener::GetDefinition,
    &PriskHairSimulator::GetDefinition,
    &Z::MeshFromHairGenerator::GetDefinition,
    &Z::Multiplier::GetDefinition,
    &Z::Propagator::GetDefinition,
    &Z::PushAwayFromSurface::GetDefinition,
    &GetRenderSettingsOperatorDefinition,
    &Z::SurfaceComber::GetDefinition,
    &Z::StrandRotator::GetDefinition,
    &Z::Symmetry::GetDefinition,
    &Z::ResolveCollisions::GetDefinition,
    &Z::NormalizeStrands::GetDefinition,
    &Z::Weaver::GetDefinition,
    &Z::AdoptExternalGuides::GetDefinition,
    &Z::Clumper::GetDefinition,
    &Z::Oscillator::GetDefinition,
    &Z::WidthChanger::GetDefinition,
    &Z::Scatter::GetDefinition,
};
} // namespace

OperatorDefinitionLibrary::OperatorDefinitionLibrary()
    : OperatorDefinitionLibraryBase(L".hvmaya", "MayaGroom", L"HirsuvelMaya", L"Grooms", "HIRSUVEL_MAYA_GROOMS_DIR")
{
    for (const DefinitionFunction definition : Definitions)
    {
        AddDefinition(definition());
    }
}

OperatorDefinitionLibrary::~OperatorDefinitionLibrary() = default;

OperatorDefinitionLibrary& GetOperatorDefinitionLibrary()
{
    static OperatorDefinitionLibrary library;
    return library;
}

} // namespace Zantiv::Plugins::Hirsuvel
