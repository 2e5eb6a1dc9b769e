// Iterator over the items of a selection list, optionally filtered by API type.
#pragma once

#include <maya/MDagPath.h>
#include <maya/MFn.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MSelectionList.h>
#include <maya/MStatus.h>

class MStringArray;

class OPENMAYA_EXPORT MItSelectionList
{
public:
    enum selItemType
    {
        kUnknownItem = -1,
        kDagSelectionItem,
        kAnimSelectionItem,
        kDNselectionItem,
        kPlugSelectionItem
    };

    MItSelectionList(const MSelectionList& list, MFn::Type filter = MFn::kInvalid, MStatus* status = nullptr);
    bool isDone(MStatus* status = nullptr) const;
    MStatus next();
    MStatus reset();
    MStatus getDependNode(MObject& depNode) const;
    MStatus getDagPath(MDagPath& dagPath, MObject& component) const;
    MStatus getDagPath(MDagPath& dagPath) const;
    MStatus getPlug(MPlug& plug) const;
    MStatus getStrings(MStringArray& array) const;
    selItemType itemType(MStatus* status = nullptr) const;
    bool hasComponents(MStatus* status = nullptr) const;
    MStatus setFilter(MFn::Type filter);

private:
    bool matches(unsigned int index) const;
    void skip();
    MSelectionList list_;
    MFn::Type filter_;
    unsigned int position_ = 0;
};
