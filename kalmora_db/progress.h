// A progress line on the error stream for work that takes longer than about
// a second: games done, of how many when known, and the rate. Shown only
// when the stream is a terminal; the line is cleared at the end.
#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

namespace kalmora_db {

class Progress {
  public:
    Progress(bool shown, std::ostream& err, std::string what);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // `of` is the number of games when known, else 0; `share` the part of
    // the input read (0..1), else a negative number.
    void Update(std::uint64_t done, std::uint64_t of = 0, double share = -1);

  private:
    using Clock = std::chrono::steady_clock;
    bool shown_;
    std::ostream& err_;
    std::string what_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point last_ = start_;
    bool written_ = false;
};

} // namespace kalmora_db
