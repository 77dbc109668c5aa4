// What the screen writer does for one key in a full-desktop text window: a
// line scrolled (the terminal scrolls, the new line is written) and a page
// turned (every text row written again), with xterm's sequences.
#include <benchmark/benchmark.h>

#include <string>

#include "text_window_fixture.h"
#include "ui/driver/screen_writer.h"
#include "ui/views/screen.h"
#include "viewer/text_viewer.h"

namespace {

ui::TerminalCodes XtermCodes() {
    ui::TerminalCodes codes;
    auto csi = [](int n, char final) { return "\033[" + std::to_string(n) + final; };
    codes.moveTo = [](int x, int y) {
        return "\033[" + std::to_string(y + 1) + ";" + std::to_string(x + 1) + "H";
    };
    codes.moveRight = [=](int n) { return csi(n, 'C'); };
    codes.moveDown = [=](int n) { return csi(n, 'B'); };
    codes.setRegion = [](int top, int bottom) {
        return "\033[" + std::to_string(top + 1) + ";" + std::to_string(bottom + 1) + "r";
    };
    codes.resetRegion = [](int) { return std::string("\033[r"); };
    codes.scrollUp = [=](int n, int, int) { return csi(n, 'S'); };
    codes.scrollDown = [=](int n, int, int) { return csi(n, 'T'); };
    codes.attributes = [](int, std::uint8_t to) {
        return "\033[0;" + std::to_string(90 + (to & 7)) + ";" +
               std::to_string(40 + (to >> 4 & 7)) + "m";
    };
    codes.resetAttributes = "\033[m";
    codes.clearScreen = "\033[H\033[2J";
    codes.eraseToEndOfLine = "\033[K";
    codes.eraseCharacters = [=](int n) { return csi(n, 'X'); };
    codes.backColourErase = true;
    codes.lastCellSafe = true;
    codes.wrapKeepsColumn = true;
    return codes;
}

// Scrolls the window by `lines` and back, sending each grid to the writer.
void SendSteps(benchmark::State& state, int lines) {
    viewer::TTextWindow& window = bench::TextWindow();
    viewer::TTextViewer& viewer = *window.Viewer();
    ui::ScreenWriter writer(XtermCodes());
    const int at = viewer.Lines->Count() / 2;
    window.Draw();
    writer.Update(ui::TheScreen(), 80, 25);
    int step = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        viewer.ScrollTo(0, at + (step ^= lines));
        window.Draw();
        bytes += writer.Update(ui::TheScreen(), 80, 25).size();
    }
    state.counters["bytes"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

void BM_SendLineStep(benchmark::State& state) {
    SendSteps(state, 1);
}
BENCHMARK(BM_SendLineStep);

void BM_SendPageStep(benchmark::State& state) {
    SendSteps(state, 21);
}
BENCHMARK(BM_SendPageStep);

} // namespace
