// Emptying the processor caches between runs, for figures of work done once after other work.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

// Writes over more memory than the processor caches hold. Run between timed runs, it leaves the
// next run to start as a single one does after the user did other things: otherwise a short
// script is worked on wholly from the cache, run after run, where a long one cannot be.
inline void evictCaches()
{
    static std::vector<char> junk(std::size_t(64) << 20);
    for (std::size_t i = 0; i < junk.size(); i += 64)
        junk[i] = char(junk[i] + 1);
    benchmark::ClobberMemory();
}
