// What the animation cache node offers the recording command: its recorded cache, a recording over a time range,
// and the record buttons of the user interface.
#pragma once

#include <maya/MStatus.h>
#include <maya/MTime.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class IAnimationRecording
{
public:
    virtual ~IAnimationRecording() = default;

    virtual bool HasRecordedData() const = 0;
    virtual void ClearCache() = 0;
    virtual bool IsRecording() const = 0;
    virtual void StopRecording() = 0;
    /// Records the node's input strands from start to end; the failure a recording ends with.
    virtual MStatus Record(const MTime& start, const MTime& end) = 0;
    /// Shows the record-button state (RecordButtonState) in the user interface.
    virtual void UpdateRecordButtons(int state) = 0;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
