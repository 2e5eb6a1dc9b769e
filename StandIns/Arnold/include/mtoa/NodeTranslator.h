// The translator bases: a translator turns one Maya node (CNodeTranslator) or one DAG path (CDagTranslator) into
// Arnold nodes. The layer makes translators through their registered creators, binds them to what they translate,
// calls Init, CreateArnoldNodes, Export at the first motion step and ExportMotion at each further one. The virtual
// operations keep this order.
#pragma once

#include "mtoa/MtoaTypes.h"

#include <ai.h>

#include <maya/MDagPath.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>

#include <vector>

namespace MtoaHost
{
struct TranslatorAccess;
} // namespace MtoaHost

class MTOA_API CNodeTranslator
{
public:
    /// Called once the translator is bound to its Maya node, before CreateArnoldNodes.
    virtual void Init();
    /// The translator's main Arnold node (made with AddArnoldNode).
    virtual AtNode* CreateArnoldNodes() = 0;
    /// Fills the node at the first motion step.
    virtual void Export(AtNode* node) = 0;
    /// Fills the node at a further motion step; the base does nothing.
    virtual void ExportMotion(AtNode* node);
    /// After every translator exported; the base does nothing.
    virtual void PostExport(AtNode* node);
    /// Whether ExportMotion is wanted: the base says whether motion blur is on.
    virtual bool RequiresMotionData();
    /// A Maya change of the node or of one it depends on; the base asks for an update (RequestUpdate).
    virtual void NodeChanged(MObject& node, MPlug& plug);
    /// Asks the layer to export the translator again; counted (GetUpdateRequests).
    virtual void RequestUpdate();
    /// Registers the Maya callbacks of interactive updates; the headless layer has none to register.
    virtual void AddUpdateCallbacks();
    /// Destroys the Arnold nodes the translator made.
    virtual void Delete();
    /// Whether the export depends on which output plug is translated; the base says no.
    virtual bool DependsOnOutputPlug();
    virtual ~CNodeTranslator();

    /// Whether Export has run for the current node.
    bool IsExported() const { return exported_; }
    AtNode* GetArnoldNode() const { return node_; }
    const MObject& GetMayaObject() const { return object_; }
    /// The plug of the translated node's attribute of that name; a null plug (and a failed status) when it has none.
    MPlug FindMayaPlug(const MString& attrName, MStatus* status = nullptr) const;
    /// What the last SetUpdateMode asked (-1 before any), and how many updates were requested.
    int GetUpdateMode() const { return updateMode_; }
    int GetUpdateRequests() const { return updateRequests_; }

protected:
    CNodeTranslator();

    /// A new Arnold node of the type, named after the Maya node (with ".tag" when a tag is given).
    AtNode* AddArnoldNode(const char* type, const char* tag = nullptr);
    /// The Arnold node of the Maya node that owns the plug (made once per export), or null for a null plug.
    AtNode* ExportConnectedNode(const MPlug& outputPlug);
    /// Links the node to the lights that light it: the headless host has no lights, so every light does.
    void ExportLightLinking(AtNode* node);
    /// Whether motion blur of one of the kinds (MTOA_MBLUR_...) is on: more than one motion step.
    bool IsMotionBlurEnabled(int type = MTOA_MBLUR_ANY) const;
    /// The current motion step (0 during Export) and the number of steps.
    unsigned int GetMotionStep() const;
    unsigned int GetNumMotionSteps() const;
    /// How the layer updates the translator on the next request: 1 rebuilds its node, 0 refreshes it.
    void SetUpdateMode(int mode) { updateMode_ = mode; }

private:
    friend struct MtoaHost::TranslatorAccess;

    MObject object_;
    AtNode* node_ = nullptr;
    std::vector<AtNode*> made_;
    bool exported_ = false;
    int updateMode_ = -1;
    int updateRequests_ = 0;
};

class MTOA_API CDagTranslator : public CNodeTranslator
{
public:
    /// Hook of translators that pick an implementation per node; the base does nothing.
    virtual void CreateImplementation();
    /// Whether the path is rendered: visible and no intermediate object.
    virtual bool IsRenderable() const;
    /// Whether the layer exports the path's children too; the base says yes.
    virtual bool ExportDagChildren();
    /// The path's world matrix at the current motion step.
    virtual void GetMatrix(AtMatrix& matrix);

    const MDagPath& GetMayaDagPath() const { return path_; }

protected:
    /// Sets the node's "matrix": at the first step its value (an array with a key per motion step when motion blur
    /// is on), at a further step that step's key.
    void ExportMatrix(AtNode* node);

private:
    friend struct MtoaHost::TranslatorAccess;

    MDagPath path_;
};
