// The typed access by parameter index through which values move between operators, host nodes and groom
// templates, whether the values live inside the object or in the host.
#pragma once

#include "Core/Vector3.h"
#include "NativeTools/Span.h"

#include <cstdint>
#include <vector>

namespace Zantiv
{
namespace Core
{

/// Indices are positions of parameters in their definition; no operation checks them against the count.
class IParameterContainer
{
public:
    /// The index of the parameter with that name, or -1 when the container has none.
    virtual int GetParameterIndex(const char* name) const = 0;
    virtual void SetDefaultValue(int index) = 0;
    virtual void SetVector3Array(int index, Span<const Vector3> values) = 0;
    virtual void SetVector3(int index, const Vector3& value) = 0;
    virtual void SetBool(int index, bool value) = 0;
    /// A null text makes the text absent.
    virtual void SetString(int index, const wchar_t* value) = 0;
    virtual void SetFloatArray(int index, Span<const float> values) = 0;
    virtual void SetFloat(int index, float value) = 0;
    virtual void SetIntArray(int index, Span<const std::int32_t> values) = 0;
    virtual void SetInt(int index, std::int32_t value) = 0;
    /// The array getters replace the content of the given vector.
    virtual void GetVector3Array(int index, std::vector<Vector3>& values) const = 0;
    virtual void GetVector3(int index, Vector3& value) const = 0;
    virtual void GetBool(int index, bool& value) const = 0;
    /// Null when the text is absent.
    virtual void GetString(int index, const wchar_t*& value) const = 0;
    virtual void GetFloatArray(int index, std::vector<float>& values) const = 0;
    virtual void GetFloat(int index, float& value) const = 0;
    virtual void GetIntArray(int index, std::vector<std::int32_t>& values) const = 0;
    /// An enumeration gives the entry index.
    virtual void GetInt(int index, std::int32_t& value) const = 0;
    /// Reserved query that both container bases answer with false; nothing calls it.
    virtual bool IsReserved() const { return false; }
    virtual ~IParameterContainer() = default;
};

} // namespace Core
} // namespace Zantiv
