#include "Private/NoiseGenerator.h"

#include "NativeTools/Random.h"

#include <cmath>
#include <utility>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
// The fixed seed of the noise tables: key values 1, 1, 0 and stream 1.
const RandomSeed& GetNoiseSeed()
{
    static const RandomSeed seed(1, 1, 0, 1);
    return seed;
}

// Draws a unit vector of n components the way the tables are drawn: fresh n-tuples of signed floats until the
// sum of their squares (single precision, summed in order) is at most 1, then each divided by the square root.
template <int N>
void DrawUnitVector(RandomEngine& engine, float (&out)[N])
{
    float sum = 0.0f;
    do
    {
        sum = 0.0f;
        for (int k = 0; k < N; ++k)
        {
            out[k] = engine.NextSignedFloat();
        }
        for (int k = 0; k < N; ++k)
        {
            sum += out[k] * out[k];
        }
    } while (sum > 1.0f);
    const float root = std::sqrt(sum);
    for (int k = 0; k < N; ++k)
    {
        out[k] = out[k] / root;
    }
}
} // namespace

template <typename T>
const NoiseGenerator<T>& NoiseGenerator<T>::GetInstance()
{
    static const NoiseGenerator instance;
    return instance;
}

template <typename T>
NoiseGenerator<T>::NoiseGenerator()
{
    RandomEngine engine(GetNoiseSeed());
    for (int i = 0; i < noiseGeneratorPeriod; ++i)
    {
        permutation_[i] = i;
        gradients1_[i] = T(engine.NextSignedFloat());
        float two[2];
        DrawUnitVector(engine, two);
        gradients2_[i][0] = T(two[0]);
        gradients2_[i][1] = T(two[1]);
        // The three- and four-dimensional vectors are not used by any evaluation, but their draws decide every
        // later gradient and the shuffle.
        float three[3];
        DrawUnitVector(engine, three);
        float four[4];
        DrawUnitVector(engine, four);
    }
    // Every draw may land anywhere in the table, not only below k.
    UniformIntDistribution distribution(engine, noiseGeneratorPeriod);
    for (int k = noiseGeneratorPeriod - 1; k >= 1; --k)
    {
        const int j = int(distribution());
        std::swap(permutation_[k], permutation_[j]);
    }
    for (int k = 0; k < noiseGeneratorPeriod + 2; ++k)
    {
        permutation_[noiseGeneratorPeriod + k] = permutation_[k];
    }
}

template class NoiseGenerator<float>;
template class NoiseGenerator<double>;

} // namespace Hirsuvel
} // namespace Zantiv
