#pragma once

#include <cstddef>

// Memory for the queued command bytes of a large job: buffers that go back to the system when
// freed. On Linux, buffers of 2 MiB and more are aligned to 2 MiB and advised to be backed by
// huge pages, which spares most of the page faults of filling them.

// Advises the whole 2 MiB pages inside [memory, memory + size) to be backed by huge pages (on
// Linux; elsewhere nothing), for other large buffers that are filled once.
void adviseHugePages(void* memory, std::size_t size);

// A buffer of size bytes, or nullptr when there is no memory. Free it with freeBlockMemory.
char* allocateBlockMemory(std::size_t size);
void freeBlockMemory(char* memory);
