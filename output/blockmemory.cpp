#include "output/blockmemory.h"

#include <cstdint>
#include <cstdlib>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

} // namespace

// The C library maps large buffers (always those of 32 MiB and more) on their own and unmaps
// them when they are freed.
char* allocateBlockMemory(std::size_t size)
{
#ifdef __linux__
    if (size >= kHugePage) {
        const std::size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
        auto* memory = static_cast<char*>(std::aligned_alloc(kHugePage, rounded));
        if (memory)
            adviseHugePages(memory, rounded);
        return memory;
    }
#endif
    return static_cast<char*>(std::malloc(size));
}

void freeBlockMemory(char* memory)
{
    std::free(memory);
}

void adviseHugePages(void* memory, std::size_t size)
{
#ifdef __linux__
    const auto start = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t first = (start + kHugePage - 1) / kHugePage * kHugePage;
    const std::uintptr_t end = (start + size) / kHugePage * kHugePage;
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
    (void)memory;
    (void)size;
#endif
}
