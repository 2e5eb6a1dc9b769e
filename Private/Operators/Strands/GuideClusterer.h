// GuideClusterer: the operator "GuideCluster" (id 5). It pulls every strand of interpolated hair towards the guide
// it depends on, so that hair gathers into clusters around the guides; optionally it keeps each strand at a random
// distance from its guide (wisps) and twists the strands around their guide.
#pragma once

#include "Core/ParameterContainer.h"
#include "Private/Hair/HairRecords.h"
#include "Private/IFunction.h"
#include "Private/Maps/MeshValueSource.h"
#include "Private/Maps/PlugMapSampler.h"
#include "Private/StrandGroupApplicationTester.h"

#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{
class IHair;
class IPolygonMeshSA;
class StrandPoints;
} // namespace Hirsuvel

namespace Plugins
{
namespace Hirsuvel
{

// Operator id of "GuideCluster".
inline constexpr Core::OperatorType OperatorType_GuideCluster = 5;

// Defaults of the parameters that the host node also uses for its attributes.
inline constexpr float GuideClusterDefaultClusterAmount = 1.0f;
inline constexpr float GuideClusterDefaultTwistAmount = 0.0f;
inline constexpr float GuideClusterDefaultWispAmount = 10.0f;
inline constexpr float GuideClusterDefaultWispOffset = 0.1f;
inline constexpr bool GuideClusterDefaultIsUsingWisps = false;

// Its settings are the parameters of the definition "GuideCluster", set through the setter of their type with the
// Parameter_ indices; the hair, the guides, maps, ramps and per-guide value sources are inputs given through named
// setters. The owner builds one per evaluation, configures it, calls Apply and discards it.
class GuideClusterer : public Core::ParameterContainer
{
public:
    // Parameter indices of the definition "GuideCluster" (types and defaults are the definition's). The ramp
    // parameters are not read: the ramps come through SetClusterCurve and SetTwistCurve.
    enum Parameter : int
    {
        Parameter_ClusterAmount = 0,
        Parameter_TwistAmount = 1,
        Parameter_WispAmount = 2,
        Parameter_WispOffset = 3,
        Parameter_IsUsingWisps = 4,
        Parameter_ClusterCurve = 5,
        Parameter_TwistCurve = 6,
        Parameter_StrandGroup = 7,
    };

    GuideClusterer();
    GuideClusterer(const GuideClusterer&) = delete;
    GuideClusterer& operator=(const GuideClusterer&) = delete;

    // The definition "GuideCluster" (id 5): clusterAmount, twistAmount, wispAmount, wispOffset, isUsingWisps,
    // clusterCurve, twistCurve, strandGroup.
    static const Core::OperatorDefinition& GetDefinition();

    // Clusters the hair in place around its guides; mesh is the distribution mesh (may be null). Returns true on
    // success and when the hair has no strands; false, leaving the hair unchanged, when the hair or the guides are
    // missing (reported as failed checks) or when the hair keeps no guide dependency (logged as a warning); false
    // too when clustering a strand or framing the guides failed (an exception, reported; the other strands are
    // clustered).
    // Strands whose guide cannot be found and strands or guides with fewer than two points are left unchanged.
    bool Apply(const Zantiv::Hirsuvel::IPolygonMeshSA* mesh);

    // The per-strand random number of the wisp distance and the twist phase: the second value of the stream at
    // the strand's id (its index when the hair has no ids), so that it follows the strand whatever other strands
    // exist.
    static float GetStrandRandomNumber(unsigned strandIdOrIndex);

    // Inputs ------------------------------------------------------------------------------------------------------
    // The hair to change and the guides it was interpolated from (neither owned).
    void SetHair(Zantiv::Hirsuvel::IHair* hair) { hair_ = hair; }
    void SetGuides(Zantiv::Hirsuvel::IHair* guides) { guideHair_ = guides; }
    // Maps sampled at the hair's per-strand texture coordinates of channel 0 (each unconnected by default).
    void SetClusterMap(const PlugMapSampler& map) { clusterMap_ = map; }
    void SetWispMap(const PlugMapSampler& map) { wispMap_ = map; }
    void SetTwistMap(const PlugMapSampler& map) { twistMap_ = map; }
    // Ramps along the strand, 0 at the root and 1 at the tip (not owned; null for none).
    void SetClusterCurve(const Zantiv::Hirsuvel::IFunction<float, float>* curve) { clusterCurve_ = curve; }
    void SetTwistCurve(const Zantiv::Hirsuvel::IFunction<float, float>* curve) { twistCurve_ = curve; }
    // Per-guide multipliers read from the guides' channels or the mesh colours (none by default).
    void SetClusterSource(const MeshValueSource& source) { clusterSource_ = source; }
    void SetTwistSource(const MeshValueSource& source) { twistSource_ = source; }
    void SetWispSource(const MeshValueSource& source) { wispSource_ = source; }

private:
    // The parameters, read once at the start of Apply.
    void ReadSettings();

