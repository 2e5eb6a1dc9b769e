// IGuidesEditor: the vocabulary every guide-editing client (brushes, tools, commands, scripts) speaks to the editor
// of a set of guides: the guide copies, the tracking of one edit from its begin to its end, and the per-vertex
// brush weights. The host supplies the guide copies, reverting, committing and the view.
#pragma once

#include "Private/GuideEditing/GuidesChangeTypes.h"
#include "Private/Hair/HairRecords.h"

namespace Zantiv
{
namespace Hirsuvel
{

class GuidesDelta;
class IHair;

// No virtual destructor: an editor is created, owned and destroyed through its concrete type.
class IGuidesEditor
{
public:
    // The guides that enter the editor from upstream.
    virtual IHair* GetInputGuides() = 0;
    // The current guides: the editable copy while a tracked edit is open, else the committed result.
    virtual IHair* GetGuides() = 0;
    // The copy that edits write to.
    virtual IHair* GetEditableGuides() = 0;
    // The copy taken when tracking began.
    virtual IHair* GetGuidesBeforeChanges() = 0;
    // Object-to-world transform of the edited guides, captured when tracking began.
    virtual StrandTransform GetObjectTransform() = 0;
    virtual void BeginTrackingChanges(const GuidesChangeTypes& changeTypes) = 0;
    // Restores the editable guides to the state of GetGuidesBeforeChanges.
    virtual void RevertChanges() = 0;
    virtual void EndTrackingChanges() = 0;
    virtual void CommitChanges(const GuidesDelta& delta) = 0;
    virtual void RefreshView() = 0;
    virtual bool IsCurrentChannelPerStrand() = 0;
    // -1 when no channel is chosen for painting.
    virtual int GetCurrentChannelIndex() = 0;
    virtual bool UsesVertexWeights() = 0;
    virtual bool ResetVertexWeights() = 0;
    virtual bool GetVertexWeights(int strandIndex, int firstPointIndex, int count, float* values) = 0;
    virtual bool SetVertexWeights(int strandIndex, int firstPointIndex, int count, const float* values) = 0;

protected:
    IGuidesEditor() = default;
    IGuidesEditor(const IGuidesEditor&) = default;
    IGuidesEditor& operator=(const IGuidesEditor&) = default;
    ~IGuidesEditor() = default;
};

} // namespace Hirsuvel
} // namespace Zantiv
