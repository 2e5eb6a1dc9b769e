// The parameter container that core operators derive: one value per parameter of the operator's definition,
// kept inside the object, with change notification; copying between containers; and the chunk form of array
// parameters.
//
// Operators derive it, and code configures an operator in one way: each parameter of the definition through the
// setter of its type with the operator's Parameter_ index (curl.SetFloat(Curler::Parameter_Phase, 3.0f)), inputs
// that are not parameters (meshes, maps, channels, curves) through named setters. Operators read their settings
// with GetIntValue, GetFloatValue and GetBoolValue, so that every default is stated once, in the definition.
#pragma once

#include "Core/IParameterContainer.h"
#include "Core/OperatorDefinition.h"
#include "Core/ParameterValue.h"

#include <cstdint>
#include <set>
#include <vector>

namespace Zantiv
{
class IChunkOutputStream;
class IChunkInputStream;

namespace Core
{

/// The value record of one parameter. Only the member that belongs to the parameter's type is used.
struct ValueEntry
{
    ParameterValue scalar;
    std::vector<std::int32_t> intArray;
    std::vector<float> floatArray;
    std::vector<bool> boolArray;
    std::vector<Vector3> vector3Array;
};

using ParameterIndexSet = std::set<int>;

class ParameterContainer : public IParameterContainer
{
public:
    /// One entry per parameter, each scalar at the definition's default, arrays empty. The definition is kept by
    /// pointer and must outlive the container (definitions are process-wide).
    explicit ParameterContainer(const ParameterContainerDefinition& definition);
    ParameterContainer(const ParameterContainer&) = default;
    ParameterContainer& operator=(const ParameterContainer&) = default;
    ~ParameterContainer() override = default;

    int GetParameterIndex(const char* name) const override;

    /// Applies the definition's default through the container's own setters (so notification happens as for any
    /// set). Types other than Int, Float, String and Bool report the type code as a failed check and throw
    /// std::logic_error "Assert failed".
    void SetDefaultValue(int index) override;

    /// Arrays are replaced with the span's elements and always notify.
    void SetVector3Array(int index, Span<const Vector3> values) override;
    /// Always stores and notifies.
    void SetVector3(int index, const Vector3& value) override;
    /// Stores and notifies only when the value differs.
    void SetBool(int index, bool value) override;
    /// Always stores and notifies; null makes the text absent.
    void SetString(int index, const wchar_t* value) override;
    void SetFloatArray(int index, Span<const float> values) override;
    /// Stores and notifies only when the value differs (a NaN always differs).
    void SetFloat(int index, float value) override;
    void SetIntArray(int index, Span<const std::int32_t> values) override;
    /// Stores and notifies only when the value differs.
    void SetInt(int index, std::int32_t value) override;

    void GetVector3Array(int index, std::vector<Vector3>& values) const override;
    void GetVector3(int index, Vector3& value) const override;
    void GetBool(int index, bool& value) const override;
    /// A pointer into the container, valid until the parameter next changes; null when absent.
    void GetString(int index, const wchar_t*& value) const override;
    void GetFloatArray(int index, std::vector<float>& values) const override;
    void GetFloat(int index, float& value) const override;
    void GetIntArray(int index, std::vector<std::int32_t>& values) const override;
    void GetInt(int index, std::int32_t& value) const override;

    /// Called after a set operation stored a value. The base does nothing.
    virtual void OnParameterChanged(int index);

    const ParameterContainerDefinition& GetDefinition() const { return *definition; }

    // The current value of a scalar parameter, through the getter of its type: operators read their settings
    // this way, so that a default is stated once, in the definition.
    std::int32_t GetIntValue(int index) const
    {
        std::int32_t value = 0;
        GetInt(index, value);
        return value;
    }
    float GetFloatValue(int index) const
    {
        float value = 0.0f;
        GetFloat(index, value);
        return value;
    }
    bool GetBoolValue(int index) const
    {
        bool value = false;
        GetBool(index, value);
        return value;
    }

    // Direct access for the operator that owns the container; none of these notifies.

    Span<const std::int32_t> GetIntArraySpan(int index) const
    {
        const std::vector<std::int32_t>& a = entries[index].intArray;
        return MakeSpan(a);
    }
    Span<const float> GetFloatArraySpan(int index) const
    {
        const std::vector<float>& a = entries[index].floatArray;
        return MakeSpan(a);
    }
    Span<const Vector3> GetVector3ArraySpan(int index) const
    {
        const std::vector<Vector3>& a = entries[index].vector3Array;
        return MakeSpan(a);
    }
    /// Read access to the truth-value array of a parameter.
    const std::vector<bool>& GetBoolArray(int index) const { return entries[index].boolArray; }

    /// Empties all four arrays of the parameter's entry.
    void ClearParameterArrays(int index);

    /// Resizes an integer, float, truth-value or vector array parameter: integers and floats grow with zeros,
    /// truth values with false, vectors with unset vectors; shrinking drops the tail. Other types report a failed
    /// check and throw std::logic_error "Assert failed". Does not notify.
    void ResizeParameterArray(int index, std::size_t size);

    /// Copies one parameter, looked up by name in both containers, through the getter and setter of its type;
    /// nothing happens when either container lacks it. A truth-value array or an unknown type reports a failed
    /// check and throws std::logic_error "Assert failed".
    static void CopyParameter(const IParameterContainer& source, IParameterContainer& target, const char* name,
                              ParameterType type);

    /// CopyParameter for every parameter of the definition in order, skipping indices that a given include set
    /// lacks or a given exclude set holds (an empty include set copies nothing). Throws as CopyParameter.
    static void CopyParameters(const IParameterContainer& source, IParameterContainer& target,
                               const ParameterContainerDefinition& definition, const ParameterIndexSet* include,
                               const ParameterIndexSet* exclude);

    /// Writes the selected array parameters, one child chunk per parameter with the parameter index as id: the
    /// element count (unsigned 32-bit), then the elements. Returns false when a chunk cannot be opened or a write
    /// fails (parameters written before stay written). A selected parameter that is not an integer, float or
    /// vector array reports a failed check and throws std::logic_error "Assert failed".
    static bool Save(const ParameterContainer& container, const ParameterContainerDefinition& definition,
                     IChunkOutputStream& stream, const ParameterIndexSet* include, const ParameterIndexSet* exclude);

    /// Reads child chunks until the level ends and applies each selected array through the container's setters.
    /// Chunks whose id is not a parameter index of the definition are skipped with a warning. Returns false,
    /// without applying the partial value, on a short read, a count that does not fit its chunk, a chunk whose
    /// parameter is not an integer, float or vector array, or a stream error (a malformed chunk header or size
    /// included); values applied before stay applied.
    static bool Load(IParameterContainer& container, const ParameterContainerDefinition& definition,
                     IChunkInputStream& stream, const ParameterIndexSet* include, const ParameterIndexSet* exclude);

protected:
    /// One entry per parameter of the definition, in definition order.
    std::vector<ValueEntry> entries;
    const ParameterContainerDefinition* definition;
};

} // namespace Core
} // namespace Zantiv
