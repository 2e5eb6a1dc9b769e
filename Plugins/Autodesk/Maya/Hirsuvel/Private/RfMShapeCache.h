// The hair of hair shapes cached for a RenderMan export, sample by sample, and written as RIB "Curves" statements
// (one per sample, several wrapped in a motion block). One cache serves the process; the export command fills
// and empties it between its calls.
#pragma once

#include <maya/MDagPath.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>

#include <map>
#include <string>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class Hair;

class RfMShapeCache
{
public:
    /// The time of a sample not yet filled.
    static constexpr double UnfilledTime = -1e-8;

    /// One motion sample of one shape.
    struct Sample
    {
        double time = UnfilledTime;
        MString type = "cubic";
        std::vector<float> P;
        std::vector<int> nvertices;
        std::vector<float> width;
        std::vector<float> scalpS;
        std::vector<float> scalpT;
        std::vector<int> index;
    };

    /// The cache of the process, made by the first call.
    static RfMShapeCache* GetCache();

    /// Adds the hair shape with that many empty samples (none for 0 or less). Fails for a shape already cached
    /// and for a node that is no hair shape.
    MStatus AddShape(const MDagPath& shape, int samples);
    /// Fills the first unfilled sample of the shape with its hair at the time; nothing changes when every sample
    /// is filled. Fails for a shape not cached, no hair shape, a shape without output hair and a time already
    /// cached.
    MStatus Cache(const MDagPath& shape, double sampleTime);
    /// The RIB text of the sample at exactly that time. Fails for a shape not cached or a time never cached.
    MStatus EmitSample(const MDagPath& shape, double sampleTime, MString& ribData) const;
    /// The RIB text of every sample in order, inside MotionBegin/MotionEnd when there are several. Fails for a
    /// shape not cached or without samples.
    MStatus Emit(const MDagPath& shape, MString& ribData) const;
    bool Contains(const MDagPath& shape) const;
    void Remove(const MDagPath& shape);
    void Flush();
    /// The keys (partial DAG path names) of the shapes cached, in order.
    MStringArray List() const;

    /// Fills a sample from the hair: strands of fewer than 4 points or a count that does not fit cubic segments
    /// make it linear (with a warning).
    static void FillSample(const Hair& hair, double time, Sample& sample);
    /// The RIB "Curves" statement of a sample, with its line end.
    static std::string SampleText(const Sample& sample);

private:
    std::map<std::string, std::vector<Sample>> shapes_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
