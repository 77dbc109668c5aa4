#include "kalmora_db/progress.h"

#include <cstdio>

namespace kalmora_db {

Progress::Progress(bool shown, std::ostream& err, std::string what)
    : shown_(shown), err_(err), what_(std::move(what)) {}

Progress::~Progress() {
    if (written_) err_ << "\r\x1b[K" << std::flush;
}

void Progress::Update(std::uint64_t done, std::uint64_t of, double share) {
    if (!shown_ || (done & 63) != 0) return;
    const Clock::time_point now = Clock::now();
    if (now - start_ < std::chrono::seconds(1) || now - last_ < std::chrono::milliseconds(200))
        return;
    last_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    char line[160];
    if (of > 0)
        std::snprintf(line, sizeof line, "%s: %llu of %llu games, %.0f games/s", what_.c_str(),
                      static_cast<unsigned long long>(done), static_cast<unsigned long long>(of),
                      static_cast<double>(done) / seconds);
    else if (share >= 0)
        std::snprintf(line, sizeof line, "%s: %llu games, %.0f%% of the input, %.0f games/s",
                      what_.c_str(), static_cast<unsigned long long>(done), share * 100,
                      static_cast<double>(done) / seconds);
    else
        std::snprintf(line, sizeof line, "%s: %llu games, %.0f games/s", what_.c_str(),
                      static_cast<unsigned long long>(done), static_cast<double>(done) / seconds);
    err_ << "\r\x1b[K" << line << std::flush;
    written_ = true;
}

} // namespace kalmora_db
