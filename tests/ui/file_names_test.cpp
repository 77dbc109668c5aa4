// The pure pieces behind the file dialog: wildcards as on the PC, names from
// the file system in code page 437, the order of a listing, what a typed name
// means against a directory, and the history lists.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/scratch_directory.h"
#include "ui/views/file_list.h"
#include "ui/views/file_names.h"
#include "ui/views/history_list.h"

namespace {

using namespace ui;

TEST(Wildcard, MatchesAsOnThePc) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        {"*.*", "partien.dat", true},
        {"*.*", "Span", true}, // no dot: the empty extension matches ".*"
        {"*.*", ".profile", true},
        {"*.*", "a.b.c", true},
        {"*", "Span", true},
        {"*.dat", "x.dat", true},
        {"*.dat", "X.DAT", true}, // letter case does not count
        {"*.dat", "x.dat.bak", false},
        {"*.dat", "dat", false},
        {"*.dat", "x.txt", false},
        {"?.dat", "a.dat", true},
        {"?.dat", "ab.dat", false},
        {"a*", "Abend", true},
        {"a*.*", "abc", true},
        {"a*.*", "bac", false},
        {"*a*b", "xaxxb", true},
        {"*a*b", "xaxxbc", false},
        {"M\x81*", "M\x9Aller.dat", true}, // ü against Ü
        {"", "x", false},
        {"", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
}

TEST(FileNameText, DirectoryNamesShowInCodePage437WithQuestionMarks) {
    struct Case {
        const char* utf8;
        const char* cp437;
    };
    const Case cases[] = {
        {"games.dat", "games.dat"},
        {"M\xC3\xBCller.dat", "M\x81ller.dat"},     // ü
        {"\xC3\x9F\xC3\x84.txt", "\xE1\x8E.txt"},   // ßÄ
        {"\xE6\x97\xA5\xE6\x9C\xAC.dat", "??.dat"}, // two characters without a form
        {"a\xFF"
         "b",
         "a?b"},                     // a byte that is no UTF-8
        {"line\nfeed", "line?feed"}, // a control character
        {"\xC3", "?"},               // cut in the middle of a character
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileNameToCp437(c.utf8), c.cp437) << c.utf8;
    EXPECT_EQ(FileNameToUtf8("M\x81ller.dat"), "M\xC3\xBCller.dat");
}

TEST(FileListOrder, ParentFirstThenByNameLetterCaseNotCounting) {
    std::vector<FileEntry> entries;
    for (const char* name : {"b.dat", "Zeta", "..", "a.dat", "B.dat", "\x84pfel", "Akte"}) {
        FileEntry e;
        e.name = name;
        e.realName = name;
        entries.push_back(e);
    }
    TFileList::Sort(entries);
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const auto& e : entries)
        names.push_back(e.name);
    // "ä" (0x84) folds to "Ä" (0x8E) and sorts after the ASCII letters.
    EXPECT_EQ(names, (std::vector<std::string>{"..", "a.dat", "Akte", "B.dat", "b.dat", "Zeta",
                                               "\x84pfel"}));
}

TEST(FileListOrder, JoinPathDropsDotSteps) {
    EXPECT_EQ(JoinPath("/a/b", ".."), "/a");
    EXPECT_EQ(JoinPath("/a/b", "../c/./d.dat"), "/a/c/d.dat");
    EXPECT_EQ(JoinPath("/", ".."), "/");
    EXPECT_EQ(JoinPath("/a", "sub/"), "/a/sub");
    EXPECT_EQ(JoinPath("/a", "/x/y"), "/x/y");
    EXPECT_EQ(JoinPath("/a", "."), "/a");
}

class ResolveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.Ok());
        dir_ = scratch_.Path().string();
        ::mkdir((dir_ + "/sub").c_str(), 0755);
        kalmora::testing::ScratchDirectory::Write("games.dat", "x");
    }
    kalmora::testing::ScratchDirectory scratch_{"kalmora-names"};
    std::string dir_;
};

TEST_F(ResolveTest, TypedNamesMeanWhatThePersonExpects) {
    struct Case {
        std::string name;
        NameKind kind;
        std::string path; // relative to the scratch directory
    };
    const std::string longComponent(256, 'x');
    const Case cases[] = {
        {"", NameKind::Empty, ""},
        {"games.dat", NameKind::File, "/games.dat"},
        {"new.dat", NameKind::File, "/new.dat"}, // missing files are let through
        {"sub/new.dat", NameKind::File, "/sub/new.dat"},
        {"sub", NameKind::Directory, "/sub"},
        {"sub/", NameKind::Directory, "/sub"},
        {"sub/..", NameKind::Directory, ""},
        {"*.dat", NameKind::Wildcard, "/*.dat"},
        {"sub/*.*", NameKind::Wildcard, "/sub/*.*"},
        {"nowhere/x.dat", NameKind::BadDirectory, "/nowhere/x.dat"},
        {"nowhere/*.dat", NameKind::BadDirectory, "/nowhere/*.dat"},
        {"games.dat/x", NameKind::BadDirectory, "/games.dat/x"},
        {"new/", NameKind::BadDirectory, "/new"},
        {"*/x.dat", NameKind::BadName, "/*/x.dat"},
        {longComponent, NameKind::TooLong, "/" + longComponent},
    };
    for (const Case& c : cases) {
        const ResolvedName r = ResolveFileName(dir_, c.name);
        EXPECT_EQ(r.kind, c.kind) << c.name;
        if (c.kind != NameKind::Empty) {
            EXPECT_EQ(r.path, dir_ + c.path) << c.name;
        }
    }
    const ResolvedName w = ResolveFileName(dir_, "sub/*.dat");
    EXPECT_EQ(w.directory, dir_ + "/sub");
    EXPECT_EQ(w.wildcard, "*.dat");
}

TEST_F(ResolveTest, PathLengthCountsCharactersNotBytes) {
    // The scratch path plus "/" plus the name: exactly 255 characters passes,
    // one more is too long, however many bytes "ä" takes.
    const std::size_t room = kMaxPathLength - dir_.size() - 1;
    std::string name;
    for (std::size_t i = 0; i < room; ++i)
        name += "\xC3\xA4";
    if (room * 2 > 255) {
        // A component of more than 255 bytes is no usable name.
        EXPECT_EQ(ResolveFileName(dir_, name).kind, NameKind::BadName);
    }
    EXPECT_EQ(ResolveFileName(dir_, std::string(room, 'a')).kind, NameKind::File);
    EXPECT_EQ(ResolveFileName(dir_, std::string(room + 1, 'a')).kind, NameKind::TooLong);
}

TEST(History, NewestFirstWithoutDuplicates) {
    ClearHistory();
    HistoryAdd(1, "a.dat");
    HistoryAdd(1, "b.dat");
    HistoryAdd(1, "a.dat");
    HistoryAdd(1, "");
    HistoryAdd(2, "other");
    ASSERT_EQ(HistoryCount(1), 2);
    EXPECT_EQ(HistoryStr(1, 0), "a.dat");
    EXPECT_EQ(HistoryStr(1, 1), "b.dat");
    EXPECT_EQ(HistoryStr(1, 2), "");
    EXPECT_EQ(HistoryCount(2), 1);
    for (int i = 0; i < kMaxHistoryItems + 5; ++i)
        HistoryAdd(3, std::to_string(i));
    EXPECT_EQ(HistoryCount(3), kMaxHistoryItems);
    EXPECT_EQ(HistoryStr(3, 0), std::to_string(kMaxHistoryItems + 4));
    ClearHistory();
    EXPECT_EQ(HistoryCount(1), 0);
}

} // namespace
