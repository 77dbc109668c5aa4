// Where the driver probe draws what; shared by the probe and its tests.
#pragma once

#include <cstdint>

namespace probe {

// "driver probe COLUMNSxROWS" on the top row.
inline constexpr int kTitleRow = 0;
// All 256 characters: character c at column c % 32 of row kGridTop + c / 32,
// each grid row in its own attribute.
inline constexpr int kGridTop = 1;
inline constexpr int kGridColumns = 32;
inline constexpr int kGridRows = 8;
inline constexpr std::uint8_t kGridAttributes[kGridRows] = {0x07, 0x1E, 0x0F, 0x4F,
                                                            0x70, 0x09, 0x2E, 0x0A};
// Foreground colour n on black at column n (character '#'), n = 0 to 15.
inline constexpr int kForegroundRow = 10;
// Background colour n under white at column n (character 'B'), n = 0 to 7.
inline constexpr int kBackgroundRow = 11;
// Where the cursor stands when the key 'c' has shown it.
inline constexpr int kCursorX = 3;
inline constexpr int kCursorY = 12;
// "event N: what", the newest event first, the older ones below it.
inline constexpr int kEventRow = 13;
inline constexpr int kEventRows = 10;

// The letter of the last burst ('w'), in every cell of columns kFillLeft to
// the right edge of rows kGridTop to kBackgroundRow, in changing colours.
inline constexpr int kFillLeft = 40;
// The file the burst makes in the probe's folder once it is over.
inline constexpr const char* kBurstDone = "burst-done";

// Keys: F12 ends the probe with exit code 0, 'b' rings the bell, 'c' steps
// the cursor through hidden, insert (underline) and overwrite (block), '!'
// aborts the process (a crash), 'w' draws a burst of 64 fills with the
// output not waiting, so that writes the terminal cannot take fail, then
// waits again and makes kBurstDone.

} // namespace probe
