// HairClusterNode: the stack node that gathers the strands of a hair into clusters around strands picked at random,
// with a profile along the strand from a ramp. The viewport and renders use clusterers of their own; the render
// clusters can be generated on request and kept in the node (and its scene file) for every later render.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/OperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/StrandsOperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaRenderRepresentable.h"

#include "Private/Operators/Strands/GlobalCluster.h"
#include "Private/Operators/Strands/HairClusterer.h"

#include <map>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class HairClusterNode : public OperatorNode<HairClusterNode>, public MayaRenderRepresentable
{
public:
    static constexpr unsigned TypeNumber = 16;
    static constexpr const char* TypeName = "HairClusterNode";

    HairClusterNode();

    /// A new node (not read from a file) gets the linear ramp (0, 1), (0.5, 0.45), (1, 0); a failure to set it is
    /// reported and the node is set up all the same.
    void postConstructor() override;
    /// A dirtied ramp entry makes the profile be read again. A dirtied "rememberClusters" empties the render
    /// clusters and, once Maya is idle, the cache attributes (value true) or regenerates the cache (value false).
    void PreEvaluationDirtyPlug(const MPlug& plug) override;

    std::string GetOperatorName() const override { return "HairCluster"; }
    /// Clusters the output with the render or the viewport clusterer; a profile that cannot be read gives its
    /// failed status, the output left as the input.
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    /// Empties the render clusters and the cache attributes; with regenerate, evaluates the output as a render
    /// would (the global rendering state switched on meanwhile and restored on every exit) and stores the render
    /// clusters made in the cache attributes. Always succeeds. Not to be called from dirty propagation.
    MStatus GenerateClusters(bool regenerate);
    /// Reads the ramp into the profile keys (sorted by position) unless they are current; a ramp that cannot be
    /// read is reported and its status returned, the keys left as they were.
    MStatus ValidateGlobalCluster();
    /// Writes the render clusterer's centres and assignments into the two cache attributes.
    void WriteClusterCache();

    const ::Zantiv::Plugins::Hirsuvel::HairClusterer& GetRenderClusterer() const { return renderClusterer_; }
    const ::Zantiv::Plugins::Hirsuvel::HairClusterer& GetViewportClusterer() const { return viewportClusterer_; }
    const ::Zantiv::Plugins::Hirsuvel::GlobalCluster& GetClusteringParameters() const { return clusteringParameters_; }

    static MObject ClusterRampAttribute;
    static MObject ClusterCountAttribute;
    static MObject RandomSeedAttribute;
    static MObject UseUvAttribute;
    static MObject ClusterMultiplierAttribute;
    static MObject DistanceThresholdAttribute;
    static MObject ThresholdMultiplierAttribute;
    static MObject CachedClusterIndicesAttribute;
    static MObject CachedStrandClusterIndicesAttribute;
    static MObject UseRenderCacheAttribute;
    static MObject StrandGroupAttribute;
    static StrandsPorts Ports;
    static std::map<std::int32_t, MObject> ParameterMap;
    static const AttributeTable Attributes;

private:
    /// Loads the cached render clusters when they fit the strand count, else empties the render clusterer.
    void LoadCachedRenderClusters(MDataBlock& data);
    /// Queues the work a dirtied "rememberClusters" asks for, to run once Maya is idle.
    void QueueCacheUpdate(bool remember) const;

    ::Zantiv::Plugins::Hirsuvel::GlobalCluster clusteringParameters_;
    ::Zantiv::Plugins::Hirsuvel::HairClusterer renderClusterer_;
    ::Zantiv::Plugins::Hirsuvel::HairClusterer viewportClusterer_;
    bool isClusterCurveValid_ = false;
    int rootCount_ = -1;
    bool isGeneratingRenderClusters_ = false;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
