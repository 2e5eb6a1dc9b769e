// Test support for guide editing: a guides editor over in-memory guides (the host's part: the guide copies,
// reverting, committing), which keeps every committed delta and can apply them, as the edit-guides shape does.
#pragma once

#include "Tests/Private/HairTestSupport.h"

#include "Private/GuideEditing/GuidesEditor.h"
#include "Private/Mesh/IPolygonMeshSA.h"

#include <vector>

namespace HairTestSupport
{

class TestGuidesEditor final : public Zantiv::Hirsuvel::GuidesEditor
{
public:
    using IHair = Zantiv::Hirsuvel::IHair;

    IHair* GetInputGuides() override { return &input; }
    IHair* GetGuides() override { return &editable; }
    IHair* GetEditableGuides() override { return &editable; }
    IHair* GetGuidesBeforeChanges() override { return &before; }
    StrandTransform GetObjectTransform() override { return objectTransform; }
    void BeginTrackingChanges(const Zantiv::Hirsuvel::GuidesChangeTypes& changeTypes) override
    {
        before.CopyFrom(editable, true, true, true, true, true);
        GuidesEditor::BeginTrackingChanges(changeTypes);
    }
    void RevertChanges() override { editable.CopyFrom(before, true, true, true, true, true); }
    void CommitChanges(const Zantiv::Hirsuvel::GuidesDelta& delta) override
    {
        committed.push_back(delta);
        GuidesEditor::CommitChanges(delta);
    }
    void RefreshView() override {}
    bool IsCurrentChannelPerStrand() override { return channelPerStrand; }
    int GetCurrentChannelIndex() override { return channelIndex; }
    bool UsesVertexWeights() override { return true; }

    // The editable guides as the shape shows them: the last committed delta applied.
    void ApplyLastDelta(const Zantiv::Hirsuvel::IPolygonMeshSA* mesh = nullptr)
    {
        if (!committed.empty())
        {
            committed.back().Apply(editable, mesh);
        }
    }

    TestHair input;
    TestHair editable;
    TestHair before;
    std::vector<Zantiv::Hirsuvel::GuidesDelta> committed;
    // Object to world of the guides.
    StrandTransform objectTransform = StrandTransform::Identity();
    // The channel chosen for painting.
    bool channelPerStrand = true;
    int channelIndex = 0;
};

} // namespace HairTestSupport
