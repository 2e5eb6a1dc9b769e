// The value records of the hair data model: strand topology, surface position on the distribution mesh, guide
// dependencies, channel names and descriptions, with the enumerations of data types and coordinate spaces. Their
// layouts are fixed: they cross library boundaries and are written to files as they stand.
#pragma once

#include "Geometry/Native/Matrix.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace Zantiv
{
namespace Hirsuvel
{

using Vector3 = Geometry::Matrix<3, 1, float>;
using StrandTransform = Geometry::Matrix<3, 4, float>;

// Space in which vertices are given or stored. Conversion exists between Strand and Object space, through each
// strand's strand-to-object transform; World space is applied by callers with the object's world matrix.
enum CoordinateSpace : int
{
    CoordinateSpace_Strand = 0,
    CoordinateSpace_Object = 1,
    CoordinateSpace_World = 2,
};

// The vertices owned by one strand: [firstVertexIndex, firstVertexIndex + pointCount).
struct StrandTopology
{
    int firstVertexIndex;
    int pointCount;
};

// A strand's position on the distribution mesh: a triangle (-1 = none) and the barycentric weights of its three
// corners. When all three weights are finite and the third is below -0.5, the strand hangs on another strand:
// faceIndex is then the index of that base strand and the first weight the position along it (0 root, 1 tip).
struct MeshSurfacePosition
{
    int faceIndex;
    Vector3 barycentricCoordinate;

    // Whether this record denotes a strand hanging on the strand faceIndex.
    bool IsOnStrand() const
    {
        const Vector3& b = barycentricCoordinate;
        return std::isfinite(b[0]) && std::isfinite(b[1]) && std::isfinite(b[2]) && b[2] < -0.5f;
    }
};

// Up to three guides with their weights (index -1 = empty slot); the form kept for files and older callers.
struct GuideDependency
{
    int guideIndices[3];
    float weights[3];
};

// One (guide index, weight) entry of a strand's guide list.
struct GuideDependency2
{
    int guideIndex;
    float weight;
};

// A channel name: at most 15 sixteen-bit characters, zero-terminated.
struct StrandChannelName
{
    static constexpr int MaximumNameLength = 16;

    char16_t characters[MaximumNameLength];

    // An empty name (all zeros).
    static StrandChannelName Empty()
    {
        StrandChannelName name{};
        return name;
    }

    // The first 15 characters of the text, zero-terminated.
    static StrandChannelName FromText(std::u16string_view text)
    {
        StrandChannelName name{};
        const std::size_t length =
            text.size() < std::size_t(MaximumNameLength - 1) ? text.size() : std::size_t(MaximumNameLength - 1);
        for (std::size_t i = 0; i < length; ++i)
        {
            name.characters[i] = text[i];
        }
        return name;
    }

    // The first 15 characters of a wide text; characters beyond 16 bits are cut to their low 16 bits.
    static StrandChannelName FromWide(std::wstring_view text)
    {
        std::u16string narrowed;
        for (std::size_t i = 0; i < text.size() && i < std::size_t(MaximumNameLength - 1); ++i)
        {
            narrowed.push_back(char16_t(text[i]));
        }
        return FromText(narrowed);
    }

    // Number of characters before the terminator (at most 16 when no terminator is stored).
    int GetLength() const
    {
        int length = 0;
        while (length < MaximumNameLength && characters[length] != 0)
        {
            ++length;
        }
        return length;
    }

    std::u16string ToText() const { return std::u16string(characters, std::size_t(GetLength())); }

    std::wstring ToWide() const
    {
        std::wstring text;
        for (int i = 0; i < GetLength(); ++i)
        {
            text.push_back(wchar_t(characters[i]));
        }
        return text;
    }

    // Exact comparison with a text: same length, same characters.
    bool Equals(std::u16string_view text) const { return ToText() == text; }
};

// Description of one data channel: its name and a tag the hair stores, copies and saves without interpreting.
struct StrandChannelInformation
{
    StrandChannelName name;
    std::uint32_t tag;

    // A new description: named "Unnamed", tag 1.
    static StrandChannelInformation MakeDefault()
    {
        return StrandChannelInformation{StrandChannelName::FromText(u"Unnamed"), 1u};
    }
};

// Strand id meaning "no id assigned".
constexpr std::uint32_t InvalidStrandId = 0xFFFFFFFFu;

static_assert(sizeof(Vector3) == 12, "Matrix<3,1,float> is three floats");
static_assert(sizeof(StrandTransform) == 48, "Matrix<3,4,float> is four columns of three floats");
static_assert(sizeof(StrandTopology) == 8, "StrandTopology layout");
static_assert(sizeof(MeshSurfacePosition) == 16, "MeshSurfacePosition layout");
static_assert(sizeof(GuideDependency) == 24, "GuideDependency layout");
static_assert(sizeof(GuideDependency2) == 8, "GuideDependency2 layout");
static_assert(sizeof(StrandChannelName) == 32, "channel name layout");
static_assert(sizeof(StrandChannelInformation) == 36, "StrandChannelInformation layout");
static_assert(std::is_trivially_copyable_v<StrandTopology> && std::is_trivially_copyable_v<MeshSurfacePosition> &&
                  std::is_trivially_copyable_v<GuideDependency> && std::is_trivially_copyable_v<GuideDependency2> &&
                  std::is_trivially_copyable_v<StrandChannelInformation>,
              "hair records are copied as bytes");

} // namespace Hirsuvel
} // namespace Zantiv
