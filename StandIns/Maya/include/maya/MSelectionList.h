// A list of selected items: dependency nodes, DAG paths with optional components, and plugs. Names added as text
// may use wildcards, DAG paths, plugs ("node.attr") and components ("shape.vtx[1:3]").
#pragma once

#include <memory>
#include <vector>

#include <maya/MDagPath.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypes.h>

class MStringArray;

namespace MayaHost
{
struct SelectionItem;
}

class OPENMAYA_EXPORT MSelectionList
{
public:
    enum MergeStrategy
    {
        kMergeNormal,
        kXORWithList,
        kRemoveFromList
    };

    MSelectionList();
    MSelectionList(const MSelectionList& other);
    MSelectionList& operator=(const MSelectionList& other);
    ~MSelectionList();

    MStatus clear();
    bool isEmpty(MStatus* status = nullptr) const;
    unsigned int length(MStatus* status = nullptr) const;
    /// Adds what the text names; kInvalidParameter when it names nothing.
    MStatus add(const MString& matchString, bool searchChildNamespacesToo = false);
    MStatus add(const MObject& object, bool mergeWithExisting = false);
    MStatus add(const MDagPath& path, const MObject& component = MObject::kNullObj, bool mergeWithExisting = false);
    MStatus add(const MPlug& plug, bool mergeWithExisting = true);
    MStatus merge(const MSelectionList& other, MergeStrategy strategy = kMergeNormal);
    MStatus merge(const MDagPath& path, const MObject& component, MergeStrategy strategy = kMergeNormal);
    MStatus remove(unsigned int index);
    MStatus replace(unsigned int index, const MObject& item);
    MStatus toggle(const MDagPath& path, const MObject& component);
    bool hasItem(const MObject& item, MStatus* status = nullptr) const;
    bool hasItem(const MDagPath& item, const MObject& component = MObject::kNullObj, MStatus* status = nullptr) const;
    bool hasItemPartly(const MDagPath& item, const MObject& component, MStatus* status = nullptr) const;

    MStatus getDependNode(unsigned int index, MObject& depNode) const;
    MStatus getDagPath(unsigned int index, MDagPath& dagPath, MObject& component) const;
    MStatus getDagPath(unsigned int index, MDagPath& dagPath) const;
    MStatus getPlug(unsigned int index, MPlug& plug) const;
    MStatus getSelectionStrings(MStringArray& array) const;
    MStatus getSelectionStrings(unsigned int index, MStringArray& array) const;

    // Host side.
    const std::vector<MayaHost::SelectionItem>& hostItems() const;
    std::vector<MayaHost::SelectionItem>& hostItems();

private:
    std::unique_ptr<std::vector<MayaHost::SelectionItem>> items_;
};
