// DynamicsData: the Maya data type through which the hair dynamics node keeps its simulator in the dependency graph.
// The data owns the node's simulator over the simulation library (shared by Maya's copies), makes it, and keeps its
// recorded simulation in scene files.
#pragma once

#include <maya/MPxData.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>

#include <memory>
#include <string>

namespace Zantiv
{
class IChunkInputStream;
namespace Hirsuvel
{
class HairSimulatorBase;
}
} // namespace Zantiv

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// The scene forms: ASCII "2" and the chunk arguments of the simulator's saved state (version 1 has one ignored
/// string argument before them); binary chunk 4 holding the 32-bit version 1, then the state's chunks (without
/// chunk 4 first the data is read as version 1 after its first chunk).
class DynamicsData : public MPxData
{
public:
    static constexpr unsigned TypeNumber = 36;
    static const MString TypeName;

    /// A new data object without a simulator.
    static void* Create();

    DynamicsData() = default;
    ~DynamicsData() override;

    /// Makes a new simulator from the state in the arguments. Fails, keeping no state, for 2 arguments or fewer,
    /// a version that is not an integer (reported) or not 1 or 2 (a Warning "Unsupported DynamicsData ASCII
    /// version <n>"), a simulation library that cannot be used, or chunks that are not a saved state. The last
    /// argument read goes to lastParsedElement.
    MStatus readASCII(const MArgList& arguments, unsigned& lastParsedElement) override;
    /// Makes a new simulator from the state in the length bytes. Fails for a version chunk of fewer than 4 bytes,
    /// a version other than 1 (a Warning "Unsupported DynamicsData binary version <n>"), a simulation library that
    /// cannot be used, or chunks that are not a saved state.
    MStatus readBinary(std::istream& in, unsigned length) override;
    /// The simulator's saved state; fails, writing nothing, without a simulator or a state to save.
    MStatus writeASCII(std::ostream& out) override;
    MStatus writeBinary(std::ostream& out) override;
    /// Shares the source's simulator (other data types are ignored).
    void copy(const MPxData& source) override;
    MTypeId typeId() const override;
    MString name() const override;

    /// Makes a simulator that loads the simulation library from the bin folder beside the plug-in's folder, turned
    /// from the host's Y-up space into the library's Z-up one. It replaces the held simulator only when its
    /// library and model could be made; otherwise the held one stays (none in a new data object).
    void CreateSimulator();
    /// The held simulator (a PriskHairSimulator), or null.
    const std::shared_ptr<::Zantiv::Hirsuvel::HairSimulatorBase>& GetSimulator() const { return simulator_; }

    /// The folder the simulation library is loaded from: "bin" beside the plug-in's load folder.
    static std::wstring GetLibraryFolder();

private:
    /// CreateSimulator, then the state into the new simulator; false without one.
    bool LoadState(IChunkInputStream& stream);
    // The scene forms; the overrides above run them with every exception caught (logged as an error, a failure).
    MStatus ReadAsciiState(const MArgList& arguments, unsigned& lastParsedElement);
    MStatus ReadBinaryState(std::istream& in, unsigned length);
    MStatus WriteAsciiState(std::ostream& out);
    MStatus WriteBinaryState(std::ostream& out);

    std::shared_ptr<::Zantiv::Hirsuvel::HairSimulatorBase> simulator_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
