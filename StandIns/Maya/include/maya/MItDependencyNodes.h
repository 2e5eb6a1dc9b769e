// Iterator over the dependency nodes of the scene, optionally filtered by API type.
#pragma once

#include <memory>
#include <vector>

#include <maya/MFn.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

class OPENMAYA_EXPORT MItDependencyNodes
{
public:
    MItDependencyNodes(MFn::Type filter = MFn::kInvalid, MStatus* status = nullptr);
    MStatus reset(MFn::Type filter = MFn::kInvalid);
    MObject thisNode(MStatus* status = nullptr) const;
    MObject item(MStatus* status = nullptr) const { return thisNode(status); }
    MStatus next();
    bool isDone(MStatus* status = nullptr) const;

private:
    std::vector<MObject> nodes_;
    unsigned int position_ = 0;
};
