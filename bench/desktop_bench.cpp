// A full-desktop text window drawn and scrolled, the opening classifier, and
// the games database at its largest (32,767 records): load, save, search.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "games/database_file.h"
#include "games/game_list.h"
#include "games/search.h"
#include "openings/classifier.h"
#include "text_window_fixture.h"
#include "viewer/text_viewer.h"

namespace {

void BM_DrawTextWindow(benchmark::State& state) {
    viewer::TTextWindow& window = bench::TextWindow();
    for (auto _ : state) {
        window.Draw();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawTextWindow);

// One line down and back at the top, in the middle and at the end: the
// cost must not depend on the place.
void BM_ScrollStep(benchmark::State& state) {
    viewer::TTextWindow& window = bench::TextWindow();
    viewer::TTextViewer& viewer = *window.Viewer();
    const int at = static_cast<int>(state.range(0)) * (viewer.Lines->Count() - 22) / 2;
    int step = 0;
    for (auto _ : state) {
        viewer.ScrollTo(0, at + (step ^= 1));
        window.Draw();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScrollStep)->Arg(0)->Arg(1)->Arg(2);

// Moves that no row names: every one of the rows is compared.
void BM_ClassifyAllRows(benchmark::State& state) {
    openings::TMoveRecord moves;
    const char* const played[] = {"a3", "h6", "a4", "h5", "b3", "g6", "b4", "g5"};
    for (std::size_t i = 0; i < openings::TMoveRecord::kMoveCount; ++i)
        moves.Moves[i] = played[i];
    for (auto _ : state)
        benchmark::DoNotOptimize(openings::ClassifyOpening(moves));
}
BENCHMARK(BM_ClassifyAllRows);

std::vector<games::TGameRecord> ManyGames() {
    std::vector<games::TGameRecord> records(32767);
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].Event = "Turnier " + std::to_string(i);
        records[i].WhiteName = "Spieler " + std::to_string(i % 1000);
        records[i].BlackName = "Gegner " + std::to_string(i % 777);
        records[i].Opening = "Spanisch";
        records[i].Result = "1-0";
    }
    return records;
}

// The records written once per run, removed at its end.
class DatabaseFile {
  public:
    DatabaseFile()
        : path_(std::filesystem::temp_directory_path() /
                ("kalmora-bench-" + std::to_string(getpid()) + ".dat")) {
        games::GameList list;
        list.Replace(ManyGames());
        games::SaveGameList(path_, list);
    }
    ~DatabaseFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

std::filesystem::path DatabasePath() {
    static const DatabaseFile file;
    return file.Path();
}

void BM_LoadDatabase(benchmark::State& state) {
    const std::filesystem::path path = DatabasePath();
    for (auto _ : state) {
        games::GameList list;
        benchmark::DoNotOptimize(games::LoadGameList(path, list));
        benchmark::DoNotOptimize(list.Count());
    }
}
BENCHMARK(BM_LoadDatabase)->Unit(benchmark::kMillisecond);

void BM_SaveDatabase(benchmark::State& state) {
    const std::filesystem::path path = DatabasePath();
    games::GameList list;
    games::LoadGameList(path, list);
    for (auto _ : state)
        benchmark::DoNotOptimize(games::SaveGameList(path, list).result);
}
BENCHMARK(BM_SaveDatabase)->Unit(benchmark::kMillisecond);

// The only match is the last record.
void BM_SearchLastRecord(benchmark::State& state) {
    games::GameList list;
    list.Replace(ManyGames());
    list.Tail()->Event = "Finale";
    games::TGameRecord query;
    query.Event = "Finale";
    for (auto _ : state)
        benchmark::DoNotOptimize(games::FindGame(list, query));
}
BENCHMARK(BM_SearchLastRecord)->Unit(benchmark::kMicrosecond);

} // namespace
