#include "Plugins/Hirsuvel/Private/FloatArrayValueReader.h"
#include "Plugins/Hirsuvel/Private/FloatArrayValueWriter.h"
#include "Private/SaturatingInt.h"

#include <cmath>
#include <cwchar>
#include <limits>

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

FloatArrayValueReader::FloatArrayValueReader(Span<const float> data)
    : data(data)
{
}

int FloatArrayValueReader::SetPosition(int newPosition)
{
    const int previous = position;
    position = newPosition;
    return previous;
}

int FloatArrayValueReader::ReadInt()
{
    const float value = data[position];
    ++position;
    // Values an int cannot hold (stored data may hold anything) are clamped; NaN reads as 0.
    return Zantiv::Hirsuvel::SaturatingInt(value, 0);
}

double FloatArrayValueReader::ReadDouble()
{
    const float value = data[position];
    ++position;
    return double(value);
}

Zantiv::Hirsuvel::Vector3 FloatArrayValueReader::ReadVector3()
{
    const Zantiv::Hirsuvel::Vector3 value(data[position], data[position + 1], data[position + 2]);
    position += 3;
    return value;
}

int FloatArrayValueReader::FindFlag(const wchar_t* name) const
{
    if (name == nullptr)
    {
        return -1;
    }
    const bool withRoots = data.size() > 0 && data.data()[0] == float(ShapeChangesWithRootsMarker);
    if (std::wcscmp(name, L"eg") == 0)
    {
        return withRoots ? -1 : 0;
    }
    return withRoots && std::wcscmp(name, L"eg2") == 0 ? 1 : -1;
}

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
