// Writing scene files: the records as MEL commands (ASCII) or as tagged, length-prefixed chunks ending in a
// checksum (binary). Files are written beside the target and renamed over it once complete.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include <maya/MAngle.h>
#include <maya/MDistance.h>
#include <maya/MTime.h>

#include "Platform/Maya/src/commands/UnitNames.h"
#include "Platform/Maya/src/graph/Attribute.h"
#include "Platform/Maya/src/graph/BinaryIO.h"
#include "Platform/Maya/src/graph/DataObjects.h"
#include "Platform/Maya/src/graph/Session.h"
#include "Platform/Maya/src/io/SceneBinary.h"
#include "Platform/Maya/src/io/SceneFile.h"
#include "Platform/Maya/src/io/SceneRecords.h"

namespace MayaHost
{
namespace
{
std::string Argument(const AttrArgument& arg)
{
    switch (arg.kind)
    {
    case AttrArgument::kFlag:
        return arg.text;
    case AttrArgument::kString:
        return QuoteMel(arg.text);
    default:
        return FormatMelNumber(arg.number);
    }
}

std::string UnitsLine()
{
    std::string time = UnitName(MTime::uiUnit(), false);
    return "currentUnit -l " + UnitName(MDistance::uiUnit(), false) + " -a " + UnitName(MAngle::uiUnit(), false) +
           " -t " + (time.empty() ? "film" : time) + ";\n";
}

MStatus WriteAscii(const SceneRecords& records, const std::string& displayName, std::ostream& out)
{
    out << "//Maya ASCII 2019 scene\n";
    out << "//Name: " << displayName << "\n";
    out << "//Codeset: UTF-8\n";
    out << "requires maya \"2019\";\n";
    for (const auto& r : records.requires)
        out << "requires " << QuoteMel(r.first) << " " << QuoteMel(r.second) << ";\n";
    out << UnitsLine();
    out << "fileInfo \"application\" \"maya\";\n";
    out << "fileInfo \"product\" \"Maya headless host\";\n";
    for (const auto& node : records.nodes)
    {
        out << "createNode " << node.type << " -n " << QuoteMel(node.name);
        if (!node.parent.empty())
            out << " -p " << QuoteMel(node.parent);
        out << ";\n";
        for (const auto& args : node.addAttrs)
        {
            out << "\taddAttr";
            for (const auto& arg : args)
                out << " " << Argument(arg);
            out << " " << QuoteMel(node.name) << ";\n";
        }
        for (const auto& set : node.sets)
        {
            out << "\tsetAttr";
            if (set.lock)
                out << " -l true";
            out << " " << QuoteMel(set.plug);
            if (set.hasValue)
            {
                if (set.value.data)
                {
                    out << " -type " << QuoteMel(set.value.data->typeName()) << " ";
                    MStatus s;
                    try
                    {
                        s = set.value.data->writeASCII(out);
                    }
                    catch (const std::exception& e)
                    {
                        s = MStatus(MS::kFailure, e.what());
                    }
                    catch (...)
                    {
                        s = MStatus(MS::kFailure, "unknown exception");
                    }
                    if (!s)
                        return MStatus(MS::kFailure, "the value of " + node.name + set.plug +
                                                         " could not be written: " + s.errorString().asChar());
                }
                else
                {
                    unsigned n = NumericComponentCount(set.value.numeric);
                    for (unsigned i = 0; i < n; ++i)
                        out << " " << FormatMelNumber(set.attribute->component(i)->toUI(set.value.get(i)));
                }
            }
            out << ";\n";
        }
    }
    for (const auto& instance : records.instances)
        out << "parent -add -s " << QuoteMel(instance.first) << " " << QuoteMel(instance.second) << ";\n";
    for (const auto& connection : records.connections)
        out << "connectAttr " << QuoteMel(connection.first) << " " << QuoteMel(connection.second) << ";\n";
    out << "// End of " << displayName << "\n";
    return out ? MStatus(MS::kSuccess) : MStatus(MS::kFailure, "writing failed");
}

void Chunk(std::ostream& out, const char* tag, const std::string& payload)
{
    out.write(tag, 4);
    BinaryWriter w(out);
    w.u32(static_cast<std::uint32_t>(payload.size()));
    w.bytes(payload);
}

MStatus WriteBinaryStream(const SceneRecords& records, std::ostream& file)
{
    std::ostringstream out(std::ios::binary);
    out.write(kSceneBinaryMagic, sizeof kSceneBinaryMagic);
    BinaryWriter header(out);
    header.u32(kSceneBinaryVersion);
    {
        std::ostringstream p(std::ios::binary);
        BinaryWriter w(p);
        w.str("2019");
        w.u32(static_cast<std::uint32_t>(MDistance::uiUnit()));
        w.u32(static_cast<std::uint32_t>(MAngle::uiUnit()));
        w.u32(static_cast<std::uint32_t>(MTime::uiUnit()));
        Chunk(out, kChunkHead, p.str());
    }
    for (const auto& r : records.requires)
    {
        std::ostringstream p(std::ios::binary);
        BinaryWriter w(p);
        w.str(r.first);
        w.str(r.second);
        Chunk(out, kChunkRequires, p.str());
    }
    for (const auto& node : records.nodes)
    {
        {
            std::ostringstream p(std::ios::binary);
            BinaryWriter w(p);
            w.str(node.type);
            w.str(node.name);
            w.str(node.parent);
            Chunk(out, kChunkCreate, p.str());
        }
        for (const auto& args : node.addAttrs)
        {
            std::ostringstream p(std::ios::binary);
            BinaryWriter w(p);
            w.str(node.name);
            w.u32(static_cast<std::uint32_t>(args.size()));
            for (const auto& arg : args)
            {
                w.u8(arg.kind);
                if (arg.kind == AttrArgument::kNumber)
                    w.f64(arg.number);
                else
                    w.str(arg.text);
            }
            Chunk(out, kChunkAddAttr, p.str());
        }
        for (const auto& set : node.sets)
        {
            std::ostringstream p(std::ios::binary);
            BinaryWriter w(p);
            w.str(node.name);
            w.str(set.plug);
            w.u8(static_cast<std::uint8_t>((set.lock ? 1 : 0) | (set.hasValue ? 2 : 0)));
            if (set.hasValue)
            {
                if (set.value.data)
                {
                    w.u8(1);
                    w.str(set.value.data->typeName());
                    std::ostringstream data(std::ios::binary);
                    MStatus s;
                    try
                    {
                        s = set.value.data->writeBinary(data);
                    }
                    catch (const std::exception& e)
                    {
                        s = MStatus(MS::kFailure, e.what());
                    }
                    catch (...)
                    {
                        s = MStatus(MS::kFailure, "unknown exception");
                    }
                    if (!s)
                        return MStatus(MS::kFailure, "the value of " + node.name + set.plug +
                                                         " could not be written: " + s.errorString().asChar());
                    w.str(data.str());
                }
                else
                {
                    w.u8(0);
                    w.u8(static_cast<std::uint8_t>(set.value.numeric));
                    unsigned n = NumericComponentCount(set.value.numeric);
                    w.u8(static_cast<std::uint8_t>(n));
                    for (unsigned i = 0; i < n; ++i)
                        w.f64(set.value.get(i));
                }
            }
            Chunk(out, kChunkSetAttr, p.str());
        }
    }
    for (const auto& instance : records.instances)
    {
        std::ostringstream p(std::ios::binary);
        BinaryWriter w(p);
        w.str(instance.first);
        w.str(instance.second);
        Chunk(out, kChunkInstance, p.str());
    }
    for (const auto& connection : records.connections)
    {
        std::ostringstream p(std::ios::binary);
        BinaryWriter w(p);
        w.str(connection.first);
        w.str(connection.second);
        Chunk(out, kChunkConnect, p.str());
    }
    std::string body = out.str();
    std::ostringstream end(std::ios::binary);
    BinaryWriter w(end);
    w.u64(SceneChecksum(body.data(), body.size()));
    Chunk(out, kChunkEnd, end.str());
    std::string all = out.str();
    file.write(all.data(), static_cast<std::streamsize>(all.size()));
    return file ? MStatus(MS::kSuccess) : MStatus(MS::kFailure, "writing failed");
}

std::string BaseName(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

std::uint64_t SceneChecksum(const char* data, std::size_t size)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (std::size_t i = 0; i < size; ++i)
    {
        hash ^= static_cast<unsigned char>(data[i]);
        hash *= 1099511628211ull;
    }
    return hash;
}

MStatus WriteSceneBinary(Scene& scene, std::string& bytes)
{
    SceneRecords records;
    MStatus status = CollectSceneRecords(scene, nullptr, records);
    if (!status)
        return status;
    std::ostringstream out(std::ios::binary);
    status = WriteBinaryStream(records, out);
    bytes = out.str();
    return status;
}

MStatus WriteScene(Scene& scene, const std::string& path, SceneFormat format, const std::vector<Node*>* only)
{
    if (path.empty())
        return MStatus(MS::kInvalidParameter, "no file name to save to");
    SceneRecords records;
    MStatus status = CollectSceneRecords(scene, only, records);
    if (!status)
        return status;

    std::string folder = ".";
    std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos)
        folder = slash == 0 ? "/" : path.substr(0, slash);
    std::string pattern =
        (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "." + BaseName(path) + ".tmpXXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return MStatus(MS::kFailure, "cannot write in " + folder + ": " + std::strerror(errno));
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    std::string tempPath(temp.data());
    {
        std::ofstream out(tempPath, std::ios::binary | std::ios::trunc);
        if (!out)
            status = MStatus(MS::kFailure, "cannot open " + tempPath + " for writing");
        else if (format == SceneFormat::kAscii)
            status = WriteAscii(records, BaseName(path), out);
        else
            status = WriteBinaryStream(records, out);
        if (status)
        {
            out.flush();
            if (!out)
                status = MStatus(MS::kFailure, "writing " + path + " failed");
        }
    }
    if (status && std::rename(tempPath.c_str(), path.c_str()) != 0)
        status = MStatus(MS::kFailure, "cannot replace " + path + ": " + std::strerror(errno));
    if (!status)
        std::remove(tempPath.c_str());
    return status;
}

} // namespace MayaHost
