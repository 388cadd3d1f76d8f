#pragma once

#include <cstddef>

// Blocks handed out by operator new and not yet given back, in the whole test program: a test
// that frees what it made finds the count where it was. Linking the live_allocations library
// replaces the global operator new and delete with counting ones.
std::size_t liveAllocations();
