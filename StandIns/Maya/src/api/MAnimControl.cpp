// Time controls and the scene node iterator.
#include <maya/MAnimControl.h>
#include <maya/MItDependencyNodes.h>

#include "StandIns/Maya/src/graph/Session.h"
#include "StandIns/Maya/src/graph/SetStatus.h"

using namespace MayaHost;

MTime MAnimControl::currentTime()
{
    return Session::Get().scene().currentTime();
}
MStatus MAnimControl::setCurrentTime(const MTime& time)
{
    return Session::Get().scene().setCurrentTime(time);
}
MTime MAnimControl::minTime()
{
    return Session::Get().scene().minTime;
}
MTime MAnimControl::maxTime()
{
    return Session::Get().scene().maxTime;
}
MStatus MAnimControl::setMinTime(MTime time)
{
    Session::Get().scene().minTime = time;
    return MS::kSuccess;
}
MStatus MAnimControl::setMaxTime(MTime time)
{
    Session::Get().scene().maxTime = time;
    return MS::kSuccess;
}
MStatus MAnimControl::setMinMaxTime(MTime min, MTime max)
{
    if (max < min)
        return MS::kInvalidParameter;
    Session::Get().scene().minTime = min;
    Session::Get().scene().maxTime = max;
    return MS::kSuccess;
}
MTime MAnimControl::animationStartTime()
{
    return Session::Get().scene().animationStartTime;
}
MTime MAnimControl::animationEndTime()
{
    return Session::Get().scene().animationEndTime;
}
MStatus MAnimControl::setAnimationStartTime(MTime time)
{
    Session::Get().scene().animationStartTime = time;
    return MS::kSuccess;
}
MStatus MAnimControl::setAnimationEndTime(MTime time)
{
    Session::Get().scene().animationEndTime = time;
    return MS::kSuccess;
}
MStatus MAnimControl::setAnimationStartEndTime(MTime start, MTime end)
{
    if (end < start)
        return MS::kInvalidParameter;
    Session::Get().scene().animationStartTime = start;
    Session::Get().scene().animationEndTime = end;
    return MS::kSuccess;
}
bool MAnimControl::isPlaying()
{
    return false;
}

MItDependencyNodes::MItDependencyNodes(MFn::Type filter, MStatus* status)
{
    MStatus s = reset(filter);
    SetStatus(status, s);
}

MStatus MItDependencyNodes::reset(MFn::Type filter)
{
    nodes_.clear();
    position_ = 0;
    for (const auto& node : Session::Get().scene().nodes())
        if (filter == MFn::kInvalid || TypeInherits(node->apiType(), filter))
            nodes_.emplace_back(node);
    return MS::kSuccess;
}

MObject MItDependencyNodes::thisNode(MStatus* status) const
{
    if (position_ >= nodes_.size())
    {
        SetStatus(status, MS::kFailure);
        return MObject();
    }
    SetStatus(status, MS::kSuccess);
    return nodes_[position_];
}

MStatus MItDependencyNodes::next()
{
    if (position_ >= nodes_.size())
        return MS::kFailure;
    ++position_;
    return MS::kSuccess;
}

bool MItDependencyNodes::isDone(MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return position_ >= nodes_.size();
}
