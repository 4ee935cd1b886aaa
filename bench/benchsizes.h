#pragma once

#include <cstdlib>
#include <vector>

// The CI smoke run uses only the smallest size of each benchmark; ZOLVANE_BENCH_FULL=1 adds
// the full sizes for runs by hand.
inline std::vector<long> benchSizes(long smoke, std::vector<long> full)
{
    const char* env = std::getenv("ZOLVANE_BENCH_FULL");
    if (env && *env && *env != '0')
        return full;
    return {smoke};
}
