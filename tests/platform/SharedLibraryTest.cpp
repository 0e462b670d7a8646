/*
 * Looks up functions through typed pointers in a library that is missing, one that lacks some of
 * them and one that has all it is asked for. A failed Take leaves its pointer null, and Reason
 * then tells why; it is empty when nothing failed.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/SharedLibrary.h"

// The libraries the program loads on first use say, in one line, why they cannot serve.
TEST(SharedLibrary, SaysWhyItCannotServe) {
    {
        SharedLibrary missing("libpomuron-test-missing.so.1", "sound", "libmissing");
        int (*function)(int) = nullptr;
        missing.Take(function, "anything");
        EXPECT_EQ(function, nullptr);
        const std::string reason = missing.Reason();
        // rfind from position 0 can match only at the start, so this tests the prefix.
        EXPECT_EQ(reason.rfind("the sound library libmissing cannot be loaded: ", 0), 0u) << reason;
        EXPECT_NE(reason.find("libpomuron-test-missing.so.1"), std::string::npos) << reason;
    }
    {
        SharedLibrary maths("libm.so.6", "loudness", "libm");
        double (*cosine)(double) = nullptr;
        int (*none)(int) = nullptr;
        double (*sine)(double) = nullptr;
        maths.Take(cosine, "cos");
        maths.Take(none, "pomuron_test_no_such_function");
        maths.Take(none, "pomuron_test_nor_this_one");
        // A lookup after failed ones must still succeed, and must leave the recorded reason alone.
        maths.Take(sine, "sin");
        ASSERT_NE(cosine, nullptr);
        ASSERT_NE(sine, nullptr);
        EXPECT_EQ(cosine(0.0), 1.0);
        EXPECT_EQ(none, nullptr);
        // The first function missing is the one named.
        EXPECT_EQ(maths.Reason(), "the loudness library libm.so.6 has no pomuron_test_no_such_function");
    }
    SharedLibrary maths("libm.so.6", "loudness", "libm");
    double (*cosine)(double) = nullptr;
    maths.Take(cosine, "cos");
    EXPECT_EQ(maths.Reason(), "");
    maths.Keep();
}
