#pragma once

namespace tessarine {

// This process's resident memory (VmRSS) in MiB; -1 where /proc cannot be read.
double residentMiB();

} // namespace tessarine
