// Seeds, the engine's conversions and the uniform distributions.
#include "NativeTools/Random.h"

#include "NativeTools/Assert.h"

#include <cmath>
#include <stdexcept>

namespace Zantiv
{

namespace
{
constexpr float TwoToMinus32 = 2.3283064365386963e-10f; // 2^-32
constexpr float TwoToMinus31 = 4.6566128730773926e-10f; // 2^-31
constexpr float TwoTo32 = 4294967296.0f;
} // namespace

std::array<std::uint8_t, 16> MakeRandomKey(std::uint32_t domain, std::uint32_t id, std::uint32_t subId,
                                           std::uint32_t stream)
{
    std::array<std::uint8_t, 16> key{};
    key[0] = RandomKeyFixedBytes[0];
    key[1] = RandomKeyFixedBytes[1];
    key[2] = RandomKeyFixedBytes[2];
    key[3] = static_cast<std::uint8_t>(domain);
    key[8] = static_cast<std::uint8_t>(id);
    key[9] = static_cast<std::uint8_t>(id >> 8);
    key[10] = static_cast<std::uint8_t>(subId);
    key[11] = static_cast<std::uint8_t>(subId >> 8);
    key[12] = static_cast<std::uint8_t>(stream);
    key[13] = static_cast<std::uint8_t>(stream >> 8);
    return key;
}

RandomSeed::RandomSeed(std::uint32_t domain, std::uint32_t id, std::uint32_t subId, std::uint32_t stream)
    : stream_(static_cast<std::uint16_t>(stream > 65535u ? 65535u : stream))
{
    const std::array<std::uint8_t, 16> key = MakeRandomKey(domain, id, subId, stream_);
    const AesCounterRandom<AesPath::Dispatch, AesDraw::Word0> expander(key.data(), 0);
    keys_ = expander.GetRoundKeys();
}

float RandomSeed::GetFloatAt(std::uint32_t position) const
{
    AesCounterRandom<AesPath::Dispatch, AesDraw::Word0> core(keys_, position);
    return RandomEngine::WordToFloat(core.Next());
}

void RandomSeed::GetFirstWords(const std::uint64_t* positions, int count, std::uint32_t (*words)[4]) const
{
    if (GetAesFlag())
    {
        EncryptAesFirstBlocksInstructions(keys_, positions, count, words);
    }
    else
    {
        EncryptAesFirstBlocksTable(keys_, positions, count, words);
    }
}

RandomEngine::RandomEngine(const RandomSeed& seed, std::uint64_t position)
    : core_(seed.GetRoundKeys(), position)
{
}

RandomEngine::RandomEngine(std::uint32_t stream)
    : RandomEngine(RandomSeed(0, 0, 0, stream))
{
}

float RandomEngine::WordToFloat(std::uint32_t word)
{
    return static_cast<float>(word) * TwoToMinus32;
}

float RandomEngine::NextSignedFloat()
{
    return static_cast<float>(NextUInt32()) * TwoToMinus31 - 1.0f;
}

double RandomEngine::NextDouble()
{
    return static_cast<double>(NextUInt32()) / 4294967295.0;
}

bool RandomEngine::IsChance(float p, std::uint32_t word)
{
    static const double divisor = std::nextafter(4294967295.0, 1e300);
    return static_cast<double>(p) > static_cast<double>(word) / divisor;
}

ChanceThreshold::ChanceThreshold(float p)
    : count_(0)
{
    // The quotient of the word by a positive constant never falls as the word grows, so the words that make the
    // chance hold are those below the first one that does not: found by bisection.
    std::uint64_t low = 0;                       // every word below low holds
    std::uint64_t high = std::uint64_t(1) << 32; // the first word that does not hold is at most high
    while (low < high)
    {
        const std::uint64_t middle = low + (high - low) / 2;
        if (RandomEngine::IsChance(p, static_cast<std::uint32_t>(middle)))
        {
            low = middle + 1;
        }
        else
        {
            high = middle;
        }
    }
    count_ = low;
}

UniformIntDistribution::UniformIntDistribution(RandomEngine& engine, int maxValue)
    : engine_(&engine)
    , maxValue_(maxValue)
    , limit_(0)
{
    ZANTIV_REQUIRE(maxValue > 0, std::logic_error);
    const auto max = static_cast<std::uint32_t>(maxValue);
    const std::uint32_t r = 4294967295u % max;
    limit_ = r == max - 1 ? 4294967295u : 4294967294u - r;
}

std::uint32_t UniformIntDistribution::operator()()
{
    std::uint32_t word;
    do
    {
        word = engine_->NextUInt32();
    } while (word > limit_);
    return word % static_cast<std::uint32_t>(maxValue_);
}

UniformFloatDistribution::UniformFloatDistribution(RandomEngine& engine, float minValue, float maxValue)
    : engine_(&engine)
    , minValue_(minValue)
    , scale_(0.0f)
{
    ZANTIV_REQUIRE(maxValue >= minValue, std::logic_error);
    float scale = (maxValue - minValue) * TwoToMinus32;
    for (;;)
    {
        const float product = scale * TwoTo32;
        const float top = product + minValue;
        if (!(top > maxValue))
        {
            break;
        }
        scale = std::nextafter(scale, 0.0f);
    }
    scale_ = scale;
}

} // namespace Zantiv
