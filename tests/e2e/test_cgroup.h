// A memory cgroup of a test's own, made below the test's own cgroup (cgroup
// version 1's memory controller, or version 2 where the controller can be
// had there) and removed again at the end. Where none can be made, Ready()
// is false and Reason() says why, for the test's skip message.
#pragma once

#include <cstddef>
#include <string>

namespace e2e {

class TestCgroup {
  public:
    explicit TestCgroup(std::size_t limitBytes);
    // Removes the cgroup; its processes must have ended.
    ~TestCgroup();
    TestCgroup(const TestCgroup&) = delete;
    TestCgroup& operator=(const TestCgroup&) = delete;

    bool Ready() const { return !path_.empty(); }
    const std::string& Reason() const { return reason_; }
    const std::string& Path() const { return path_; }
    // A shell command that moves the shell into the cgroup; the commands
    // after it, and what the shell execs, run there.
    std::string Enter() const;

  private:
    std::string path_;
    std::string reason_;
};

} // namespace e2e
