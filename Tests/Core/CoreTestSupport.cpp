#include "CoreTestSupport.h"

#include "Core/TemplateObjectDefinitions.h"

#include <cstring>

namespace Zantiv::Core::Tests
{

const OperatorDefinition& GetTestOperatorDefinition()
{
    static const OperatorDefinition definition(
        "TestOperator", OperatorType_Test,
        {
            ParameterDefinition("count", ParameterType_Int, ParameterValue(10), ParameterKind_Count),
            ParameterDefinition("length", ParameterType_Float, ParameterValue(1.0f), ParameterKind_Distance),
            ParameterDefinition("mode", 0, {L"Linear", L"Smooth", L"Random"}),
            ParameterDefinition("amount", ParameterType_Float, ParameterValue(0.5f), ParameterKind_Amount),
            ParameterDefinition("enabled", ParameterType_Bool, ParameterValue(false), ParameterKind_None),
            ParameterDefinition("label", ParameterType_String, ParameterValue(L"default"), ParameterKind_None),
            ParameterDefinition("offset", ParameterType_Vector3, ParameterValue(Vector3(0.0f, 0.0f, 0.0f)),
                                ParameterKind_Distance),
            ParameterDefinition("indices", ParameterType_IntArray, ParameterValue(), ParameterKind_None),
            ParameterDefinition("curve", ParameterType_FloatArray, ParameterValue(), ParameterKind_None),
            ParameterDefinition("points", ParameterType_Vector3Array, ParameterValue(), ParameterKind_None),
            ParameterDefinition("flags", ParameterType_BoolArray, ParameterValue(), ParameterKind_None),
            ParameterDefinition("steps", ParameterType_Int, ParameterValue(3), ParameterKind_Distance),
            ParameterDefinition("randomSeed", ParameterType_Int, ParameterValue(7), ParameterKind_RandomSeed),
        });
    return definition;
}

TestLibrary::TestLibrary()
    : OperatorDefinitionLibraryBase(L".hvmaya", "MayaGroom", L"HirsuvelMaya", L"Grooms", "HIRSUVEL_TEST_GROOMS_DIR")
{
    AddDefinition(GetPolygonMeshTemplateDefinition());
    AddDefinition(GetPolylineMeshTemplateDefinition());
    AddDefinition(GetCurvesTemplateDefinition());
    AddDefinition(GetSphereTemplateDefinition());
    AddDefinition(GetTestOperatorDefinition());
    static const OperatorDefinition empty("Empty", 101, {});
    AddDefinition(empty);
}

const TestLibrary& GetTestLibrary()
{
    static const TestLibrary library;
    return library;
}

CountingContainer::CountingContainer()
    : ParameterContainer(GetTestOperatorDefinition())
{
}

void CountingContainer::OnParameterChanged(int index)
{
    ++changes[index];
}

HostContainer::HostContainer(std::initializer_list<const char*> hidden)
    : inner(GetTestOperatorDefinition())
{
    const auto& parameters = GetTestOperatorDefinition().GetParameterDefinitions();
    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        bool isHidden = false;
        for (const char* name : hidden)
        {
            isHidden = isHidden || std::strcmp(name, parameters[i].name) == 0;
        }
        if (!isHidden)
        {
            indexMap[parameters[i].name] = static_cast<int>(i);
        }
    }
}

std::string DataPath(const char* name)
{
    return std::string(HV_TEST_DATA_DIR) + "/Core/" + name;
}

} // namespace Zantiv::Core::Tests
