// Capture files: version 4 is written (made in memory, then saved atomically); versions 4, 3, 2 and 1 are read in
// turn, each after the checks of CaptureFileCheck.
#include "NativeTools/Log.h"
#include "Platform/AtomicSave/AtomicFileWriter.h"
#include "Zuvo/solver/CaptureFileCheck.h"
#include "Zuvo/solver/GlobalId.h"
#include "Zuvo/solver/H5DataTypes.h"
#include "Zuvo/solver/StateCapture.h"

#include <H5Cpp.h>

#include <atomic>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace Zantiv
{
namespace Zuvo
{

static_assert(sizeof(StateCapture::MeshLength) == sizeof(hvl_t), "a mesh view is HDF5's variable-length record");
static_assert(sizeof(StateCapture::MeshRecord) == 120, "the file's mesh element has 120 bytes");

namespace StateCaptureFileDetail
{

bool FileExists(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0;
}

void LogFailure(const std::string& detail, const std::string& path)
{
    ZANTIV_LOG_ERROR("{}; filePath: {}", detail.empty() ? std::string("Unknown exception") : detail, path);
}

// A rank-1 dataset of the records, written in one call.
template <class Record>
H5::DataSet WriteDataset(H5::H5File& file, const std::string& name, const H5::CompType& type,
                         const std::vector<Record>& records)
{
    const hsize_t count = records.size();
    const H5::DataSpace space(1, &count);
    H5::DataSet dataset = file.createDataSet(name, type, space);
    if (count > 0)
    {
        dataset.write(records.data(), type);
    }
    return dataset;
}

// Every element of a rank-1 dataset, starting from the prototype record (members the file lacks keep its values),
// once the check has found the dataset sound.
template <class Record>
std::vector<Record> ReadDataset(const H5::H5File& file, const CaptureFileCheck& check, const std::string& name,
                                const H5::CompType& type, const Record& prototype)
{
    check.Object(file, name);
    const H5::DataSet dataset = file.openDataSet(name);
    std::vector<Record> records(check.Records(dataset, name, type), prototype);
    if (!records.empty())
    {
        dataset.read(records.data(), type);
    }
    return records;
}

StateCapture::MeshLength ViewOf(const void* data, std::size_t length)
{
    return StateCapture::MeshLength{length, const_cast<void*>(data)};
}

// The variable-length views of the descriptions' arrays, for writing.
std::vector<StateCapture::MeshRecord> MeshRecordsOf(const std::vector<StateCapture::PolygonMeshDescription>& meshes)
{
    std::vector<StateCapture::MeshRecord> records(meshes.size(), StateCapture::MeshRecord{});
    for (std::size_t i = 0; i < meshes.size(); ++i)
    {
        records[i].vertices = ViewOf(meshes[i].vertices.data(), meshes[i].vertices.size());
        records[i].faces = ViewOf(meshes[i].faces.data(), meshes[i].faces.size());
        records[i].vertexVelocities = ViewOf(meshes[i].vertexVelocities.data(), meshes[i].vertexVelocities.size());
    }
    return records;
}

template <class T>
std::vector<T> CopyOf(const StateCapture::MeshLength& view)
{
    const T* data = static_cast<const T*>(view.pointer);
    return data != nullptr ? std::vector<T>(data, data + view.length) : std::vector<T>();
}

// Reads the mesh dataset, once the check has found it and the heap objects of its sequences sound, and hands the
// memory HDF5 allocated for the variable-length members back to it, also after a failed read.
std::vector<StateCapture::PolygonMeshDescription> ReadMeshes(const H5::H5File& file, const CaptureFileCheck& check,
                                                             const H5DataTypes& types)
{
    const std::string name = types.GetPolygonMeshesDatasetName();
    check.Object(file, name);
    const H5::DataSet dataset = file.openDataSet(name);
    const std::size_t count = check.Records(dataset, name, types.GetPolygonMeshType());
    check.Sequences(dataset, name, count,
                    {{"Zuvo.PolygonMesh.vertices", sizeof(Zuvo_Vector3)},
                     {"Zuvo.PolygonMesh.faces", sizeof(std::uint32_t)},
                     {"Zuvo.PolygonMesh.vertexVelocities", sizeof(Zuvo_Vector3)}});
    std::vector<StateCapture::MeshRecord> records(count, StateCapture::MeshRecord{});
    if (records.empty())
    {
        return {};
    }
    const H5::DataSpace space = dataset.getSpace();
    struct Reclaim
    {
        ~Reclaim() { H5Dvlen_reclaim(type.getId(), space.getId(), H5P_DEFAULT, records.data()); }
        std::vector<StateCapture::MeshRecord>& records;
        const H5::DataType& type;
        const H5::DataSpace& space;
    } reclaim{records, types.GetPolygonMeshType(), space};
    dataset.read(records.data(), types.GetPolygonMeshType());
    std::vector<StateCapture::PolygonMeshDescription> meshes(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        meshes[i].vertices = CopyOf<Zuvo_Vector3>(records[i].vertices);
        meshes[i].faces = CopyOf<std::uint32_t>(records[i].faces);
        meshes[i].vertexVelocities = CopyOf<Zuvo_Vector3>(records[i].vertexVelocities);
    }
    return meshes;
}

// The file is made in memory and written out whole by the atomic-save layer: the library never writes to the disk,
// so that a full disk fails the save there, before anything of the library is left half closed.
H5::FileAccPropList InMemoryAccess()
{
    H5::FileAccPropList access;
    if (H5Pset_fapl_core(access.getId(), 64 * 1024, false) < 0)
    {
        throw H5::PropListIException("InMemoryAccess", "cannot make files in memory");
    }
    return access;
}

// The library tells open files apart by name, also those only in memory.
std::string InMemoryName()
{
    static std::atomic<unsigned> serial{0};
    return "zuvo-capture-" + std::to_string(::getpid()) + "-" + std::to_string(serial.fetch_add(1));
}

// Versions before 4 store a single radius and versions before 3 no inertia moments: whatever the file holds in
// those places of its records is not data.
void ClearFieldsOutsideVersion(std::vector<Zuvo_ParticleDescription>& particles, int version)
{
    for (Zuvo_ParticleDescription& particle : particles)
    {
        particle.reserved = 0;
        if (version < 4)
        {
            particle.radius[1] = 0.0f;
            particle.radius[2] = 0.0f;
        }
        if (version < 3)
        {
            particle.inertiaMoment = Zuvo_Vector3{};
        }
    }
}

Zuvo_ParticleDescription ParticlePrototype()
{
    Zuvo_ParticleDescription prototype{};
    prototype.rotation = Zuvo_Quaternion{{0.0f, 0.0f, 0.0f, 1.0f}};
    return prototype;
}

} // namespace StateCaptureFileDetail

using namespace StateCaptureFileDetail;

bool StateCapture::WriteToFile(const std::string& path) const
{
    std::string image;
    try
    {
        image = FileImage();
    }
    catch (const H5::Exception& error)
    {
        LogFailure(H5ErrorText(error), path);
        return false;
    }
    std::string error;
    if (!ReplaceFileContent(path, image, &error))
    {
        LogFailure(error, path);
        return false;
    }
    return true;
}

std::string StateCapture::FileImage() const
{
    const H5DataTypes& types = H5DataTypes::ForVersion(4);
    H5::Exception::dontPrint();
    H5::H5File file(InMemoryName(), H5F_ACC_TRUNC, H5::FileCreatPropList::DEFAULT, InMemoryAccess());
    file.createGroup(types.GetGroupName()).close();
    H5::DataSet particles = WriteDataset(file, types.GetParticlesDatasetName(), types.GetParticleType(), particles_);
    const std::int32_t copyMeshData = copyMeshData_ ? 1 : 0;
    particles.createAttribute(types.GetCopyMeshDataAttributeName(), H5::PredType::NATIVE_INT, H5::DataSpace())
        .write(H5::PredType::NATIVE_INT, &copyMeshData);
    particles.close();
    WriteDataset(file, types.GetConstraintsDatasetName(), types.GetConstraintType(), constraints_).close();
    WriteDataset(file, types.GetPolygonMeshesDatasetName(), types.GetPolygonMeshType(), MeshRecordsOf(meshes_)).close();
    file.flush(H5F_SCOPE_GLOBAL);
    const ssize_t size = H5Fget_file_image(file.getId(), nullptr, 0);
    std::string image(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    if (size <= 0 || H5Fget_file_image(file.getId(), image.data(), image.size()) != size)
    {
        throw H5::FileIException("StateCapture::FileImage", "cannot take the image of the file");
    }
    file.close();
    return image;
}

std::unique_ptr<StateCapture> StateCapture::CreateFromFile(const std::string& path)
{
    if (!FileExists(path))
    {
        ZANTIV_LOG_ERROR("Capture file does not exist: {}", path);
        return nullptr;
    }
    for (int version = 4; version > 1; --version)
    {
        if (auto capture = CreateFromFileVersion(path, version))
        {
            return capture;
        }
        ZANTIV_LOG_INFO("v{} capture load from file {} failed, trying v{}", version, path, version - 1);
    }
    return CreateFromFileVersion(path, 1);
}

std::unique_ptr<StateCapture> StateCapture::CreateFromFileVersion(const std::string& path, int version)
{
    auto capture = std::make_unique<StateCapture>();
    try
    {
        capture->ReadFile(path, version);
        return capture;
    }
    catch (const H5::Exception& error)
    {
        LogFailure(H5ErrorText(error), path);
    }
    catch (const std::exception& error)
    {
        LogFailure(error.what(), path);
    }
    return nullptr;
}

void StateCapture::ReadFile(const std::string& path, int version)
{
    const H5DataTypes& types = H5DataTypes::ForVersion(version);
    H5::Exception::dontPrint();
    const CaptureFileCheck check(path);
    const H5::H5File file(path, H5F_ACC_RDONLY);
    check.Object(file, types.GetGroupName());
    const std::string particlesName = types.GetParticlesDatasetName();
    particles_ = ReadDataset(file, check, particlesName, types.GetParticleType(), ParticlePrototype());
    ClearFieldsOutsideVersion(particles_, version < 1 || version > 4 ? 4 : version);
    std::int32_t copyMeshData = 0;
    {
        const H5::Attribute flag = file.openDataSet(particlesName).openAttribute(types.GetCopyMeshDataAttributeName());
        check.Flag(flag, particlesName + "/" + types.GetCopyMeshDataAttributeName());
        flag.read(H5::PredType::NATIVE_INT, &copyMeshData);
    }
    copyMeshData_ = copyMeshData != 0;
    constraints_ = ReadDataset(file, check, types.GetConstraintsDatasetName(), types.GetConstraintType(),
                               Zuvo_ConstraintDescription{});
    if (version == 1)
    {
        for (Zuvo_ConstraintDescription& constraint : constraints_)
        {
            constraint.stiffness[1] = constraint.stiffness[0];
            constraint.stiffness[2] = constraint.stiffness[0];
        }
    }
    if (!copyMeshData_)
    {
        // Handle values of another process: never to be taken for meshes of this one.
        for (Zuvo_ParticleDescription& particle : particles_)
        {
            particle.polygonMesh = nullptr;
        }
    }
    KeepConstraintsOfCapturedParticles();
    meshes_ = ReadMeshes(file, check, types);
}

} // namespace Zuvo
} // namespace Zantiv
