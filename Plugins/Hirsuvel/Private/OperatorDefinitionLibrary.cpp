// The registration table of the plug-in's operator definitions.
#include "Plugins/Hirsuvel/Private/OperatorDefinitionLibrary.h"

#include "Core/RenderSettingsOperatorDefinition.h"
#include "Core/TemplateObjectDefinitions.h"
#include "Plugins/Hirsuvel/Private/CacheOperatorDefinition.h"
#include "Private/GuidesEditor.h"
#include "Private/Operators/AdoptExternalGuides.h"
#include "Private/Operators/Clumper.h"
#include "Private/Operators/Curler.h"
#include "Private/Operators/Detailer.h"
#include "Private/Operators/Frizzer.h"
#include "Private/Operators/Gravity.h"
#include "Private/Operators/GuideClusterer.h"
#include "Private/Operators/GuideDataGenerator.h"
#include "Private/Operators/GuidesFromCurvesGenerator.h"
#include "Private/Operators/GuidesFromHairGenerator.h"
#include "Private/Operators/GuidesFromMeshGenerator.h"
#include "Private/Operators/HairClusterer.h"
#include "Private/Operators/HairFromGuidesGenerator.h"
#include "Private/Operators/HairGrounder.h"
#include "Private/Operators/Lengthener.h"
#include "Private/Operators/MeshFromHairGenerator.h"
#include "Private/Operators/Multiplier.h"
#include "Private/Operators/NormalizeStrands.h"
#include "Private/Operators/Oscillator.h"
#include "Private/Operators/Propagator.h"
#include "Private/Operators/PushAwayFromSurface.h"
#include "Private/Operators/ResolveCollisions.h"
#include "Private/Operators/Scatter.h"
#include "Private/Operators/StrandRotator.h"
#include "Private/Operators/SurfaceComber.h"
#include "Private/Operators/Symmetry.h"
#include "Private/Operators/Weaver.h"
#include "Private/Operators/WidthChanger.h"

namespace Zantiv::Plugins::Hirsuvel
{
namespace
{
using DefinitionFunction = const Core::OperatorDefinition& (*)();
namespace Z = Zantiv::Hirsuvel;

/// In registration order, the order lookups walk. A new row must take an id not yet in the table; the dynamics
/// definition ("HairDynamics", 22) joins after "Length" when its operator lands.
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