    Zantiv::Hirsuvel::IHair* guideHair_ = nullptr;
    Zantiv::Hirsuvel::IHair* hair_ = nullptr;
    PlugMapSampler clusterMap_;
    PlugMapSampler wispMap_;
    PlugMapSampler twistMap_;
    const Zantiv::Hirsuvel::IFunction<float, float>* clusterCurve_ = nullptr;
    const Zantiv::Hirsuvel::IFunction<float, float>* twistCurve_ = nullptr;
    MeshValueSource clusterSource_;
    MeshValueSource twistSource_;
    MeshValueSource wispSource_;
    float clusterAmount_ = GuideClusterDefaultClusterAmount;
    float twistAmount_ = GuideClusterDefaultTwistAmount;
    bool isUsingWisps_ = GuideClusterDefaultIsUsingWisps;
    float wispOffset_ = GuideClusterDefaultWispOffset;
    float wispAmount_ = GuideClusterDefaultWispAmount;
    int strandGroup_ = 0;

    // What the points of one strand share: its guide, the two strand-to-object transforms and their inverses, the
    // twist transforms between the two strand spaces, the wisp scale and distance and the twist phase.
    struct StrandFrame
    {
        int strand = 0;
        int guide = 0;
        Zantiv::Hirsuvel::StrandTransform H;
        Zantiv::Hirsuvel::StrandTransform Hinv;
        Zantiv::Hirsuvel::StrandTransform G;
        Zantiv::Hirsuvel::StrandTransform A;
        Zantiv::Hirsuvel::StrandTransform B;
        bool twist = false;
        int guideFirstVertex = 0;
        float W = 0.0f;
        float twistPhase = 0.0f;
        float D = 0.0f;
    };

    // The phases of Apply: the maps and value sources, the guides' per-vertex frames for the twist, the random
    // number of every strand, the strand transforms of guides and hair, and the strands themselves (false when
    // one of them failed; reported).
    void PrepareValueSources(const Zantiv::Hirsuvel::IPolygonMeshSA* mesh, int strandCount);
    bool PrepareGuideFrames(const Zantiv::Hirsuvel::IPolygonMeshSA* mesh);
    void DrawRandomNumbers(int strandCount);
    void UpdateStrandTransforms(const Zantiv::Hirsuvel::IPolygonMeshSA* mesh);
    bool ClusterStrands(const Zantiv::Hirsuvel::IPolygonMeshSA* mesh);

    // The index of the strand's guide; -1 when it has none that the guides hold.
    int FindGuide(int strand) const;
    // Clusters the points of strand s in place; false when the strand is left as it is.
    bool ClusterStrand(const Zantiv::Hirsuvel::IPolygonMeshSA* mesh, int s, Zantiv::Hirsuvel::StrandPoints& points,
                       const Zantiv::Hirsuvel::StrandPoints& guidePoints) const;
    // Pulls a point (strand space) towards Go, the guide point at its fraction t of the strand (object space; j is
    // the guide segment), or towards its wisp around it.
    void ClusterPoint(const Zantiv::Hirsuvel::IPolygonMeshSA* mesh, const StrandFrame& frame, float t, int j,
                      const Zantiv::Hirsuvel::Vector3& Go, Zantiv::Hirsuvel::Vector3& point) const;
    // Turns a point around the guide's frame at guide vertex j by the twist at fraction t.
    void TwistPoint(const Zantiv::Hirsuvel::IPolygonMeshSA* mesh, const StrandFrame& frame, float t, int j,
                    Zantiv::Hirsuvel::Vector3& point) const;

    // One random number per strand of the hair (GetStrandRandomNumber), filled by Apply.
    std::vector<float> randomNumbers_;
    // Per-strand texture coordinates of channel 0, refilled by every Apply.
    std::vector<Zantiv::Hirsuvel::Vector3> textureCoordinates_;
    bool twistActive_ = false;
    Zantiv::Hirsuvel::StrandGroupApplicationTester tester_;
};

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
