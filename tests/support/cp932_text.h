#pragma once

// Japanese texts written in a test as UTF-8, turned into the CP932 bytes a document holds.

#include <string>

#include <QString>

#include <gtest/gtest.h>

#include "platform/codec.h"

// The CP932 bytes of a UTF-8 text; a character CP932 cannot hold fails the test.
inline std::string sjis(const char *utf8)
{
    std::string out;
    EXPECT_TRUE(cp932::encode(QString::fromUtf8(utf8), out)) << utf8;
    return out;
}
