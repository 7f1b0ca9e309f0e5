/*
 * Provides one Clock for the whole process, built on first use.
 */
#include "tessarine/util/Clock.h"

namespace tessarine {

Clock &Clock::system()
{
    static Clock clock;
    return clock;
}

} // namespace tessarine
