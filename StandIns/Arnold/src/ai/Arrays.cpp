// Typed arrays: allocation, element access with type and range checks, and the type names they share.
#include "StandIns/Arnold/src/ai/Universe.h"

#include <cstring>
#include <new>
#include <string>

namespace ArnoldHost::Detail
{

std::size_t ElementSize(std::uint8_t type)
{
    switch (type)
    {
    case AI_TYPE_BYTE:
    case AI_TYPE_BOOLEAN:
        return 1;
    case AI_TYPE_INT:
    case AI_TYPE_UINT:
    case AI_TYPE_FLOAT:
        return 4;
    case AI_TYPE_VECTOR:
        return sizeof(AtVector);
    case AI_TYPE_VECTOR2:
        return sizeof(AtVector2);
    case AI_TYPE_POINTER:
    case AI_TYPE_NODE:
        return sizeof(void*);
    case AI_TYPE_MATRIX:
        return sizeof(AtMatrix);
    default:
        return 0;
    }
}

const char* TypeName(std::uint8_t type)
{
    switch (type)
    {
    case AI_TYPE_BYTE:
        return "BYTE";
    case AI_TYPE_INT:
        return "INT";
    case AI_TYPE_UINT:
        return "UINT";
    case AI_TYPE_BOOLEAN:
        return "BOOL";
    case AI_TYPE_FLOAT:
        return "FLOAT";
    case AI_TYPE_VECTOR:
        return "VECTOR";
    case AI_TYPE_VECTOR2:
        return "VECTOR2";
    case AI_TYPE_STRING:
        return "STRING";
    case AI_TYPE_POINTER:
        return "POINTER";
    case AI_TYPE_NODE:
        return "NODE";
    case AI_TYPE_ARRAY:
        return "ARRAY";
    case AI_TYPE_MATRIX:
        return "MATRIX";
    case AI_TYPE_ENUM:
        return "ENUM";
    default:
        return "NONE";
    }
}

} // namespace ArnoldHost::Detail

namespace
{

using ArnoldHost::Severity;
using ArnoldHost::Detail::ElementSize;
using ArnoldHost::Detail::Report;
using ArnoldHost::Detail::TypeName;

/// The largest array the stand-in makes (64 GiB).
constexpr std::uint64_t MaxArrayBytes = std::uint64_t(1) << 36;

std::string Where(const char* file, int line)
{
    return std::string(file != nullptr ? file : "?") + ":" + std::to_string(line);
}

/// The address of element i when the array exists, holds the type and has the element; else null and an error.
template <class Array>
auto ElementAt(Array* array, std::uint32_t i, std::uint8_t type, const char* call, const char* file, int line)
    -> decltype(array->bytes.data())
{
    if (array == nullptr)
    {
        Report(Severity::Error, std::string(call) + ": null array at " + Where(file, line));
        return nullptr;
    }
    if (array->type != type)
    {
        Report(Severity::Error, std::string(call) + ": the array holds " + TypeName(array->type) + ", not " +
                                    TypeName(type) + " (" + Where(file, line) + ")");
        return nullptr;
    }
    const std::uint64_t count = std::uint64_t(array->nelements) * array->nkeys;
    if (i >= count)
    {
        Report(Severity::Error, std::string(call) + ": index " + std::to_string(i) + " is past the " +
                                    std::to_string(count) + " elements (" + Where(file, line) + ")");
        return nullptr;
    }
    return array->bytes.data() + std::size_t(i) * ElementSize(type);
}

template <class T>
bool SetElement(AtArray* array, std::uint32_t i, std::uint8_t type, const T& value, const char* call, const char* file,
                int line)
{
    unsigned char* element = ElementAt(array, i, type, call, file, line);
    if (element == nullptr)
    {
        return false;
    }
    std::memcpy(element, &value, sizeof(T));
    return true;
}

template <class T>
T GetElement(const AtArray* array, std::uint32_t i, std::uint8_t type, const char* call, const char* file, int line)
{
    T value{};
    const unsigned char* element = ElementAt(array, i, type, call, file, line);
    if (element != nullptr)
    {
        std::memcpy(&value, element, sizeof(T));
    }
    return value;
}

} // namespace

