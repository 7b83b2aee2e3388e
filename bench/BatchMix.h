#pragma once

// The requests the batch benchmarks repeat, and tools/batch-peer-bench.py with them: every tab,
// strict and lenient, one request a line of bench/batch-mix.jsonl.

#include <cstddef>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

/// `count` request lines of the mix in its order, over and over, each ending in "\n".
inline std::string BatchMixLines(std::size_t count) {
    std::ifstream mix(KVX_BENCH_BATCH_MIX, std::ios::binary);
    std::vector<std::string> requests;
    for (std::string line; std::getline(mix, line);) {
        if (!line.empty()) {
            requests.push_back(line);
        }
    }
    if (requests.empty()) {
        throw std::runtime_error("no requests in " KVX_BENCH_BATCH_MIX);
    }
    std::string lines;
    for (std::size_t i = 0; i < count; ++i) {
        lines += requests[i % requests.size()];
        lines += '\n';
    }
    return lines;
}
