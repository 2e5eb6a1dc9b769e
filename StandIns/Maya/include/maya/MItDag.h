// Iterator over the DAG: every path below a root (the world by default), depth first or breadth first, optionally
// only nodes of one function set type. Instanced nodes are visited once per path. Starting at the world, the
// world itself comes first (when no filter excludes it).
#pragma once

#include <memory>
#include <vector>

#include <maya/MDagPath.h>
#include <maya/MDagPathArray.h>
#include <maya/MFn.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypes.h>

class OPENMAYA_EXPORT MItDag
{
public:
    enum TraversalType
    {
        kInvalidType,
        kDepthFirst,
        kBreadthFirst
    };

    MItDag(TraversalType type = kDepthFirst, MFn::Type filter = MFn::kInvalid, MStatus* status = nullptr);
    ~MItDag();
    MItDag(const MItDag&) = delete;
    MItDag& operator=(const MItDag&) = delete;

    MStatus reset();
    MStatus reset(const MObject& object, TraversalType type = kDepthFirst, MFn::Type filter = MFn::kInvalid);
    MStatus reset(const MDagPath& path, TraversalType type = kDepthFirst, MFn::Type filter = MFn::kInvalid);

    MObject currentItem(MStatus* status = nullptr) const;
    MObject item(MStatus* status = nullptr) const { return currentItem(status); }
    MStatus next();
    /// Skips the children of the current item.
    MStatus prune();
    bool isDone(MStatus* status = nullptr) const;
    MObject root(MStatus* status = nullptr);
    unsigned int depth(MStatus* status = nullptr) const;
    TraversalType getType(MStatus* status = nullptr) const;
    MStatus getPath(MDagPath& path) const;
    MStatus getAllPaths(MDagPathArray& paths) const;
    MString fullPathName(MStatus* status = nullptr) const;
    MString partialPathName(MStatus* status = nullptr) const;
    bool isInstanced(bool indirect = true, MStatus* status = nullptr) const;
    unsigned int instanceCount(bool total, MStatus* status = nullptr) const;

private:
    struct State;
    void advance(bool skipChildren);
    void settle();
    std::unique_ptr<State> state_;
};
