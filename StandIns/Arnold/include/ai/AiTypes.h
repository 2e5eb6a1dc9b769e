// The renderer's value types, parameter type codes and opaque handles.
#pragma once

#include <cstdint>

#define AI_API __attribute__((visibility("default")))

/// The version text of this API; plug-ins copy it into their node-library records.
#define AI_VERSION "5.2.2.1"

using AtByte = std::uint8_t;

struct AtVector
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
    constexpr AtVector() = default;
    constexpr AtVector(float x_, float y_, float z_)
        : x(x_)
        , y(y_)
        , z(z_)
    {
    }
};

struct AtVector2
{
    float x = 0.0f, y = 0.0f;
    constexpr AtVector2() = default;
    constexpr AtVector2(float x_, float y_)
        : x(x_)
        , y(y_)
    {
    }
};

/// A 4x4 matrix, row after row; points are row vectors (the translation is row 3).
struct AtMatrix
{
    float data[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

/// Parameter and array element types.
enum AtType : std::uint8_t
{
    AI_TYPE_BYTE = 0,
    AI_TYPE_INT,
    AI_TYPE_UINT,
    AI_TYPE_BOOLEAN,
    AI_TYPE_FLOAT,
    AI_TYPE_VECTOR,
    AI_TYPE_VECTOR2,
    AI_TYPE_STRING,
    AI_TYPE_POINTER,
    AI_TYPE_NODE,
    AI_TYPE_ARRAY,
    AI_TYPE_MATRIX,
    AI_TYPE_ENUM,
    AI_TYPE_NONE = 0xFF,
};

/// Visibility bits of shapes.
constexpr AtByte AI_RAY_CAMERA = 0x01;
constexpr AtByte AI_RAY_SHADOW = 0x02;
constexpr AtByte AI_RAY_ALL = 0xFF;

/// A parameter's default value (the member of its type).
union AtParamValue
{
    AtByte BYTE;
    int INT;
    std::uint32_t UINT;
    bool BOOL;
    float FLT;
};

struct AtNode;
struct AtNodeEntry;
struct AtParamEntry;
struct AtArray;
struct AtList;
struct AtUniverse;
