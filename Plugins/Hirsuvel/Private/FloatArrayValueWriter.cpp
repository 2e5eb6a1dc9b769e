#include "Plugins/Hirsuvel/Private/FloatArrayValueWriter.h"

#include <cwchar>

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

FloatArrayValueWriter::FloatArrayValueWriter(std::vector<float>* target)
    : target(target)
{
}

void FloatArrayValueWriter::Write(double value)
{
    if (recording && target != nullptr)
    {
        target->push_back(float(value));
    }
}

void FloatArrayValueWriter::Write(const wchar_t* text)
{
    if (text == nullptr || recording)
    {
        return;
    }
    if (std::wcscmp(text, L"eg") == 0)
    {
        recording = true;
    }
    else if (std::wcscmp(text, L"eg2") == 0)
    {
        // Shape changes with root positions: a leading marker that no "eg" array starts with (its count).
        recording = true;
        if (target != nullptr)
        {
            target->push_back(float(ShapeChangesWithRootsMarker));
        }
    }
}

void FloatArrayValueWriter::Write(const Zantiv::Hirsuvel::Vector3& value)
{
    if (recording && target != nullptr)
    {
        target->insert(target->end(), {value[0], value[1], value[2]});
    }
}

void FloatArrayValueWriter::Write(int value)
{
    if (recording && target != nullptr)
    {
        target->push_back(float(value));
    }
}

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
