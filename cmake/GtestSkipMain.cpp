// The test programs' main: GoogleTest's own, except that a run in which every test skipped
// itself (no display, no WHEELIE_ALL_LEVELS=1, no PostgreSQL) exits with SkipExitCode, so ctest,
// told so by SKIP_RETURN_CODE, lists it as skipped instead of passed.
#include <gtest/gtest.h>

namespace {
constexpr int SkipExitCode = 77;
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    // --gtest_list_tests runs nothing and must still succeed, so "all skipped" needs a test that ran.
    if (result == 0 && run.test_to_run_count() > 0 && run.skipped_test_count() == run.test_to_run_count())
        return SkipExitCode;
    return result;
}
