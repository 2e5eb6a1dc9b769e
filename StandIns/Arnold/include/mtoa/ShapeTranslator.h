// The base of shape translators: the attributes every Arnold shape takes from Maya, its render flags, its shading
// group, and whether the shape deforms over the motion steps (then each step gets a key of its geometry).
#pragma once

#include "mtoa/AttrHelper.h"
#include "mtoa/NodeTranslator.h"

class MTOA_API CShapeTranslator : public CDagTranslator
{
public:
    /// Notes whether the shape deforms over the motion steps (deformation motion blur on).
    void Init() override;
    /// Whether ExportMotion is wanted: motion blur is on.
    bool RequiresMotionData() override;
    void AddUpdateCallbacks() override;
    /// Exports the shape's shaders; the base does nothing (shading groups are exported on demand).
    virtual void ExportShaders();
    /// Sets the node's "visibility" from the shape's "primaryVisibility" and "castsShadows", and its
    /// "self_shadows", "receive_shadows", "opaque" and "matte" from the common attributes; missing plugs keep the
    /// node's defaults.
    virtual void ProcessRenderFlags(AtNode* node);

    /// Adds the attributes every shape has for Arnold: "aiSelfShadows", "aiReceiveShadows", "aiOpaque", "aiMatte".
    static void MakeCommonAttributes(CBaseAttrHelper& helper);
    /// The "message" plug of the shading group that holds the node's instance, or a null plug.
    static MPlug GetNodeShadingGroup(MObject dagNode, int instanceNum);

protected:
    /// Whether the shape deforms over the motion steps, as Init noted.
    bool HasDeformationMotion() const { return deformationMotion_; }

private:
    bool deformationMotion_ = false;
};
