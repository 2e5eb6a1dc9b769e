// Shared fixtures of the operator framework tests: a definition library in the plug-in's groom format with the
// template object definitions and one test operator that has a parameter of every type and kind.
#pragma once

#include "Core/ExternalParameterContainer.h"
#include "Core/OperatorDefinitionLibraryBase.h"
#include "Core/ParameterContainer.h"

#include <map>
#include <string>

namespace Zantiv::Core::Tests
{

inline constexpr OperatorType OperatorType_Test = 100;

/// Parameter indices of the test operator.
enum TestParameter
{
    TestParameter_Count,   // int, 10, Count
    TestParameter_Length,  // float, 1, Distance
    TestParameter_Mode,    // enumeration Linear / Smooth / Random, 0
    TestParameter_Amount,  // float, 0.5, Amount
    TestParameter_Enabled, // bool, false
    TestParameter_Label,   // string, "default"
    TestParameter_Offset,  // vector (0, 0, 0), Distance
    TestParameter_Indices, // int array
    TestParameter_Curve,   // float array
    TestParameter_Points,  // vector array
    TestParameter_Flags,   // bool array
    TestParameter_Steps,   // int, 3, Distance
    TestParameter_Seed,    // int, 7, RandomSeed
    TestParameterCount
};

const OperatorDefinition& GetTestOperatorDefinition();

/// "MayaGroom" documents with the ".hvmaya" extension; registers the four template objects, the test operator
/// and a second operator without parameters ("Empty", id 101).
class TestLibrary : public OperatorDefinitionLibraryBase
{
public:
    TestLibrary();
};

const TestLibrary& GetTestLibrary();

/// A container over the test definition that counts change notifications per parameter.
class CountingContainer : public ParameterContainer
{
public:
    CountingContainer();
    void OnParameterChanged(int index) override;
    int changes[TestParameterCount] = {};
};

/// A host-style container that keeps its values in an inner container but exposes only the names of its map.
class HostContainer : public ExternalParameterContainer
{
public:
    /// Exposes every parameter of the test definition except those named in hidden.
    explicit HostContainer(std::initializer_list<const char*> hidden = {});

    const std::map<std::string, int>& GetParameterIndexMap() const override { return indexMap; }
    void SetVector3Array(int index, Span<const Vector3> values) override { inner.SetVector3Array(index, values); }
    void SetVector3(int index, const Vector3& value) override { inner.SetVector3(index, value); }
    void SetBool(int index, bool value) override { inner.SetBool(index, value); }
    void SetString(int index, const wchar_t* value) override { inner.SetString(index, value); }
    void SetFloatArray(int index, Span<const float> values) override { inner.SetFloatArray(index, values); }
    void SetFloat(int index, float value) override { inner.SetFloat(index, value); }
    void SetIntArray(int index, Span<const std::int32_t> values) override { inner.SetIntArray(index, values); }
    void SetInt(int index, std::int32_t value) override { inner.SetInt(index, value); }
    void GetVector3Array(int index, std::vector<Vector3>& values) const override
    {
        inner.GetVector3Array(index, values);
    }
    void GetVector3(int index, Vector3& value) const override { inner.GetVector3(index, value); }
    void GetBool(int index, bool& value) const override { inner.GetBool(index, value); }
    void GetString(int index, const wchar_t*& value) const override { inner.GetString(index, value); }
    void GetFloatArray(int index, std::vector<float>& values) const override { inner.GetFloatArray(index, values); }
    void GetFloat(int index, float& value) const override { inner.GetFloat(index, value); }
    void GetIntArray(int index, std::vector<std::int32_t>& values) const override { inner.GetIntArray(index, values); }
    void GetInt(int index, std::int32_t& value) const override { inner.GetInt(index, value); }

    ParameterContainer inner;
    std::map<std::string, int> indexMap;
};

/// Path of a fixture in Tests/Data/Core.
std::string DataPath(const char* name);

} // namespace Zantiv::Core::Tests
