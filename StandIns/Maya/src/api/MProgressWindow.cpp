// The session's progress window. The headless host runs in batch mode, where Maya has no progress window: a
// reservation never succeeds there, so the window's values only change after a reservation outside batch mode.
#include <maya/MProgressWindow.h>

#include <algorithm>

#include <maya/MGlobal.h>

#include "StandIns/Maya/src/graph/SetStatus.h"

namespace
{
struct ProgressWindow
{
    bool reserved = false;
    bool started = false;
    bool interruptable = false;
    int minimum = 0;
    int maximum = 100;
    int progress = 0;
    MString title;
    MString status;
};

ProgressWindow& Window()
{
    static ProgressWindow window;
    return window;
}

/// Runs a change of the reserved window; false, changing nothing, when it is not reserved.
template <typename Edit>
bool ChangeWindow(Edit change)
{
    ProgressWindow& w = Window();
    if (!w.reserved)
        return false;
    change(w);
    w.progress = std::clamp(w.progress, w.minimum, std::max(w.minimum, w.maximum));
    return true;
}

/// A value of the reserved window; `fallback` with kFailure when it is not reserved.
template <typename T, typename Read>
T Query(MStatus* status, T fallback, Read read)
{
    const ProgressWindow& w = Window();
    MayaHost::SetStatus(status, w.reserved ? MS::kSuccess : MS::kFailure);
    return w.reserved ? read(w) : fallback;
}
} // namespace

bool MProgressWindow::reserve()
{
    ProgressWindow& w = Window();
    if (MGlobal::mayaState() == MGlobal::kBatch || w.reserved)
        return false;
    w = ProgressWindow();
    w.reserved = true;
    return true;
}

bool MProgressWindow::startProgress()
{
    return ChangeWindow([](ProgressWindow& w) { w.started = true; });
}

bool MProgressWindow::endProgress()
{
    ProgressWindow& w = Window();
    if (!w.reserved)
        return false;
    w = ProgressWindow();
    return true;
}

bool MProgressWindow::setProgressRange(int minValue, int maxValue)
{
    return ChangeWindow(
        [&](ProgressWindow& w)
        {
            w.minimum = minValue;
            w.maximum = maxValue;
        });
}

bool MProgressWindow::setProgressMin(int minValue)
{
    return ChangeWindow([&](ProgressWindow& w) { w.minimum = minValue; });
}

bool MProgressWindow::setProgressMax(int maxValue)
{
    return ChangeWindow([&](ProgressWindow& w) { w.maximum = maxValue; });
}

bool MProgressWindow::setProgress(int progress)
{
    return ChangeWindow([&](ProgressWindow& w) { w.progress = progress; });
}

bool MProgressWindow::advanceProgress(int amount)
{
    return ChangeWindow([&](ProgressWindow& w) { w.progress += amount; });
}

bool MProgressWindow::setTitle(const MString& title)
{
    return ChangeWindow([&](ProgressWindow& w) { w.title = title; });
}

bool MProgressWindow::setProgressStatus(const MString& progressStatus)
{
    return ChangeWindow([&](ProgressWindow& w) { w.status = progressStatus; });
}

bool MProgressWindow::setInterruptable(bool value)
{
    return ChangeWindow([&](ProgressWindow& w) { w.interruptable = value; });
}

int MProgressWindow::progressMin(MStatus* status)
{
    return Query(status, 0, [](const ProgressWindow& w) { return w.minimum; });
}

int MProgressWindow::progressMax(MStatus* status)
{
    return Query(status, 0, [](const ProgressWindow& w) { return w.maximum; });
}

int MProgressWindow::progress(MStatus* status)
{
    return Query(status, 0, [](const ProgressWindow& w) { return w.progress; });
}

MString MProgressWindow::title(MStatus* status)
{
    return Query(status, MString(), [](const ProgressWindow& w) { return w.title; });
}

MString MProgressWindow::progressStatus(MStatus* status)
{
    return Query(status, MString(), [](const ProgressWindow& w) { return w.status; });
}

bool MProgressWindow::isInterruptable(MStatus* status)
{
    return Query(status, false, [](const ProgressWindow& w) { return w.interruptable; });
}

bool MProgressWindow::isCancelled(MStatus* status)
{
    // Nobody can press the window's cancel button in the headless host.
    return Query(status, false, [](const ProgressWindow&) { return false; });
}
