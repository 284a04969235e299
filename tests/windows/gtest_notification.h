// GoogleTest's Notification is built on std::mutex, which Debian's MinGW compilers (win32
// thread model, GCC 12) lack. GoogleTest uses it only to start threads of its own, which these
// single-threaded tests never do; this stand-in takes its place, included before GoogleTest.
#pragma once

#include <atomic>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing::internal {

class Notification {
public:
    Notification() = default;
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    void Notify() { notified_.store(true); }
    void WaitForNotification() {
        while (!notified_.load()) {
        }
    }

private:
    std::atomic<bool> notified_{false};
};

}  // namespace testing::internal
