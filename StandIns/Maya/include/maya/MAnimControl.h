// The animation time controls: current time and the playback and animation ranges.
#pragma once

#include <maya/MStatus.h>
#include <maya/MTime.h>
#include <maya/MTypes.h>

class OPENMAYA_EXPORT MAnimControl
{
public:
    static MTime currentTime();
    /// Sets the current time, dirtying what depends on it.
    static MStatus setCurrentTime(const MTime& time);
    static MTime minTime();
    static MTime maxTime();
    static MStatus setMinTime(MTime time);
    static MStatus setMaxTime(MTime time);
    static MStatus setMinMaxTime(MTime min, MTime max);
    static MTime animationStartTime();
    static MTime animationEndTime();
    static MStatus setAnimationStartTime(MTime time);
    static MStatus setAnimationEndTime(MTime time);
    static MStatus setAnimationStartEndTime(MTime start, MTime end);
    static bool isPlaying();
};
