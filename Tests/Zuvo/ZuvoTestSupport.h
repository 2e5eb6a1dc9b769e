// Helpers shared by the solver tests: a logger that keeps what the solver logs, and description builders.
#pragma once

#include "NativeTools/GlobalLogger.h"
#include "NativeTools/IWriter.h"
#include "NativeTools/Logger.h"
#include "NativeTools/StringTools.h"
#include "Zuvo/solver/Zuvo.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace ZuvoTesting
{

/// Installs, for its lifetime, a logger of the given threshold that keeps each record's level and text.
class LogCapture
{
public:
    explicit LogCapture(Zantiv::Log::Level threshold = Zantiv::Log::Level::Info)
        : logger_(threshold)
        , writer_(std::make_shared<Writer>())
    {
        logger_.writers.push_back(writer_);
        Zantiv::Log::SetLogger(&logger_);
    }
    ~LogCapture() { Zantiv::Log::SetLogger(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::pair<int, std::string>> Records() const
    {
        std::lock_guard<std::mutex> lock(writer_->mutex);
        return writer_->records;
    }

    /// How many records of the level carry exactly this text.
    /// Levels as numbers: 2 Error, 3 Warning, 4 Info, 5 Verbose, 6 Debug.
    int Count(int level, const std::string& text) const
    {
        const auto records = Records();
        return static_cast<int>(std::count(records.begin(), records.end(), std::make_pair(level, text)));
    }

    bool Has(int level, const std::string& text) const { return Count(level, text) > 0; }

private:
    struct Writer : Zantiv::Log::IWriter
    {
        void Write(const Zantiv::Log::Record& record) override
        {
            std::lock_guard<std::mutex> lock(mutex);
            records.emplace_back(static_cast<int>(record.level), Zantiv::ToNarrowString(record.message));
        }
        mutable std::mutex mutex;
        std::vector<std::pair<int, std::string>> records;
    };

    Zantiv::Log::Logger logger_;
    std::shared_ptr<Writer> writer_;
};

inline Zuvo_Vector3 V3(float x, float y, float z)
{
    return Zuvo_Vector3{{x, y, z}};
}

/// A PBD particle at x with mass 1 and radius 0.1.
inline Zuvo_ParticleDescription Particle(float x, float y, float z, float mass = 1.0f)
{
    Zuvo_ParticleDescription description{};
    description.x = V3(x, y, z);
    description.mass = mass;
    description.radius = V3(0.1f, 0.1f, 0.1f);
    description.type = ParticleType_PBD_Particle;
    description.rotation = Zuvo_Quaternion{{0, 0, 0, 1}};
    return description;
}

inline Zuvo_ConstraintDescription Constraint(Zuvo_ConstraintType type, std::initializer_list<Zuvo_GlobalId> ids,
                                             float stiffness = 1.0f)
{
    Zuvo_ConstraintDescription description{};
    description.type = type;
    std::copy(ids.begin(), ids.end(), description.particleIds.data);
    description.stiffness = V3(stiffness, stiffness, stiffness);
    return description;
}

} // namespace ZuvoTesting