AtArray* AiArrayAllocate(std::uint32_t nelements, std::uint8_t nkeys, std::uint8_t type)
{
    return AiArrayConvert(nelements, nkeys, type, nullptr);
}

AtArray* AiArrayConvert(std::uint32_t nelements, std::uint8_t nkeys, std::uint8_t type, const void* data)
{
    const std::size_t size = ElementSize(type);
    if (size == 0 || nkeys == 0)
    {
        Report(Severity::Error, std::string("AiArrayAllocate: an array of ") + std::to_string(nkeys) + " keys of " +
                                    TypeName(type) + " cannot be made");
        return nullptr;
    }
    const std::uint64_t bytes = std::uint64_t(nelements) * nkeys * size;
    if (bytes > MaxArrayBytes)
    {
        Report(Severity::Error, "AiArrayAllocate: " + std::to_string(bytes) + " bytes are more than an array holds");
        return nullptr;
    }
    try
    {
        auto* array = new AtArray{type, nelements, nkeys, std::vector<unsigned char>(std::size_t(bytes))};
        if (data != nullptr && bytes > 0)
        {
            std::memcpy(array->bytes.data(), data, std::size_t(bytes));
        }
        return array;
    }
    catch (const std::bad_alloc&)
    {
        Report(Severity::Error, "AiArrayAllocate: out of memory for " + std::to_string(bytes) + " bytes");
        return nullptr;
    }
}

void AiArrayDestroy(AtArray* array)
{
    delete array;
}

std::uint32_t AiArrayGetNumElements(const AtArray* array)
{
    return array != nullptr ? array->nelements : 0;
}

std::uint8_t AiArrayGetNumKeys(const AtArray* array)
{
    return array != nullptr ? array->nkeys : 0;
}

std::uint8_t AiArrayGetType(const AtArray* array)
{
    return array != nullptr ? array->type : std::uint8_t(AI_TYPE_NONE);
}

#define HV_ARRAY_ACCESSORS(Suffix, T, typeCode)                                                                        \
    bool AiArraySet##Suffix##Func(AtArray* array, std::uint32_t i, T value, const char* file, int line)                \
    {                                                                                                                  \
        return SetElement(array, i, typeCode, value, "AiArraySet" #Suffix, file, line);                                \
    }                                                                                                                  \
    T AiArrayGet##Suffix##Func(const AtArray* array, std::uint32_t i, const char* file, int line)                      \
    {                                                                                                                  \
        return GetElement<T>(array, i, typeCode, "AiArrayGet" #Suffix, file, line);                                    \
    }

HV_ARRAY_ACCESSORS(Byte, AtByte, AI_TYPE_BYTE)
HV_ARRAY_ACCESSORS(Int, int, AI_TYPE_INT)
HV_ARRAY_ACCESSORS(UInt, std::uint32_t, AI_TYPE_UINT)
HV_ARRAY_ACCESSORS(Bool, bool, AI_TYPE_BOOLEAN)
HV_ARRAY_ACCESSORS(Flt, float, AI_TYPE_FLOAT)
HV_ARRAY_ACCESSORS(Vec, AtVector, AI_TYPE_VECTOR)
HV_ARRAY_ACCESSORS(Vec2, AtVector2, AI_TYPE_VECTOR2)
HV_ARRAY_ACCESSORS(Ptr, void*, AI_TYPE_POINTER)

#undef HV_ARRAY_ACCESSORS

bool AiArraySetMtxFunc(AtArray* array, std::uint32_t i, const AtMatrix& value, const char* file, int line)
{
    return SetElement(array, i, AI_TYPE_MATRIX, value, "AiArraySetMtx", file, line);
}

AtMatrix AiArrayGetMtxFunc(const AtArray* array, std::uint32_t i, const char* file, int line)
{
    return GetElement<AtMatrix>(array, i, AI_TYPE_MATRIX, "AiArrayGetMtx", file, line);
}
