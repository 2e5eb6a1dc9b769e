// AdoptExternalGuides: the operator "AdoptExternalGuides". It makes guides follow external guides: binding ties
// every point of the operated guides to vertices of the three reference strands nearest to it; applying moves each
// point by the weighted displacement of its bound vertices between the reference (rest) and control (animated)
// external guides.
#pragma once

#include "Core/ParameterContainer.h"
#include "Private/Hair/IHair.h"
#include "Private/Mesh/IPolygonMeshSA.h"
#include "Private/StrandGroupApplicationTester.h"

#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class PointSearchTree;

class AdoptExternalGuides : public Core::ParameterContainer
{
public:
    static constexpr Core::OperatorType OperatorId = 33;

    // Parameter indices of the definition "AdoptExternalGuides".
    enum Parameter
    {
        Parameter_StrandGroup = 0,                  // int 0 (its text is the strand-group pattern)
        Parameter_Amount = 1,                       // float 1
        Parameter_ControlPoint = 2,                 // float 0: relative position of the point that finds neighbours
        Parameter_MatchControlStrandsByDistance = 3 // bool false
    };

    struct VertexBinding
    {
        float weight;
        int vertexIndex;
    };

    static constexpr int BindingsPerVertex = 6;

    AdoptExternalGuides();
    ~AdoptExternalGuides() override = default;

    static const Core::OperatorDefinition& GetDefinition();

    // CreateReferenceBindings, then MapVerticesToControl; the result of the last one run.
    bool CreateBindings(IHair& hair, IHair& reference, IHair& control, const StrandTransform& referenceTransform);
    // False (Error "Reference strand count is too low, need at least 3 strands to proceed", nothing changed) for
    // fewer than 3 reference strands. A strand whose three neighbours give no usable weights (collinear with the
    // strand's point, or unreadable) gets no bindings.
    bool CreateReferenceBindings(IHair& hair, IHair& reference, const StrandTransform& referenceTransform);
    // Renumbers the bound vertices into the control guides' order; false when the strands cannot be paired or
    // their point counts differ.
    bool MapVerticesToControl(IHair& reference, IHair& control);
    // Moves every accepted strand's points (not the root) by the weighted displacement of the bound control
    // vertices, scaled by "amount". False when the control topology differs from the bound one, when there are no
    // bindings (Error "Cannot apply operator, there are no bindings") or a binding names a vertex the control
    // guides lack.
    bool Apply(IHair& hair, IHair& control, const IPolygonMeshSA* distributionMesh,
               const StrandTransform& controlTransform);

    const std::vector<VertexBinding>& GetBindings() const { return bindings_; }

private:
    // CreateReferenceBindings' steps: the reference's points recorded (and each strand's control point), then the
    // bindings of ranges of strands, strand by strand.
    struct ReferenceControls;
    bool RecordReferencePoints(IHair& reference, const StrandTransform& referenceTransform,
                               ReferenceControls& controls);
    void BindStrands(const IHair& hair, const ReferenceControls& controls, const PointSearchTree& tree, int first,
                     int last);
    void BindStrandPoints(int firstVertex, int n, const ReferenceControls& controls, const int (&neighbours)[3],
                          const float (&areas)[3], float total);

    std::vector<VertexBinding> bindings_;
    std::vector<Vector3> verticesPrev_;
    int bindingsPerVertex_ = 0;
    int referenceStrandCount_ = 0;
    StrandGroupApplicationTester tester_;
};

} // namespace Hirsuvel
} // namespace Zantiv
