// Hair as Maya data: scene forms, copies, interface handles and memory.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"

#include "NativeTools/ChunkStreams.h"
#include "NativeTools/Log.h"
#include "NativeTools/MemoryStream.h"
#include "NativeTools/MemoryUsageRegistry.h"
#include "NativeTools/StlStream.h"
#include "Plugins/Autodesk/Maya/ChunkSceneForms.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/MayaChunkStreams.h"

#include <maya/MArgList.h>

#include <algorithm>
#include <istream>
#include <limits>
#include <ostream>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{

constexpr int AsciiFormatVersion = 1;

} // namespace

const MString HairData::TypeName("HairData");

void* HairData::Create()
{
    return new HairData();
}

HairData::HairData()
    : hair_(std::make_shared<Hair>())
{
}

HairData::HairData(const HairData& other)
    : MPxGeometryData()
    , IHairContainer()
    , IInterfaceProvider()
    , IActiveComponent()
    , hair_(other.hair_ != nullptr ? std::make_shared<Hair>(*other.hair_) : std::make_shared<Hair>())
{
}

HairData::~HairData()
{
    hair_.reset();
}

MStatus HairData::readASCII(const MArgList& arguments, unsigned& lastParsedElement)
{
    MStatus status;
    const int version = arguments.asInt(0, &status);
    if (!status)
    {
        return MS::kFailure;
    }
    if (version != AsciiFormatVersion)
    {
        ZANTIV_LOG_WARNING("Unsupported Hair ASCII version {}", version);
        return MS::kFailure;
    }
    if (hair_ == nullptr)
    {
        hair_ = std::make_shared<Hair>();
    }
    const auto stream = ChunkInputStreamMArgList::Create(arguments, 1);
    const bool loaded = hair_->Load(*stream);
    lastParsedElement = unsigned(std::max(stream->GetPosition() - 1, 0));
    return loaded ? MS::kSuccess : MS::kFailure;
}

MStatus HairData::readBinary(std::istream& in, unsigned length)
{
    if (hair_ == nullptr)
    {
        hair_ = std::make_shared<Hair>();
    }
    return ReadBinaryChunks(in, length, [this](IChunkInputStream& chunks) { return hair_->Load(chunks); })
               ? MS::kSuccess
               : MS::kFailure;
}

MStatus HairData::writeASCII(std::ostream& out)
{
    if (hair_ == nullptr)
    {
        return MS::kFailure;
    }
    MArgList arguments;
    {
        const auto stream = ChunkOutputStreamMArgList::Create(arguments);
        if (!hair_->Save(*stream) || stream->HasError())
        {
            return MS::kFailure;
        }
    }
    out << AsciiFormatVersion << ' ';
    return WriteChunkArguments(out, arguments) ? MS::kSuccess : MS::kFailure;
}

MStatus HairData::writeBinary(std::ostream& out)
{
    if (hair_ == nullptr)
    {
        return MS::kFailure;
    }
    StlOutputStream output(out);
    bool saved = false;
    {
        const auto chunks = CreateChunkOutputStream(output);
        saved = hair_->Save(*chunks) && !chunks->HasError();
    }
    return saved && out.good() ? MS::kSuccess : MS::kFailure;
}

void HairData::copy(const MPxData& source)
{
    const auto* other = dynamic_cast<const HairData*>(&source);
    if (other == nullptr || other == this)
    {
        return;
    }
    const std::shared_ptr<Hair> held = other->hair_;
    if (held == nullptr)
    {
        return;
    }
    if (hair_ == nullptr)
    {
        hair_ = std::make_shared<Hair>();
    }
    hair_->Assign(*held);
}

MTypeId HairData::typeId() const
{
    return GetMTypeId<HairData>();
}

MString HairData::name() const
{
    return TypeName;
}

MPxGeometryIterator* HairData::iterator(MObjectArray& components, MObject& component, bool useComponents)
{
    return iterator(components, component, useComponents, false);
}

MPxGeometryIterator* HairData::iterator(MObjectArray&, MObject&, bool, bool) const
{
    return nullptr;
}

void HairData::SetHairContents(const Hair& hair)
{
    if (hair_ == nullptr)
    {
        hair_ = std::make_shared<Hair>();
    }
    hair_->Assign(hair);
}

bool HairData::ReservedQuery()
{
    return true;
}

void HairData::ResetHair()
{
    hair_ = std::make_shared<Hair>();
}

Zantiv::InterfaceHandle HairData::GetInterface(const char*, std::uint32_t id)
{
    if (hair_ == nullptr)
    {
        return {};
    }
    switch (id)
    {
    case InterfaceId_IHair:
        return MakeInterfaceHandle(hair_, static_cast<Zantiv::Hirsuvel::IHair*>(hair_.get()));
    case InterfaceId_IHair__deprecated:
        return MakeInterfaceHandle(hair_, static_cast<Zantiv::Plugins::Hirsuvel::IHair__deprecated*>(hair_.get()));
    default:
        return {};
    }
}

std::int64_t HairData::GetValue(std::int32_t id, void* context)
{
    if (hair_ == nullptr || id != Zantiv::Profile::CounterId_Memory)
    {
        return -1;
    }
    if (context == nullptr)
    {
        return hair_->EstimateMemoryUsage() / std::max<long>(hair_.use_count(), 1);
    }
    auto& registry = *static_cast<Zantiv::Profile::MemoryUsageRegistry*>(context);
    if (!registry.Register(hair_.get(), std::weak_ptr<const void>(hair_), this, "", {}))
    {
        return 0;
    }
    return hair_->GetValue(Zantiv::Profile::CounterId_Memory, context);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
