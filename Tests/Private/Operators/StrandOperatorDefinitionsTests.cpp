#include "Tests/Private/Operators/OperatorTestSupport.h"

#include "Core/OperatorDefinitionLibraryBase.h"
#include "Core/RenderSettingsOperatorDefinition.h"
#include "Core/ShellsOperatorDefinition.h"
#include "NativeTools/ChunkStreams.h"
#include "NativeTools/MemoryStream.h"
#include "Private/CurveDiagramData.h"
#include "Private/Operators/Strands/Clumper.h"
#include "Private/Operators/Strands/Curler.h"
#include "Private/Operators/Strands/Frizzer.h"
#include "Private/Operators/Strands/Gravity.h"
#include "Private/Operators/Strands/Lengthener.h"
#include "Private/Operators/Strands/StrandRotator.h"
#include "Private/Operators/Strands/WidthChanger.h"

#include <gtest/gtest.h>

#include <vector>

namespace StrandOperatorDefinitionsTests
{

using namespace Zantiv::Hirsuvel;

TEST(StrandOperatorDefinitions, RegisterWithUniqueIds)
{
    Zantiv::Core::OperatorDefinitionLibraryBase library(L".test", "TestGroom", L"Test", L"Grooms", "HV_NO_SUCH_VAR");
    library.AddDefinition(Zantiv::Plugins::Hirsuvel::GetShellsOperatorDefinition());
    library.AddDefinition(Zantiv::Plugins::Hirsuvel::GetRenderSettingsOperatorDefinition());
    const Zantiv::Core::OperatorDefinition* definitions[] = {
        &Curler::GetDefinition(),        &Frizzer::GetDefinition(), &Lengthener::GetDefinition(),
        &StrandRotator::GetDefinition(), &Gravity::GetDefinition(), &Clumper::GetDefinition(),
        &WidthChanger::GetDefinition()};
    for (const Zantiv::Core::OperatorDefinition* definition : definitions)
    {
        EXPECT_NO_THROW(library.AddDefinition(*definition)) << definition->GetName();
    }
    const struct
    {
        const char* name;
        int id;
    } expected[] = {{"Curl", 0},     {"Frizz", 3},  {"Length", 10},     {"RotateStrands", 15},
                    {"Gravity", 16}, {"Clump", 26}, {"ChangeWidth", 36}};
    for (const auto& e : expected)
    {
        const Zantiv::Core::OperatorDefinition* found = library.FindDefinition(e.name);
        ASSERT_NE(found, nullptr) << e.name;
        EXPECT_EQ(found->type, e.id);
        EXPECT_EQ(library.GetDefinition(Zantiv::Core::OperatorType(e.id)), found);
    }
}

TEST(StrandOperatorDefinitions, RampCurvesTravelAsFloatArraysThroughChunkStreams)
{
    CurveDiagramData curve;
    curve.SelectOrAddKnot(0.3f, 0.9f, true, false, false, false);
    std::vector<float> floats;
    curve.Save(floats);

    HairTestSupport::TestHair hair;
    Frizzer source(hair, nullptr);
    source.SetFloatArray(Frizzer::Parameter_AmountCurve, Zantiv::MakeSpan(floats));
    const Zantiv::Core::ParameterIndexSet arrays{Frizzer::Parameter_AmountCurve};
    Zantiv::MemoryOutputStream bytes;
    {
        const auto chunks = Zantiv::CreateChunkOutputStream(bytes);
        const auto top = chunks->BeginChunk(1);
        ASSERT_TRUE(
            Zantiv::Core::ParameterContainer::Save(source, Frizzer::GetDefinition(), *chunks, &arrays, nullptr));
    }
    Frizzer target(hair, nullptr);
    Zantiv::MemoryInputStream input(bytes.GetData());
    const auto chunks = Zantiv::CreateChunkInputStream(input, 0);
    const auto top = chunks->BeginChunk();
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(Zantiv::Core::ParameterContainer::Load(target, Frizzer::GetDefinition(), *chunks, nullptr, nullptr));
    std::vector<float> loaded;
    target.GetFloatArray(Frizzer::Parameter_AmountCurve, loaded);
    EXPECT_EQ(loaded, floats);
    CurveDiagramData restored;
    restored.Load(loaded.data(), int(loaded.size()));
    for (float x = 0.0f; x <= 1.0f; x += 0.125f)
    {
        EXPECT_EQ(restored.Evaluate(x), curve.Evaluate(x)) << x;
    }
}

} // namespace StrandOperatorDefinitionsTests
