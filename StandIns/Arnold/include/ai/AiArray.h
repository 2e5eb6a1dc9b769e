// Typed arrays: nelements elements per motion key, nkeys keys, all of one type. Element i of key k is element
// k * nelements + i of the accessors. Nodes own the arrays set on them.
#pragma once

#include "ai/AiTypes.h"

#include <cstdint>

/// A zero-filled array; null (with an error message) for no keys, a type that arrays cannot hold (strings, enums,
/// arrays), more than 64 GiB or a size that cannot be allocated.
AI_API AtArray* AiArrayAllocate(std::uint32_t nelements, std::uint8_t nkeys, std::uint8_t type);
/// An array holding a copy of nelements * nkeys elements of the type read from data (null data: zeros); null as
/// AiArrayAllocate.
AI_API AtArray* AiArrayConvert(std::uint32_t nelements, std::uint8_t nkeys, std::uint8_t type, const void* data);
/// Destroys an array that no node owns; null is accepted.
AI_API void AiArrayDestroy(AtArray* array);

AI_API std::uint32_t AiArrayGetNumElements(const AtArray* array);
AI_API std::uint8_t AiArrayGetNumKeys(const AtArray* array);
AI_API std::uint8_t AiArrayGetType(const AtArray* array);

/// Setters: false, with an error message naming the caller's file and line, for a null array, an index past
/// nelements * nkeys or an array of another type; nothing is written then.
AI_API bool AiArraySetByteFunc(AtArray* array, std::uint32_t i, AtByte value, const char* file, int line);
AI_API bool AiArraySetIntFunc(AtArray* array, std::uint32_t i, int value, const char* file, int line);
AI_API bool AiArraySetUIntFunc(AtArray* array, std::uint32_t i, std::uint32_t value, const char* file, int line);
AI_API bool AiArraySetBoolFunc(AtArray* array, std::uint32_t i, bool value, const char* file, int line);
AI_API bool AiArraySetFltFunc(AtArray* array, std::uint32_t i, float value, const char* file, int line);
AI_API bool AiArraySetVecFunc(AtArray* array, std::uint32_t i, AtVector value, const char* file, int line);
AI_API bool AiArraySetVec2Func(AtArray* array, std::uint32_t i, AtVector2 value, const char* file, int line);
AI_API bool AiArraySetMtxFunc(AtArray* array, std::uint32_t i, const AtMatrix& value, const char* file, int line);
AI_API bool AiArraySetPtrFunc(AtArray* array, std::uint32_t i, void* value, const char* file, int line);

/// Getters: the element, or a zero value with an error message as the setters fail.
AI_API AtByte AiArrayGetByteFunc(const AtArray* array, std::uint32_t i, const char* file, int line);
AI_API int AiArrayGetIntFunc(const AtArray* array, std::uint32_t i, const char* file, int line);
AI_API std::uint32_t AiArrayGetUIntFunc(const AtArray* array, std::uint32_t i, const char* file, int line);
AI_API bool AiArrayGetBoolFunc(const AtArray* array, std::uint32_t i, const char* file, int line);
AI_API float AiArrayGetFltFunc(const AtArray* array, std::uint32_t i, const char* file, int line);
AI_API AtVector AiArrayGetVecFunc(const AtArray* array, std::uint32_t i, const char* file, int line);
AI_API AtVector2 AiArrayGetVec2Func(const AtArray* array, std::uint32_t i, const char* file, int line);
AI_API AtMatrix AiArrayGetMtxFunc(const AtArray* array, std::uint32_t i, const char* file, int line);
AI_API void* AiArrayGetPtrFunc(const AtArray* array, std::uint32_t i, const char* file, int line);

#define AiArraySetByte(a, i, v) AiArraySetByteFunc(a, i, v, __FILE__, __LINE__)
#define AiArraySetInt(a, i, v) AiArraySetIntFunc(a, i, v, __FILE__, __LINE__)
#define AiArraySetUInt(a, i, v) AiArraySetUIntFunc(a, i, v, __FILE__, __LINE__)
#define AiArraySetBool(a, i, v) AiArraySetBoolFunc(a, i, v, __FILE__, __LINE__)
#define AiArraySetFlt(a, i, v) AiArraySetFltFunc(a, i, v, __FILE__, __LINE__)
#define AiArraySetVec(a, i, v) AiArraySetVecFunc(a, i, v, __FILE__, __LINE__)
#define AiArraySetVec2(a, i, v) AiArraySetVec2Func(a, i, v, __FILE__, __LINE__)
#define AiArraySetMtx(a, i, v) AiArraySetMtxFunc(a, i, v, __FILE__, __LINE__)
#define AiArraySetPtr(a, i, v) AiArraySetPtrFunc(a, i, v, __FILE__, __LINE__)
#define AiArrayGetByte(a, i) AiArrayGetByteFunc(a, i, __FILE__, __LINE__)
#define AiArrayGetInt(a, i) AiArrayGetIntFunc(a, i, __FILE__, __LINE__)
#define AiArrayGetUInt(a, i) AiArrayGetUIntFunc(a, i, __FILE__, __LINE__)
#define AiArrayGetBool(a, i) AiArrayGetBoolFunc(a, i, __FILE__, __LINE__)
#define AiArrayGetFlt(a, i) AiArrayGetFltFunc(a, i, __FILE__, __LINE__)
#define AiArrayGetVec(a, i) AiArrayGetVecFunc(a, i, __FILE__, __LINE__)
#define AiArrayGetVec2(a, i) AiArrayGetVec2Func(a, i, __FILE__, __LINE__)
#define AiArrayGetMtx(a, i) AiArrayGetMtxFunc(a, i, __FILE__, __LINE__)
#define AiArrayGetPtr(a, i) AiArrayGetPtrFunc(a, i, __FILE__, __LINE__)
