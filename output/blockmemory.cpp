#include "output/blockmemory.h"

#include <cstdlib>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

void adviseHugePages(char* memory, std::size_t size)
{
#ifdef __linux__
    madvise(memory, size, MADV_HUGEPAGE);
#else
    (void)memory;
    (void)size;
#endif
}

} // namespace

// The C library maps large buffers (always those of 32 MiB and more) on their own and unmaps
// them when they are freed.
char* allocateBlockMemory(std::size_t size)
{
    if (size < kHugePage)
        return static_cast<char*>(std::malloc(size));
    const std::size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
    auto* memory = static_cast<char*>(std::aligned_alloc(kHugePage, rounded));
    if (memory)
        adviseHugePages(memory, rounded);
    return memory;
}

void freeBlockMemory(char* memory)
{
    std::free(memory);
}
