#pragma once

// EMBER_BENCH_ITERATIONS=N in the environment runs every benchmark for exactly N iterations
// instead of a timed number: the scenes change as they run, so instruction counts (under
// callgrind) only compare between builds over the same iterations.

#include <benchmark/benchmark.h>

#include <cstdlib>

inline void fixedIterationsFromEnvironment(benchmark::internal::Benchmark* b) {
    const char* text = std::getenv("EMBER_BENCH_ITERATIONS");
    const long long n = text ? std::atoll(text) : 0;
    if (n > 0) {
        b->Iterations(n);
    }
}
