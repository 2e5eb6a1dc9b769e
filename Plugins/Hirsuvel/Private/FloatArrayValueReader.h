// FloatArrayValueReader: reads back, from a plain float array, the shape-change section of a recorded guide edit
// that FloatArrayValueWriter stored; it answers the key "eg" at position 0, or "eg2" at position 1 behind the
// writer's marker.
#pragma once

#include "NativeTools/Span.h"
#include "Private/GuideEditing/IValueReader.h"

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

// Every element read goes through the span's checked access: reading past the end reports the check
// "0 <= index && index < size()" and raises std::out_of_range.
class FloatArrayValueReader : public Zantiv::Hirsuvel::IValueReader
{
public:
    // Reads data, which must outlive the reader.
    explicit FloatArrayValueReader(Span<const float> data);

    // 0: the array does not count its values.
    int GetCount() const override { return 0; }
    int SetPosition(int newPosition) override;
    // The element at the position truncated toward zero; advances by one.
    int ReadInt() override;
    // The element at the position; advances by one.
    double ReadDouble() override;
    // Three elements as x, y, z; advances by three.
    Zantiv::Hirsuvel::Vector3 ReadVector3() override;
    // An empty text; the position stays.
    std::wstring ReadString() override { return std::wstring(); }
    // An array that starts with the "eg2" marker: 1 for "eg2"; any other array: 0 for "eg". -1 otherwise; the
    // position stays.
    int FindFlag(const wchar_t* name) const override;

    Span<const float> data;
    int position = 0;
};

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
