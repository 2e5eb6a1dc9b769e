// The progress window: one window the whole session shares, which code reserves, configures, starts, advances and
// ends. In batch mode (the headless host always runs in it) there is no window: reserve fails, as in Maya, and
// everything else fails until a reservation succeeds.
#pragma once

#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypes.h>

class OPENMAYA_EXPORT MProgressWindow
{
public:
    /// Takes the window for the caller; false when it is taken already or there is no window (batch mode).
    static bool reserve();
    /// Shows the reserved window; false when it is not reserved.
    static bool startProgress();
    /// Hides the window and gives up the reservation; false when it was not reserved.
    static bool endProgress();

    /// Each setter fails (false) while the window is not reserved.
    static bool setProgressRange(int minValue, int maxValue);
    static bool setProgressMin(int minValue);
    static bool setProgressMax(int maxValue);
    static bool setProgress(int progress);
    static bool advanceProgress(int amount);
    static bool setTitle(const MString& title);
    static bool setProgressStatus(const MString& progressStatus);
    static bool setInterruptable(bool value);

    /// Each query fails (kFailure in `status`) while the window is not reserved.
    static int progressMin(MStatus* status = nullptr);
    static int progressMax(MStatus* status = nullptr);
    static int progress(MStatus* status = nullptr);
    static MString title(MStatus* status = nullptr);
    static MString progressStatus(MStatus* status = nullptr);
    static bool isInterruptable(MStatus* status = nullptr);
    /// Whether the user asked to stop an interruptable window; never without a window.
    static bool isCancelled(MStatus* status = nullptr);
};
