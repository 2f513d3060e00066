// The owner's lock on a store: a held lock is reported with its holder, never taken, and what
// a reader or a closed owner leaves behind never blocks the next owner.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/store/Store.hpp"
#include "engine/store/StoreFileLock.hpp"
#include "tests/engine/store/TempDir.hpp"

namespace engine::sqlite {
namespace {

namespace fs = std::filesystem;
using engine::testing::readAll;
using engine::testing::TempDir;
using State = StoreFileLock::State;

TEST(StoreFileLock, AHeldLockIsReportedWithItsHolderAndFreedWhenItsOwnerGoes) {
    TempDir dir;
    const std::string lockFile = storeLockFile(dir.file("progress.db"));
    int holder = -1;
    std::string why;
    {
        StoreFileLock owner;
        ASSERT_EQ(owner.take(lockFile, holder, why), State::Taken) << why;
        EXPECT_EQ(readAll(lockFile), std::to_string(getpid()) + "\n");

        StoreFileLock second;
        EXPECT_EQ(second.take(lockFile, holder, why), State::Held);
        EXPECT_EQ(holder, getpid());
        EXPECT_TRUE(why.empty()) << why;
        StoreFileLock reader;
        EXPECT_EQ(reader.share(lockFile), State::Held);
    }
    StoreFileLock next;
    EXPECT_EQ(next.take(lockFile, holder, why), State::Taken) << why;
}

TEST(StoreFileLock, AReaderCreatesNothingAndIsWaitedForOnlyAMoment) {
    TempDir dir;
    const std::string lockFile = storeLockFile(dir.file("progress.db"));
    StoreFileLock nothing;
    EXPECT_EQ(nothing.share(lockFile), State::Unavailable);
    EXPECT_FALSE(fs::exists(lockFile));

    int holder = -1;
    std::string why;
    {
        StoreFileLock first;
        ASSERT_EQ(first.take(lockFile, holder, why), State::Taken);
    }

    // A reader that stays is a holder like any other: the owner gives up instead of waiting.
    {
        StoreFileLock reader;
        ASSERT_EQ(reader.share(lockFile), State::Taken);
        StoreFileLock owner;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(owner.take(lockFile, holder, why), State::Held);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    }
    // A reader that lets go within the moment is waited for.
    StoreFileLock reader;
    ASSERT_EQ(reader.share(lockFile), State::Taken);
    std::thread letGo([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        reader = StoreFileLock{};
    });
    StoreFileLock owner;
    EXPECT_EQ(owner.take(lockFile, holder, why), State::Taken) << why;
    letGo.join();
}

TEST(StoreFileLock, ALockFileThatIsNoFileIsNoLock) {
    TempDir dir;
    const std::string lockFile = storeLockFile(dir.file("progress.db"));
    fs::create_directories(lockFile);
    int holder = 0;
    std::string why;
    StoreFileLock owner;
    EXPECT_EQ(owner.take(lockFile, holder, why), State::Unavailable);
    EXPECT_NE(why.find("is not a regular file"), std::string::npos) << why;
    StoreFileLock reader;
    EXPECT_EQ(reader.share(lockFile), State::Unavailable);
}

} // namespace
} // namespace engine::sqlite
