// The evaluation manager's view of a node before it evaluates: the plugs dirtied since its last evaluation.
#pragma once

#include <vector>

#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

class MEvaluationNode;

class OPENMAYA_EXPORT MEvaluationNodeIterator
{
public:
    explicit MEvaluationNodeIterator(const MEvaluationNode& node);
    MPlug plug(MStatus* status = nullptr) const;
    bool isDone(MStatus* status = nullptr) const;
    MStatus next();
    MStatus reset();

private:
    const MEvaluationNode* node_;
    unsigned int position_ = 0;
};

class OPENMAYA_EXPORT MEvaluationNode
{
public:
    MEvaluationNode() = default;
    MEvaluationNodeIterator iterator(MStatus* status = nullptr) const;
    bool dirtyPlugExists(const MObject& attribute, MStatus* status = nullptr) const;
    MPlug dirtyPlug(const MObject& attribute, MStatus* status = nullptr) const;
    MObject dependencyNode(MStatus* status = nullptr) const;
    unsigned int dirtyPlugCount() const { return static_cast<unsigned int>(plugs_.size()); }

    // Host side.
    MEvaluationNode(const MObject& node, std::vector<MPlug> plugs);

private:
    friend class MEvaluationNodeIterator;
    MObject node_;
    std::vector<MPlug> plugs_;
};
