#include "Core/ParameterContainer.h"

#include "Core/NameMatch.h"
#include "NativeTools/Assert.h"
#include "NativeTools/ChunkStreams.h"
#include "NativeTools/Log.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace Zantiv
{
namespace Core
{

namespace
{

bool Selected(int index, const ParameterIndexSet* include, const ParameterIndexSet* exclude)
{
    if (include != nullptr && include->count(index) == 0)
    {
        return false;
    }
    return exclude == nullptr || exclude->count(index) == 0;
}

[[noreturn]] void FailAndThrow(const std::string& message)
{
    ZANTIV_FAIL(message);
    throw std::logic_error("Assert failed");
}

template <typename T>
void Assign(std::vector<T>& target, Span<const T> values)
{
    if (values.size() <= 0)
    {
        target.clear();
        return;
    }
    target.assign(values.data(), values.data() + values.size());
}

/// Size in bytes of one element of an array parameter in its chunk form, or 0 for other types.
int ElementSize(ParameterType type)
{
    switch (type)
    {
    case ParameterType_IntArray:
        return 4;
    case ParameterType_FloatArray:
        return 4;
    case ParameterType_Vector3Array:
        return 12;
    default:
        return 0;
    }
}

template <typename T>
bool WriteArray(IOutputChunk& chunk, const std::vector<T>& values)
{
    const std::uint32_t count = static_cast<std::uint32_t>(values.size());
    if (!chunk.Write(&count, sizeof(count)))
    {
        return false;
    }
    if (count == 0)
    {
        return true;
    }
    const std::size_t bytes = values.size() * sizeof(T);
    if (bytes > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    {
        ZANTIV_LOG_ERROR("Parameter array of {} elements is too large to save", values.size());
        return false;
    }
    return chunk.Write(values.data(), static_cast<int>(bytes));
}

/// Reads count elements into values. False on a short read; values then hold nothing usable.
template <typename T>
bool ReadArray(IInputChunk& chunk, std::uint32_t count, std::vector<T>& values)
{
    values.resize(count);
    if (count == 0)
    {
        return true;
    }
    const int bytes = static_cast<int>(count * sizeof(T));
    return chunk.Read(values.data(), bytes) == bytes;
}

} // namespace

ParameterContainer::ParameterContainer(const ParameterContainerDefinition& definition_)
    : definition(&definition_)
{
    const std::vector<ParameterDefinition>& parameters = definition_.GetParameterDefinitions();
    entries.resize(parameters.size());
    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        entries[i].scalar = parameters[i].defaultValue;
    }
}

int ParameterContainer::GetParameterIndex(const char* name) const
{
    const std::vector<ParameterDefinition>& parameters = definition->GetParameterDefinitions();
    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        if (NamesMatch(parameters[i].name, name))
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void ParameterContainer::SetDefaultValue(int index)
{
    const ParameterDefinition& parameter = definition->GetParameterDefinition(static_cast<std::uint32_t>(index));
    switch (parameter.GetType())
    {
    case ParameterType_Int:
        SetInt(index, parameter.defaultValue.GetInt());
        break;
    case ParameterType_Float:
        SetFloat(index, parameter.defaultValue.GetFloat());
        break;
    case ParameterType_String:
        SetString(index, parameter.defaultValue.GetString());
        break;
    case ParameterType_Bool:
        SetBool(index, parameter.defaultValue.GetBool());
        break;
    default:
        FailAndThrow(std::to_string(static_cast<int>(parameter.GetType())));
    }
}

void ParameterContainer::SetVector3Array(int index, Span<const Vector3> values)
{
    Assign(entries[index].vector3Array, values);
    OnParameterChanged(index);
}

void ParameterContainer::SetVector3(int index, const Vector3& value)
{
    entries[index].scalar = ParameterValue(value);
    OnParameterChanged(index);
}

void ParameterContainer::SetBool(int index, bool value)
{
    ParameterValue& scalar = entries[index].scalar;
    if (scalar.value.boolValue == value)
    {
        return;
    }
    scalar.value.boolValue = value;
    OnParameterChanged(index);
}

void ParameterContainer::SetString(int index, const wchar_t* value)
{
    entries[index].scalar = ParameterValue(value);
    OnParameterChanged(index);
}

void ParameterContainer::SetFloatArray(int index, Span<const float> values)
{
    Assign(entries[index].floatArray, values);
    OnParameterChanged(index);
}

void ParameterContainer::SetFloat(int index, float value)
{
    ParameterValue& scalar = entries[index].scalar;
    if (scalar.value.floatValue == value)
    {
        return;
    }
    scalar.value.floatValue = value;
    OnParameterChanged(index);
}

void ParameterContainer::SetIntArray(int index, Span<const std::int32_t> values)
{
    Assign(entries[index].intArray, values);
    OnParameterChanged(index);
}

void ParameterContainer::SetInt(int index, std::int32_t value)
{
    ParameterValue& scalar = entries[index].scalar;
    if (scalar.value.intValue == value)
    {
        return;
    }
    scalar.value.intValue = value;
    OnParameterChanged(index);
}

void ParameterContainer::GetVector3Array(int index, std::vector<Vector3>& values) const
{
    values = entries[index].vector3Array;
}

void ParameterContainer::GetVector3(int index, Vector3& value) const
{
    value = entries[index].scalar.GetVector3();
}

void ParameterContainer::GetBool(int index, bool& value) const
{
    value = entries[index].scalar.GetBool();
}

void ParameterContainer::GetString(int index, const wchar_t*& value) const
{
    value = entries[index].scalar.GetString();
}

void ParameterContainer::GetFloatArray(int index, std::vector<float>& values) const
{
    values = entries[index].floatArray;
}

void ParameterContainer::GetFloat(int index, float& value) const
{
    value = entries[index].scalar.GetFloat();
}

void ParameterContainer::GetIntArray(int index, std::vector<std::int32_t>& values) const
{
    values = entries[index].intArray;
}

void ParameterContainer::GetInt(int index, std::int32_t& value) const
{
    value = entries[index].scalar.GetInt();
}

void ParameterContainer::OnParameterChanged(int) {}

void ParameterContainer::ClearParameterArrays(int index)
{
    ValueEntry& entry = entries[index];
    entry.intArray.clear();
    entry.floatArray.clear();
    entry.boolArray.clear();
    entry.vector3Array.clear();
}

void ParameterContainer::ResizeParameterArray(int index, std::size_t size)
{
    ValueEntry& entry = entries[index];
    switch (definition->GetParameterDefinition(static_cast<std::uint32_t>(index)).GetType())
    {
    case ParameterType_IntArray:
        entry.intArray.resize(size, 0);
        break;
    case ParameterType_FloatArray:
        entry.floatArray.resize(size, 0.0f);
        break;
    case ParameterType_BoolArray:
        entry.boolArray.resize(size, false);
        break;
    case ParameterType_Vector3Array:
        entry.vector3Array.resize(size);
        break;
    default:
        FailAndThrow(std::string());
    }
}

void ParameterContainer::CopyParameter(const IParameterContainer& source, IParameterContainer& target, const char* name,
                                       ParameterType type)
{
    const int sourceIndex = source.GetParameterIndex(name);
    const int targetIndex = target.GetParameterIndex(name);
    if (sourceIndex == -1 || targetIndex == -1)
    {
        return;
    }
    switch (type)
    {
    case ParameterType_Int:
    {
        std::int32_t value = 0;
        source.GetInt(sourceIndex, value);
        target.SetInt(targetIndex, value);
        break;
    }
    case ParameterType_IntArray:
    {
        std::vector<std::int32_t> values;
        source.GetIntArray(sourceIndex, values);
        target.SetIntArray(targetIndex, MakeSpan(values));
        break;
    }
    case ParameterType_Float:
    {
        float value = 0.0f;
        source.GetFloat(sourceIndex, value);
        target.SetFloat(targetIndex, value);
        break;
    }
    case ParameterType_FloatArray:
    {
        std::vector<float> values;
        source.GetFloatArray(sourceIndex, values);
        target.SetFloatArray(targetIndex, MakeSpan(values));
        break;
    }
    case ParameterType_String:
    {
        const wchar_t* value = nullptr;
        source.GetString(sourceIndex, value);
        if (value == nullptr)
        {
            target.SetString(targetIndex, nullptr);
        }
        else
        {
            // The source's text may change while the target notifies; hand over a copy.
            const std::wstring copy(value);
            target.SetString(targetIndex, copy.c_str());
        }
        break;
    }
    case ParameterType_Bool:
    {
        bool value = false;
        source.GetBool(sourceIndex, value);
        target.SetBool(targetIndex, value);
        break;
    }
    case ParameterType_Vector3:
    {
        Vector3 value = MakeVector3(0.0f, 0.0f, 0.0f);
        source.GetVector3(sourceIndex, value);
        target.SetVector3(targetIndex, value);
        break;
    }
    case ParameterType_Vector3Array:
    {
        std::vector<Vector3> values;
        source.GetVector3Array(sourceIndex, values);
        target.SetVector3Array(targetIndex, MakeSpan(values));
        break;
    }
    default:
        FailAndThrow(std::string());
    }
}

void ParameterContainer::CopyParameters(const IParameterContainer& source, IParameterContainer& target,
                                        const ParameterContainerDefinition& definition,
                                        const ParameterIndexSet* include, const ParameterIndexSet* exclude)
{
    const std::vector<ParameterDefinition>& parameters = definition.GetParameterDefinitions();
    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        if (Selected(static_cast<int>(i), include, exclude))
        {
            CopyParameter(source, target, parameters[i].name, parameters[i].GetType());
        }
    }
}

bool ParameterContainer::Save(const ParameterContainer& container, const ParameterContainerDefinition& definition,
                              IChunkOutputStream& stream, const ParameterIndexSet* include,
                              const ParameterIndexSet* exclude)
{
    const std::vector<ParameterDefinition>& parameters = definition.GetParameterDefinitions();
    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        const int index = static_cast<int>(i);
        if (!Selected(index, include, exclude))
        {
            continue;
        }
        const ParameterType type = parameters[i].GetType();
        if (ElementSize(type) == 0)
        {
            FailAndThrow(std::string());
        }
        if (i > std::numeric_limits<std::uint16_t>::max() - 1u)
        {
            ZANTIV_LOG_ERROR("Parameter {} of {} has no chunk id", i, definition.GetName());
            return false;
        }
        const std::shared_ptr<IOutputChunk> chunk = stream.BeginChunk(static_cast<std::uint16_t>(i));
        if (!chunk)
        {
            return false;
        }
        const ValueEntry& entry = container.entries[i];
        bool written = false;
        switch (type)
        {
        case ParameterType_IntArray:
            written = WriteArray(*chunk, entry.intArray);
            break;
        case ParameterType_FloatArray:
            written = WriteArray(*chunk, entry.floatArray);
            break;
        default:
            written = WriteArray(*chunk, entry.vector3Array);
            break;
        }
        if (!written)
        {
            return false;
        }
    }
    return true;
}

bool ParameterContainer::Load(IParameterContainer& container, const ParameterContainerDefinition& definition,
                              IChunkInputStream& stream, const ParameterIndexSet* include,
                              const ParameterIndexSet* exclude)
{
    const std::vector<ParameterDefinition>& parameters = definition.GetParameterDefinitions();
    for (;;)
    {
        const std::shared_ptr<IInputChunk> chunk = stream.BeginChunk();
        if (!chunk)
        {
            // The end of the level, or a chunk refused as malformed.
            return !stream.HasError();
        }
        const int index = chunk->GetId();
        if (!Selected(index, include, exclude))
        {
            continue;
        }
        if (index >= static_cast<int>(parameters.size()))
        {
            ZANTIV_LOG_WARNING("Skipped parameter chunk {}: {} has {} parameters", index, definition.GetName(),
                               parameters.size());
            continue;
        }
        const ParameterType type = parameters[static_cast<std::size_t>(index)].GetType();
        const int elementSize = ElementSize(type);
        if (elementSize == 0)
        {
            ZANTIV_LOG_ERROR("Parameter chunk {} holds {} of {}, which is not an array parameter", index,
                             parameters[static_cast<std::size_t>(index)].name, definition.GetName());
            return false;
        }
        std::uint32_t count = 0;
        if (chunk->Read(&count, sizeof(count)) != static_cast<int>(sizeof(count)))
        {
            return false;
        }
        // The elements must lie inside the chunk: a damaged count never drives an allocation.
        const std::int64_t available = static_cast<std::int64_t>(chunk->GetSize()) - 4;
        if (static_cast<std::int64_t>(count) * elementSize > available)
        {
            ZANTIV_LOG_ERROR("Parameter chunk {} of {} declares {} elements but holds {} bytes", index,
                             definition.GetName(), count, available);
            return false;
        }
        switch (type)
        {
        case ParameterType_IntArray:
        {
            std::vector<std::int32_t> values;
            if (!ReadArray(*chunk, count, values))
            {
                return false;
            }
            container.SetIntArray(index, MakeSpan(values));
            break;
        }
        case ParameterType_FloatArray:
        {
            std::vector<float> values;
            if (!ReadArray(*chunk, count, values))
            {
                return false;
            }
            container.SetFloatArray(index, MakeSpan(values));
            break;
        }
        default:
        {
            std::vector<Vector3> values;
            if (!ReadArray(*chunk, count, values))
            {
                return false;
            }
            container.SetVector3Array(index, MakeSpan(values));
            break;
        }
        }
        if (stream.HasError())
        {
            return false;
        }
    }
}

} // namespace Core
} // namespace Zantiv
