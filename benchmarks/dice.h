#pragma once

#include <cstdint>

// A small deterministic generator, so every run builds the same script.
class Dice {
public:
    explicit Dice(uint64_t seed) : m_state(seed) {}
    uint32_t roll(uint32_t n)
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return uint32_t(m_state >> 33) % n;
    }

private:
    uint64_t m_state;
};
