#pragma once

#include "TestSupport.h"

#include "tessarine/util/Log.h"

#include <gtest/gtest.h>

namespace tessarine::testing {

// A suite over the shipped King James text, opened once for all its tests,
// with the log lines dropped.
class ShippedKjvTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        setLogSink([](const QString &) {});
        s_kjv = new ShippedKjv;
        s_db = s_kjv->database();
        ASSERT_NE(s_db, nullptr);
    }
    static void TearDownTestSuite()
    {
        delete s_kjv;
        s_kjv = nullptr;
        s_db = nullptr;
    }

    static inline ShippedKjv *s_kjv = nullptr;
    static inline BibleDatabase *s_db = nullptr;
};

} // namespace tessarine::testing
