// Global services: running MEL and Python, the idle queue, messages to the user, the selection, option
// variables, error logging and the application state.
#pragma once

#include <maya/MCommandResult.h>
#include <maya/MDoubleArray.h>
#include <maya/MIntArray.h>
#include <maya/MObject.h>
#include <maya/MSelectionList.h>
#include <maya/MSelectionMask.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>
#include <maya/MTime.h>
#include <maya/MTypes.h>

class OPENMAYA_EXPORT MGlobal
{
public:
    enum MMayaState
    {
        kInteractive,
        kBatch,
        kLibraryApp,
        kBaseUIMode
    };
    enum ListAdjustment
    {
        kReplaceList,
        kXORWithList,
        kAddToList,
        kRemoveFromList,
        kAddToHeadOfList
    };
    enum MSelectionMode
    {
        kSelectObjectMode,
        kSelectComponentMode,
        kSelectRootMode,
        kSelectLeafMode,
        kSelectTemplateMode
    };

    static MMayaState mayaState(MStatus* status = nullptr);
    static MString mayaVersion();
    static int apiVersion();

    /// Runs MEL text. Fails with the error of the first failing statement (reported as MEL reports it).
    static MStatus executeCommand(const MString& command, bool displayEnabled = false, bool undoEnabled = false);
    static MStatus executeCommand(const MString& command, int& result, bool displayEnabled = false,
                                  bool undoEnabled = false);
    static MStatus executeCommand(const MString& command, double& result, bool displayEnabled = false,
                                  bool undoEnabled = false);
    static MStatus executeCommand(const MString& command, MString& result, bool displayEnabled = false,
                                  bool undoEnabled = false);
    static MStatus executeCommand(const MString& command, MStringArray& result, bool displayEnabled = false,
                                  bool undoEnabled = false);
    static MStatus executeCommand(const MString& command, MIntArray& result, bool displayEnabled = false,
                                  bool undoEnabled = false);
    /// The command's result whatever its type (MCommandResult::resultType tells it).
    static MStatus executeCommand(const MString& command, MCommandResult& result, bool displayEnabled = false,
                                  bool undoEnabled = false);
    static MStatus executeCommand(const MString& command, MDoubleArray& result, bool displayEnabled = false,
                                  bool undoEnabled = false);
    static MString executeCommandStringResult(const MString& command, bool displayEnabled = false,
                                              bool undoEnabled = false, MStatus* status = nullptr);
    /// Queues MEL text to run when the host is idle (after the current command, script or Python call).
    static MStatus executeCommandOnIdle(const MString& command, bool displayEnabled = false);
    /// Runs Python source in the host's interpreter; fails when no interpreter is present.
    static MStatus executePythonCommand(const MString& command, bool displayEnabled = false, bool undoEnabled = false);
    static MStatus executePythonCommand(const MString& command, MString& result, bool displayEnabled = false,
                                        bool undoEnabled = false);
    static MString executePythonCommandStringResult(const MString& command, bool displayEnabled = false,
                                                    bool undoEnabled = false, MStatus* status = nullptr);
    static MStatus executePythonCommandOnIdle(const MString& command, bool displayEnabled = false);
    /// Runs a MEL script file.
    static MStatus sourceFile(const MString& fileName);

    static void displayInfo(const MString& text);
    static void displayWarning(const MString& text, bool showLineNumber = false);
    static void displayError(const MString& text, bool showLineNumber = false);

    static MStatus getActiveSelectionList(MSelectionList& dest, bool orderedSelectionIfAvailable = false);
    static MStatus setActiveSelectionList(const MSelectionList& src, ListAdjustment mode = kReplaceList);
    static MStatus getHiliteList(MSelectionList& dest);
    static MStatus setHiliteList(const MSelectionList& src);
    /// Changes the active list as setActiveSelectionList does, as one undoable step ("select") of the undo queue.
    static MStatus selectCommand(const MSelectionList& src, ListAdjustment mode = kReplaceList);
    static MStatus select(const MObject& object, ListAdjustment mode = kAddToList);
    static MStatus select(const MDagPath& path, const MObject& component, ListAdjustment mode = kAddToList);
    static MStatus selectByName(const MString& name, ListAdjustment mode = kAddToList);
    static MStatus unselect(const MObject& object);
    static MStatus clearSelectionList();
    static MSelectionMode selectionMode(MStatus* status = nullptr);
    static MStatus setSelectionMode(MSelectionMode mode);
    /// The types picked in object mode; every object type by default.
    static MSelectionMask objectSelectionMask(MStatus* status = nullptr);
    static MStatus setObjectSelectionMask(const MSelectionMask& mask);
    /// The types picked in component mode; every component type by default.
    static MSelectionMask componentSelectionMask(MStatus* status = nullptr);
    static MStatus setComponentSelectionMask(const MSelectionMask& mask);
    static MStatus getSelectionListByName(const MString& name, MSelectionList& list);
    static MStatus getFunctionSetList(const MObject& object, MStringArray& array);

    static int optionVarIntValue(const MString& name, bool* exists = nullptr);
    static double optionVarDoubleValue(const MString& name, bool* exists = nullptr);
    static MString optionVarStringValue(const MString& name, bool* exists = nullptr);
    static bool setOptionVarValue(const MString& name, int value);
    static bool setOptionVarValue(const MString& name, double value);
    static bool setOptionVarValue(const MString& name, const MString& value);
    static bool optionVarExists(const MString& name);
    static void removeOptionVar(const MString& name);

    static bool errorLoggingIsOn(MStatus* status = nullptr);
    static MStatus startErrorLogging();
    static MStatus startErrorLogging(const MString& pathName);
    static MStatus stopErrorLogging();
    static MStatus resetErrorLogPathName();
    static MStatus setErrorLogPathName(const MString& pathName);
    static MString errorLogPathName(MStatus* status = nullptr);
    static MStatus doErrorLogEntry(const MString& errorLogEntry);

    static MStatus viewFrame(const MTime& time);
    static MStatus viewFrame(double time);
    static bool isUndoing();
    static bool isRedoing();
    static bool isYAxisUp(MStatus* status = nullptr);
    static bool isZAxisUp(MStatus* status = nullptr);
};
