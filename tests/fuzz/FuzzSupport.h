#pragma once

// Shared by every fuzz target: a check that stops the run when an invariant
// breaks (libFuzzer then saves the input), and a quiet log sink so parsers
// that report rejected input do not flood the fuzzer's output.

#include "tessarine/util/Log.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                                 \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", #condition, __FILE__, __LINE__);          \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)

namespace tessarine::fuzz {

inline void silenceLogs()
{
    static const bool once = [] {
        setLogSink([](const QString &) {});
        return true;
    }();
    (void)once;
}

} // namespace tessarine::fuzz
