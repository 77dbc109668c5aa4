#include "viewer/text_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/child_process.h"
#include "viewer/text_reader.h"

namespace viewer {
namespace {

namespace fs = std::filesystem;

// A fresh directory that is the current directory while the test runs.
class TextFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        oldCwd_ = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "kalmora-text-file-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << "mkdtemp failed: errno " << errno;
        dir_ = pattern;
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(oldCwd_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    static void Write(const std::string& utf8Name, const std::string& content) {
        std::ofstream(utf8Name, std::ios::binary) << content;
    }

    // All lines of the opened file, read in small chunks.
    static std::vector<std::string> Lines(TextFile& file) {
        TextLineReader reader(file.Source(), 3);
        std::vector<std::string> lines;
        std::string line;
        while (reader.NextLine(line))
            lines.push_back(line);
        return lines;
    }

    fs::path oldCwd_;
    fs::path dir_;
};

using LineList = std::vector<std::string>;

TEST_F(TextFileTest, RegularFileOpensAndReads) {
    Write("Span", "1.e4 e5\r\n2.Sf3 Sc6\r\n");
    TextFile file = OpenTextFile("Span");
    ASSERT_TRUE(file);
    EXPECT_EQ(Lines(file), (LineList{"1.e4 e5", "2.Sf3 Sc6"}));
    EXPECT_EQ(file.Read(std::span<std::uint8_t>()), 0u);
}

TEST_F(TextFileTest, MovedHandleKeepsTheFile) {
    Write("Ital", "abc");
    TextFile first = OpenTextFile("Ital");
    TextFile second = std::move(first);
    EXPECT_FALSE(first); // NOLINT: the moved-from state is what is checked
    ASSERT_TRUE(second);
    EXPECT_EQ(Lines(second), (LineList{"abc"}));
}

TEST_F(TextFileTest, MissingOrEmptyNameIsRefused) {
    EXPECT_FALSE(OpenTextFile("Span"));
    EXPECT_FALSE(OpenTextFile(""));
}

TEST_F(TextFileTest, NonRegularFilesAreRefused) {
    fs::create_directory("Dir");
    EXPECT_FALSE(OpenTextFile("Dir"));
    EXPECT_FALSE(OpenTextFile("."));
    // Without a writer, a blocking open of a FIFO would never return.
    ASSERT_EQ(::mkfifo("Pipe", 0600), 0) << "mkfifo failed: errno " << errno;
    EXPECT_FALSE(OpenTextFile("Pipe"));
    EXPECT_FALSE(OpenTextFile("/dev/null"));
}

TEST_F(TextFileTest, UnreadableFileIsRefused) {
    Write("Koen", "secret");
    ASSERT_EQ(::chmod("Koen", 0), 0);
    // Root passes every access check: opened by an unprivileged user.
    ASSERT_EQ(::chmod(".", 0755), 0);
    const auto child = kalmora::testing::RunInChild(
        [] { return std::string(OpenTextFile("Koen") ? "opened" : "refused"); },
        kalmora::testing::ChildUser::Unprivileged);
    EXPECT_EQ(child.output, "refused");
}

TEST_F(TextFileTest, CaseFallbackFindsOtherSpelling) {
    Write("SPAN", "upper");
    TextFile file = OpenTextFile("Span");
    ASSERT_TRUE(file);
    EXPECT_EQ(Lines(file), (LineList{"upper"}));
}

TEST_F(TextFileTest, ExactNameWinsThenFirstInSortedOrder) {
    Write("SPAN", "upper");
    Write("span", "lower");
    Write("Span", "exact");
    TextFile exact = OpenTextFile("Span");
    ASSERT_TRUE(exact);
    EXPECT_EQ(Lines(exact), (LineList{"exact"}));

    TextFile sorted = OpenTextFile("sPaN");
    ASSERT_TRUE(sorted);
    EXPECT_EQ(Lines(sorted), (LineList{"upper"}));
}

TEST_F(TextFileTest, CaseFallbackOnlyForPlainNames) {
    Write("SPAN", "upper");
    EXPECT_FALSE(OpenTextFile("./Span"));
    EXPECT_FALSE(OpenTextFile((dir_ / "Span").string()));
    // Names of other lengths are no variants.
    EXPECT_FALSE(OpenTextFile("Spa"));
    EXPECT_FALSE(OpenTextFile("Spans"));
}

TEST_F(TextFileTest, CaseFallbackStillRefusesNonRegularFiles) {
    fs::create_directory("DAME");
    EXPECT_FALSE(OpenTextFile("Dame"));
}

TEST_F(TextFileTest, CaseFallbackPassesOverAFolderToTheFile) {
    fs::create_directory("PARTIE.TXT");
    Write("partie.txt", "game");
    TextFile file = OpenTextFile("Partie.txt");
    ASSERT_TRUE(file);
    EXPECT_EQ(Lines(file), (LineList{"game"}));
}

TEST_F(TextFileTest, Cp437NameMeetsUtf8OnDisk) {
    Write("K\xC3\xB6nigsgambit", "koenig");
    TextFile file = OpenTextFile("K\x94nigsgambit");
    ASSERT_TRUE(file);
    EXPECT_EQ(Lines(file), (LineList{"koenig"}));

    Write("B\xC3\xA4r", "baer");
    TextFile withA = OpenTextFile("B\x84r");
    ASSERT_TRUE(withA);
    EXPECT_EQ(Lines(withA), (LineList{"baer"}));
    // The fallback folds ASCII letters only, never the umlaut's bytes.
    EXPECT_TRUE(OpenTextFile("b\x84R"));
    EXPECT_FALSE(OpenTextFile("B\x8Er"));
}

// A name the current folder does not hold at all comes from the shipped
// texts; whatever the current folder holds under it stays its own.
TEST_F(TextFileTest, OnlyANameTheFolderLacksComesFromTheShippedTexts) {
    fs::create_directory("shipped");
    const fs::path shipped = dir_ / "shipped";
    std::ofstream(shipped / "Span", std::ios::binary) << "shipped";
    std::ofstream(shipped / "koen", std::ios::binary) << "shipped koen";
    struct Case {
        const char* what;
        std::function<void()> prepare; // in the current folder
        std::string name;
        std::optional<std::string> shows; // nothing: refused
        fs::path shippedFolder;
    };
    const Case cases[] = {
        {"missing here", [] {}, "Span", "shipped", shipped},
        {"its letter case in the shipped folder", [] {}, "Koen", "shipped koen", shipped},
        {"a file of its own", [] { Write("Span", "own"); }, "Span", "own", shipped},
        {"its own in other letters", [] { Write("SPAN", "own upper"); }, "Span", "own upper",
         shipped},
        {"a folder of the name", [] { fs::create_directory("Span"); }, "Span", {}, shipped},
        {"a path, not a name", [] {}, "./Span", {}, shipped},
        {"no shipped folder", [] {}, "Span", {}, fs::path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"Span", "SPAN"})
            fs::remove_all(name);
        c.prepare();
        TextFile file = OpenTextFile(c.name, c.shippedFolder);
        if (!c.shows) {
            EXPECT_FALSE(file);
            continue;
        }
        ASSERT_TRUE(file);
        EXPECT_EQ(Lines(file), (LineList{*c.shows}));
    }
}

} // namespace
} // namespace viewer
