#pragma once

#include <QByteArray>

namespace tessarine {

// Where the process's resident memory lies, for the measurements: Mesa (the
// OpenGL driver and the LLVM it compiles shaders with), Qt's libraries and
// plugins, this program's own code, fonts, other libraries, and the heap
// with the anonymous mappings (our data, and Qt's and Mesa's objects).
struct MemoryParts
{
    double mesa = 0;
    double qt = 0;
    double program = 0;
    double fonts = 0;
    double otherLibraries = 0;
    double heapAndAnonymous = 0;
    double total = 0;
};

// Read from /proc/self/smaps, in MiB.
MemoryParts memoryParts();

// "Mesa 63.1, Qt 24.0, ..." in MiB.
QByteArray describe(const MemoryParts &parts);

// Notes the resident memory as a stage of start-up ends ("Qt and OpenGL",
// "the boxes and the database", "the views"); printStages() prints each
// stage's growth.
void noteStartupStage(const char *name);
void printStartupStages();

} // namespace tessarine
