#pragma once
// Non-cryptographic random numbers: each user owns one MT19937 generator
// state, seeded from the operating system's random device. A state belongs to
// one thread at a time.
#include <random>

namespace Vesk::System {

class CRandomState {
public:
    // Never seeded: the engine's default seed 5489.
    CRandomState() = default;
    explicit CRandomState(unsigned int seed) : m_engine(seed) {}

    std::mt19937& GetEngine() { return m_engine; }

private:
    std::mt19937 m_engine;
};

// Seeds the engine with one 32-bit value read from "/dev/urandom" (opened
// once per thread and kept until the thread ends).
void SeedRandomEngine(CRandomState& state);
// (max - min) * (u * 2^-32) + min in single precision: from min to max inclusive.
float RandomFloat(CRandomState& state, float min, float max);
// (max - min) * (u / (2^32 - 1)) + min: from min to max inclusive.
double RandomDouble(CRandomState& state, double min, double max);
// min + u % (max - min): from min to max - 1. min when max <= min or when
// max - min does not fit an int.
int RandomInt(CRandomState& state, int min, int max);

} // namespace Vesk::System
