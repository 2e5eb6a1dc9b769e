// FloatArrayValueWriter: lets the shape-change section of a recorded guide edit (the values written after the key
// "eg", or after "eg2" behind a leading marker) travel as a plain float array, for example in a float-array
// parameter.
#pragma once

#include "Private/GuideEditing/IValueWriter.h"

#include <vector>

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

// The first element of an array that holds shape changes with root positions ("eg2").
constexpr int ShapeChangesWithRootsMarker = -2;

class FloatArrayValueWriter : public Zantiv::Hirsuvel::IValueWriter
{
public:
    // Appends to target, which the writer does not own and which must outlive it.
    explicit FloatArrayValueWriter(std::vector<float>* target);
    virtual ~FloatArrayValueWriter() = default;

    // Appended as a float while recording; ignored before the key.
    void Write(double value) override;
    // The key "eg" starts the recording (it stays on); "eg2" starts it after appending the marker -2 (an "eg"
    // array starts with a count, never negative); other texts are ignored.
    void Write(const wchar_t* text) override;
    // Appends x, y and z while recording.
    void Write(const Zantiv::Hirsuvel::Vector3& value) override;
    // Appended as a float while recording.
    void Write(int value) override;

    bool IsRecording() const { return recording; }

    bool recording = false;
    std::vector<float>* target;
};

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
