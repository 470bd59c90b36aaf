// SPDX-License-Identifier: MIT
// Drawing: line styles, boxes, circles inside their bounds, image blocks in
// every put mode, capture, and picture files.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "headlessHost.h"
#include "machine/failure.h"
#include "machine/machine.h"

namespace rozed {
namespace {

// Draws on a Machine without a window and checks the result pixel by pixel or against a saved copy
// of the whole screen. Image blocks come from three sources, built by hand in block3x2, captured
// from the screen or loaded from a picture file, and putImage draws them all. A block starts with
// its width in bits and its height, low byte first, followed by rows of two-bit pixels.
// PictureFiles adds a directory of its own for the tests that load files.
class Drawing : public ::testing::Test {
protected:
    // Has to stand before `m`: members are built in the order of declaration and destroyed in
    // reverse, so the host is there for as long as the machine that was given it.
    HeadlessHost host;
    Machine m{host};
};

TEST_F(Drawing, AStyledLineFollowsItsMaskFromTheFirstPoint) {
    m.drawLine(319, 20, 110, 20, 1, 0xFF00);
    for (int x = 319; x >= 110; --x) {
        // The mask is used from its highest bit and repeats after 16 pixels, counted from the
        // first point and not from the left. 0xFF00 therefore lights 319 down to 312 and skips 311
        // down to 304.
        const bool on = ((319 - x) % 16) < 8;
        ASSERT_EQ(m.screen().pixel(x, 20), on ? 1 : 0) << x;
    }
    m.drawLine(42, 10, 210, 10, 2, 0xAAAA);
    EXPECT_EQ(m.screen().pixel(42, 10), 2);
    EXPECT_EQ(m.screen().pixel(43, 10), 0);
    // 0xCCCC is the pattern 1100 repeated: 42 and 43 are lit, 44 and 45 are not, and 46 is lit
    // again.
    m.drawLine(42, 30, 210, 30, 3, 0xCCCC);
    EXPECT_EQ(m.screen().pixel(43, 30), 3);
    EXPECT_EQ(m.screen().pixel(44, 30), 0);
    EXPECT_EQ(m.screen().pixel(46, 30), 3);
}

TEST_F(Drawing, ALineSetsBothEndsAndAStyleZeroBitLeavesThePixel) {
    // The background is colour 2, so a pixel left alone can be told from one painted with 0.
    m.fillBox(0, 0, 319, 199, 2);
    m.drawLine(10, 67, 10, 20, 1);
    EXPECT_EQ(m.screen().pixel(10, 67), 1);
    EXPECT_EQ(m.screen().pixel(10, 20), 1);
    EXPECT_EQ(m.screen().pixel(10, 19), 2);
    m.drawLine(0, 5, 15, 5, 3, 0x0000);
    EXPECT_EQ(m.screen().pixel(3, 5), 2);
}

TEST_F(Drawing, BoxesFromAnyTwoCornersAndCirclesStayInsideTheirBounds) {
    // Only the outline is drawn, from the lower right corner to the upper left, so the middle
    // stays 0.
    m.drawBox(120, 155, 2, 90, 2);
    EXPECT_EQ(m.screen().pixel(2, 90), 2);
    EXPECT_EQ(m.screen().pixel(120, 155), 2);
    EXPECT_EQ(m.screen().pixel(60, 120), 0);
    m.fillBox(30, 30, 20, 20, 3);
    EXPECT_EQ(m.screen().pixel(25, 25), 3);
    EXPECT_EQ(m.screen().pixel(31, 25), 0);
    m.clearScreen();
    m.drawCircle(80, 78, 13, 3);
    // Counts the lit pixels, because a circle that drew nothing would pass both checks on the
    // bounds.
    int lit = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (m.screen().pixel(x, y)) {
                ++lit;
                EXPECT_LE(std::abs(x - 80), 13);
                EXPECT_LE(std::abs(y - 78), 13);
            }
    EXPECT_GT(lit, 30);
    m.drawCircle(318, 198, 20, 1);  // clipped, not a failure
}

// Each row fits in one byte with its leftmost pixel in the top two bits. The colours 1, 2, 3 make
// 01 10 11 00, or 0x6C, and the last two bits are padding.
std::array<std::uint8_t, 64> block3x2(std::array<int, 6> colours) {
    std::array<std::uint8_t, 64> b{};
    b[0] = 6;  // 3 pixels = 6 bits
    b[2] = 2;
    for (int i = 0; i < 6; ++i) b[4 + (i / 3)] |= static_cast<std::uint8_t>(colours[i] << (6 - 2 * (i % 3)));
    return b;
}

TEST_F(Drawing, PutModesCombineThePictureWithTheScreen) {
    struct Case {
        PutMode mode;
        int screen, picture, result;
    };
    for (const Case c :
         {Case{PutMode::orMode, 2, 1, 3}, Case{PutMode::orMode, 2, 0, 2}, Case{PutMode::andMode, 3, 1, 1},
          Case{PutMode::xorMode, 3, 1, 2}, Case{PutMode::copy, 2, 0, 0}, Case{PutMode::copy, 0, 1, 1},
          Case{PutMode::invertedCopy, 2, 1, 2}, Case{PutMode::invertedCopy, 2, 0, 3}}) {
        m.fillBox(0, 0, 10, 10, c.screen);
        const auto b = block3x2({c.picture, c.picture, c.picture, c.picture, c.picture, c.picture});
        m.putImage(4, 4, b, c.mode);
        EXPECT_EQ(m.screen().pixel(5, 5), c.result) << static_cast<int>(c.mode) << " " << c.screen << " " << c.picture;
        // The block covers x = 4 to 6. A row's byte has room for a fourth pixel, which would land
        // at x = 7, so this also shows that the padding is not drawn.
        EXPECT_EQ(m.screen().pixel(7, 5), c.screen);  // outside the block
    }
}

TEST_F(Drawing, ACaptureCopiedBackAndAnXorDoneTwiceRestoreTheScreen) {
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 320; ++x) m.setPoint(x, y, (x * 7 + y * 3) % 4);
    const auto before = m.screen().pixels;
    std::array<std::uint8_t, 484> buffer{};
    m.captureRect(148, 41, 173, 82, buffer);  // 26 x 42
    // 26 pixels are 52 bits, which take 7 bytes a row; 42 rows and the 4 bytes of sizes make 298,
    // well within the buffer.
    EXPECT_EQ(blockBytes(26, 42), 298u);
    // Wiped first, so that the picture can only come back from the buffer.
    m.fillBox(148, 41, 173, 82, 0);
    m.putImage(148, 41, buffer, PutMode::copy);
    EXPECT_EQ(m.screen().pixels, before);
    const auto sprite = block3x2({1, 2, 3, 3, 2, 1});
    m.putImage(100, 50, sprite, PutMode::xorMode);
    // Without this check, a put that did nothing would also pass the comparison after the second
    // one.
    EXPECT_NE(m.screen().pixels, before);
    m.putImage(100, 50, sprite, PutMode::xorMode);
    EXPECT_EQ(m.screen().pixels, before);
}

TEST_F(Drawing, CapturesAndPutsAreClippedAtTheEdgeAndRefusedWhenTooLargeOrOffScreen) {
    std::array<std::uint8_t, 484> buffer{};
    m.fillBox(0, 0, 319, 199, 1);
    m.captureRect(295, 41, 320, 82, buffer);  // one column past the right edge
    BlockSize size;
    ASSERT_TRUE(readBlockSize(buffer, size));
    // The block keeps the full width asked for, 320 - 295 + 1 = 26, although column 320 is not on
    // the screen.
    EXPECT_EQ(size.width, 26);
    m.putImage(295, 41, buffer, PutMode::copy);
    std::array<std::uint8_t, 100> small{};
    // 41 x 41 pixels need 11 bytes a row, so 455 with the sizes, and the buffer holds 100.
    EXPECT_THROW(m.captureRect(0, 0, 40, 40, small), MachineFailure);
    // A block that starts on the screen is clipped, but one whose corner is already past the edge
    // is refused.
    EXPECT_THROW(m.putImage(320, 0, buffer, PutMode::copy), MachineFailure);
    std::array<std::uint8_t, 8> broken{0xFF, 0x00, 0x30, 0x00};  // claims more rows than it holds
    EXPECT_THROW(m.putImage(0, 0, broken, PutMode::copy), MachineFailure);
}

class PictureFiles : public Drawing {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("rozed-pictures-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // Both places are the same directory, so the files written here are the ones loadPicture
        // finds.
        m.setFilePlaces({dir, dir});
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The stream is a temporary that closes at the end of the statement, so a file is complete
    // before a test loads it.
    void write(const std::string& name, std::vector<std::uint8_t> bytes) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::path dir;
};

TEST_F(PictureFiles, ThePictureLoadsWhateverItsSegmentAndOffsetAndItsNameIsCaseBlind) {
    // 4 x 1 pixels of colours 1, 2, 3, 0: one row byte 0b01101100.
    write("heart", {0xFD, 0x12, 0x34, 0x56, 0x78, 5, 0, 8, 0, 1, 0, 0x6C});
    std::array<std::uint8_t, 804> buffer{};
    // The name differs from the file's in case and ends in a dot, and still has to find "heart".
    m.loadPicture("HEART.", buffer);
    m.putImage(0, 0, buffer, PutMode::copy);
    EXPECT_EQ(m.screen().pixel(0, 0), 1);
    EXPECT_EQ(m.screen().pixel(2, 0), 3);
}

TEST_F(PictureFiles, DamagedOrOversizedPicturesAreFailuresThatNameTheFile) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    // Each file breaks one rule. "cut.dat" announces 50 bytes and holds 5; "lies.dat" has the
    // length it announces, but its 9 rows of one byte would need 13.
    const Case cases[] = {
        {"short.dat", {0xFD, 0, 0}, "header"},
        {"tag.dat", {0x00, 0, 0, 0, 0, 5, 0, 8, 0, 1, 0, 0}, "0xFD"},
        {"cut.dat", {0xFD, 0, 0, 0, 0, 50, 0, 8, 0, 1, 0, 0}, "shorter than its header"},
        {"lies.dat", {0xFD, 0, 0, 0, 0, 5, 0, 8, 0, 9, 0, 0}, "larger"},
        {"big.dat",
         [] {
             std::vector<std::uint8_t> b{0xFD, 0, 0, 0, 0, 0xE8, 0x01, 80, 0, 12, 0};  // 40 x 12 = 484 bytes
             // Filled up to the 488 bytes that the header announces (0x01E8), so the length is
             // right and what is left to refuse is the buffer of 244.
             b.resize(7 + 488);
             return b;
         }(),
         "does not fit"},
    };
    std::array<std::uint8_t, 244> buffer{};
    for (const Case& c : cases) {
        write(c.name, c.bytes);
        try {
            m.loadPicture(c.name, buffer);
            // Reached only if the damaged picture was accepted. It notes the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << c.name << " loaded";
        } catch (const MachineFailure& f) {
            EXPECT_NE(std::string(f.what()).find(c.name), std::string::npos) << f.what();
            EXPECT_NE(std::string(f.what()).find(c.reason), std::string::npos) << f.what();
        }
    }
    EXPECT_THROW(m.loadPicture("missing.dat", buffer), MachineFailure);
    EXPECT_THROW(m.loadPicture("../etc.dat", buffer), MachineFailure);
}

}  // namespace
}  // namespace rozed
