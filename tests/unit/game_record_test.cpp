#include "games/game_record.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using games::DecodeGameRecord;
using games::EncodeGameRecord;
using games::kGameRecordSize;
using games::TGameRecord;
using Image = std::array<std::uint8_t, kGameRecordSize>;

TGameRecord FullRecord() {
    TGameRecord r;
    r.Event = "Turnier Wien";
    r.Date = "12.3.1910";
    r.Result = "1-0";
    r.Opening = "Caro-Kann-Verteidigung";
    r.WhiteName = "R\x82ti"; // code page 437 e acute
    r.WhiteRating = "2100";
    r.BlackName = "Tartakower";
    r.BlackRating = "2050";
    r.GameFile = "reti1910.txt";
    r.Number = 7;
    return r;
}

std::string StringAt(const Image& image, std::size_t at) {
    return std::string(reinterpret_cast<const char*>(image.data()) + at + 1, image[at]);
}

TEST(GameRecord, RoundTripKeepsEveryField) {
    const TGameRecord in = FullRecord();
    const TGameRecord out = DecodeGameRecord(EncodeGameRecord(in));
    EXPECT_TRUE(games::SameTextFields(in, out));
    EXPECT_EQ(out.WhiteName, "R\x82ti");
    EXPECT_EQ(out.Number, 7);
    EXPECT_EQ(out.Next, nullptr);
}

TEST(GameRecord, FieldsLieAtTheirOffsets) {
    TGameRecord r;
    r.Event = std::string(25, 'E');
    r.Date = std::string(25, 'D');
    r.Result = std::string(25, 'R');
    r.Opening = std::string(25, 'O');
    r.WhiteName = std::string(25, 'W');
    r.WhiteRating = "1234";
    r.BlackName = std::string(25, 'B');
    r.BlackRating = "5678";
    r.GameFile = std::string(42, 'G');
    const Image image = EncodeGameRecord(r);

    struct Field {
        const char* name;
        std::size_t at;
        std::size_t capacity;
        char fill;
    };
    const Field fields[] = {
        {"Event", 0, 25, 'E'},      {"Date", 26, 25, 'D'},       {"Result", 52, 25, 'R'},
        {"Opening", 78, 25, 'O'},   {"WhiteName", 104, 25, 'W'}, {"BlackName", 135, 25, 'B'},
        {"GameFile", 166, 42, 'G'},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(image[f.at], f.capacity);
        EXPECT_EQ(StringAt(image, f.at), std::string(f.capacity, f.fill));
    }
    EXPECT_EQ(image[130], 4);
    EXPECT_EQ(StringAt(image, 130), "1234");
    EXPECT_EQ(image[161], 4);
    EXPECT_EQ(StringAt(image, 161), "5678");
}

TEST(GameRecord, NumberIsLittleEndianAtByte210) {
    TGameRecord r;
    r.Number = 0x1234;
    Image image = EncodeGameRecord(r);
    EXPECT_EQ(image[210], 0x34);
    EXPECT_EQ(image[211], 0x12);

    r.Number = -2;
    image = EncodeGameRecord(r);
    EXPECT_EQ(image[210], 0xFE);
    EXPECT_EQ(image[211], 0xFF);
    EXPECT_EQ(DecodeGameRecord(image).Number, -2);
    EXPECT_EQ(games::kGameNumberOffset, 210u) << "the constant that readers of raw images use";
}

TEST(GameRecord, WriterZeroesUnusedBytesReservedByteAndLink) {
    TGameRecord r;
    r.Event = "Ab";
    r.Reserved = 0xAA;
    TGameRecord other;
    r.Next = &other; // a pointer must never reach the file
    const Image image = EncodeGameRecord(r);
    EXPECT_EQ(image[0], 2);
    for (std::size_t i = 3; i <= 25; ++i)
        EXPECT_EQ(image[i], 0) << "byte " << i;
    EXPECT_EQ(image[209], 0);
    for (std::size_t i = 212; i < 216; ++i)
        EXPECT_EQ(image[i], 0) << "byte " << i;
}

TEST(GameRecord, ReaderIgnoresReservedByteAndLinkBytes) {
    Image image = EncodeGameRecord(FullRecord());
    image[209] = 0x55;
    image[212] = 0x10;
    image[213] = 0x00;
    image[214] = 0x7F;
    image[215] = 0x3A;
    const TGameRecord r = DecodeGameRecord(image);
    EXPECT_EQ(r.Reserved, 0);
    EXPECT_EQ(r.Next, nullptr);
    EXPECT_TRUE(games::SameTextFields(r, FullRecord()));
}

TEST(GameRecord, OverlongLengthByteIsCutToTheFieldsCapacity) {
    Image image{};
    for (std::size_t i = 0; i < kGameRecordSize; ++i)
        image[i] = static_cast<std::uint8_t>('a' + i % 26);
    // Each length byte claims far more than its field holds.
    for (std::size_t at : {0u, 26u, 52u, 78u, 104u, 130u, 135u, 161u, 166u})
        image[at] = 0xFF;
    const TGameRecord r = DecodeGameRecord(image);
    EXPECT_EQ(r.Event.Length(), 25u);
    EXPECT_EQ(r.WhiteRating.Length(), 4u);
    EXPECT_EQ(r.BlackRating.Length(), 4u);
    EXPECT_EQ(r.GameFile.Length(), 42u);
    // The cut field keeps its own bytes and does not reach into the next one.
    EXPECT_EQ(r.WhiteRating.Str(), std::string(reinterpret_cast<const char*>(&image[131]), 4));
    EXPECT_EQ(r.GameFile.Str(), std::string(reinterpret_cast<const char*>(&image[167]), 42));
}

} // namespace
