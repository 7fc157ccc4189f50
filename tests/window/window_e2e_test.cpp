// The real program in a window on a virtual X display, read back from
// screenshots of the display: the title screen's glyphs against the font, the
// board's and the pieces' colours against the palette, the border, moves by
// key and by mouse click, blinking, scaling, QUIT and the close button.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/pixels/bitmap_font.h"
#include "platform/pixels/icon.h"
#include "platform/pixels/palette.h"
#include "platform/pixels/screen_renderer.h"
#include "program/program.h"
#include "x_display.h"

namespace hj {
namespace {

constexpr int kCellWidth = 9, kCellHeight = 16, kBorder = ScreenRenderer::kBorder;
constexpr int kPictureWidth = 80 * kCellWidth + 2 * kBorder;
constexpr int kPictureHeight = 25 * kCellHeight + 2 * kBorder;

// The font's dots of a character in a nine-dot cell.
std::vector<bool> FontDots(std::uint8_t ch) {
    const BitmapFont& font = ConsoleFont();
    std::vector<bool> dots;
    for (int y = 0; y < kCellHeight; ++y) {
        const std::uint8_t row = font.Row(ch, y);
        for (int x = 0; x < 8; ++x) dots.push_back(row & (0x80 >> x));
        dots.push_back(ch >= 0xC0 && ch <= 0xDF && (row & 1));
    }
    return dots;
}

// Characters by their dots, to read text back from the picture.
const std::map<std::vector<bool>, std::uint8_t>& CharactersByDots() {
    static const auto byDots = [] {
        std::map<std::vector<bool>, std::uint8_t> map;
        // Printable ASCII first, so that it wins where two codes look alike.
        for (int ch = 126; ch >= 0; --ch) map[FontDots(static_cast<std::uint8_t>(ch))] = ch;
        for (int ch = 127; ch < 256; ++ch) map.emplace(FontDots(static_cast<std::uint8_t>(ch)), ch);
        return map;
    }();
    return byDots;
}

// The window's picture within a screenshot of the display.
class Picture {
  public:
    Picture(Screenshot shot, int windowX, int windowY, int windowWidth, int windowHeight)
        : shot_(std::move(shot)) {
        scale_ = std::max(1, std::min(windowWidth / kPictureWidth, windowHeight / kPictureHeight));
        left_ = windowX + std::max(0, (windowWidth - kPictureWidth * scale_) / 2);
        top_ = windowY + std::max(0, (windowHeight - kPictureHeight * scale_) / 2);
    }
    int Scale() const { return scale_; }
    int Left() const { return left_; }
    int Top() const { return top_; }
    const Screenshot& Shot() const { return shot_; }

    // A pixel of the picture; every screen point it was scaled to must agree.
    // 0 where they do not, or where the picture is off the screen.
    Pixel At(int x, int y) const {
        const int sx = left_ + x * scale_, sy = top_ + y * scale_;
        if (sx < 0 || sy < 0 || sx + scale_ > shot_.width || sy + scale_ > shot_.height) return 0;
        const Pixel first = shot_.At(sx, sy);
        for (int dy = 0; dy < scale_; ++dy) {
            for (int dx = 0; dx < scale_; ++dx) {
                if (shot_.At(left_ + x * scale_ + dx, top_ + y * scale_ + dy) != first) return 0;
            }
        }
        return first;
    }
    Pixel Dot(int row, int col, int x, int y) const {
        return At(kBorder + (col - 1) * kCellWidth + x, kBorder + (row - 1) * kCellHeight + y);
    }

    // Whether the cell shows `ch` in `fg` on `bg`, dot for dot.
    testing::AssertionResult CellShows(int row, int col, std::uint8_t ch, Pixel fg,
                                       Pixel bg) const {
        const std::vector<bool> dots = FontDots(ch);
        for (int y = 0; y < kCellHeight; ++y) {
            for (int x = 0; x < kCellWidth; ++x) {
                const Pixel want = dots[y * kCellWidth + x] ? fg : bg;
                const Pixel got = Dot(row, col, x, y);
                if (got != want) {
                    return testing::AssertionFailure()
                           << "cell " << row << "," << col << " ('" << ch << "') dot " << x << ","
                           << y << ": " << std::hex << got << " instead of " << want;
                }
            }
        }
        return testing::AssertionSuccess();
    }

    // The character a cell shows, found by its dots in the font; '?' for none.
    char CharAt(int row, int col) const {
        const Pixel first = Dot(row, col, 0, 0);
        Pixel other = first;
        for (int i = 0; i < kCellWidth * kCellHeight && other == first; ++i) {
            other = Dot(row, col, i % kCellWidth, i / kCellWidth);
        }
        if (other == first) return ' ';
        for (const Pixel fg : {other, first}) {
            std::vector<bool> dots;
            for (int i = 0; i < kCellWidth * kCellHeight; ++i)
                dots.push_back(Dot(row, col, i % kCellWidth, i / kCellWidth) == fg);
            const auto found = CharactersByDots().find(dots);
            if (found != CharactersByDots().end()) return static_cast<char>(found->second);
        }
        return '?';
    }
    std::string Line(int row) const {
        std::string line;
        for (int col = 1; col <= 80; ++col) line += CharAt(row, col);
        return line;
    }
    std::string Text() const {
        std::string text;
        for (int row = 1; row <= 25; ++row) text += Line(row) + "\n";
        return text;
    }

  private:
    Screenshot shot_;
    int scale_ = 1, left_ = 0, top_ = 0;
};

class WindowEndToEndTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!XToolsInstalled()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        char folder[] = "/tmp/hopjig-window-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
        display_ = std::make_unique<VirtualDisplay>(1600, 1000);
        ASSERT_TRUE(display_->Started()) << "Xvfb did not start";
    }
    void TearDown() override {
        program_.reset();
        display_.reset();
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }

    // Starts the program and waits for its window.
    void Start(const std::string& binary = HOPJIG_BINARY) {
        program_ = std::make_unique<WindowProgram>(binary, folder_, *display_);
        for (int tries = 0; tries < 100 && window_.empty(); ++tries) {
            std::istringstream found(display_->Xdotool("search --name '^HOPJIG$'"));
            found >> window_;
            if (window_.empty()) SleepMs(100);
        }
        ASSERT_FALSE(window_.empty()) << "no window\n" << program_->Output();
        display_->Xdotool("windowfocus --sync " + window_);
    }

    Picture Look() const {
        std::istringstream shell(display_->Xdotool("getwindowgeometry --shell " + window_));
        std::map<std::string, int> geometry;
        for (std::string line; std::getline(shell, line);) {
            const auto equals = line.find('=');
            if (equals != std::string::npos)
                geometry[line.substr(0, equals)] = std::atoi(line.c_str() + equals + 1);
        }
        return Picture(TakeScreenshot(*display_), geometry["X"], geometry["Y"], geometry["WIDTH"],
                       geometry["HEIGHT"]);
    }

    // Polls the display until `text` shows; the last look either way.
    Picture WaitFor(const std::string& text, bool* shown = nullptr) const {
        for (int tries = 0;; ++tries) {
            Picture picture = Look();
            const bool found = picture.Text().find(text) != std::string::npos;
            if (found || tries == 100) {
                if (shown) *shown = found;
                return picture;
            }
            SleepMs(100);
        }
    }
    testing::AssertionResult Shows(const std::string& text) const {
        bool shown = false;
        const Picture picture = WaitFor(text, &shown);
        if (shown) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "\"" << text << "\" not shown:\n" << picture.Text();
    }

    void Key(const std::string& key) const { display_->Xdotool("key " + key); }
    // Keys a player types, with the pause a prompt needs to take each.
    void Type(const std::string& keys) const {
        for (const char key : keys) {
            Key(std::string(1, key));
            SleepMs(700);
        }
    }
    // Answers a question once it shows, until the answer shows after it or
    // the question is gone: a key that comes while the prompt still waits for
    // its tone to end is discarded with the keys typed ahead, as on the PC.
    testing::AssertionResult Answer(const std::string& question, const std::string& key) const {
        testing::AssertionResult shown = Shows(question);
        if (!shown) return shown;
        for (int tries = 0; tries < 5; ++tries) {
            SleepMs(300);
            Key(key);
            for (int looks = 0; looks < 10; ++looks) {
                if (Answered(Look(), question)) return shown;
                SleepMs(100);
            }
        }
        return testing::AssertionFailure() << question << " not answered:\n" << Look().Text();
    }
    static bool Answered(const Picture& picture, const std::string& question) {
        for (int row = 1; row <= 25; ++row) {
            const std::string line = picture.Line(row);
            const auto at = line.find(question);
            if (at == std::string::npos) continue;
            return line.find_first_not_of(' ', at + question.size()) != std::string::npos;
        }
        return true;
    }

    // A click on the middle of a text cell.
    void Click(const Picture& picture, int row, int col) const {
        const int x = picture.Left() + (kBorder + (col - 1) * kCellWidth + 4) * picture.Scale();
        const int y = picture.Top() + (kBorder + (row - 1) * kCellHeight + 8) * picture.Scale();
        display_->Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
        SleepMs(700);
    }
    // A square of the 4 x 4 board, WHITE's home row at the top.
    void ClickSquare(const Picture& picture, int boardRow, int boardCol) const {
        Click(picture, 3 * (boardRow - 1) + 8 + 1, 5 * (boardCol - 1) + 29 + 2);
    }

    // From the title screen to the first move of a 4 x 4 game of rule set ONE,
    // both sides at the keyboard.
    void ReachFirstMove() {
        ASSERT_TRUE(Shows("PRESS SPACE BAR TO BEGIN-"));
        SleepMs(300);
        Key("space");
        ASSERT_TRUE(Shows("NO. OF BOARD ROWS (4,5,6)?"));
        Key("F4");
        ASSERT_TRUE(Shows("F4:BLACK=KBD"));
        ASSERT_TRUE(Answer("NO. OF BOARD ROWS (4,5,6)?", "4"));
        ASSERT_TRUE(Answer("NO. OF BOARD COLS (4,5,6,7,8)?", "4"));
        ASSERT_TRUE(Answer("HOP JIG TWO (Y/N)?", "n"));
        ASSERT_TRUE(Answer("ROOK OPTION (Y/N)?", "n"));
        ASSERT_TRUE(Answer("QUEEN OPTION (Y/N)?", "n"));
        ASSERT_TRUE(Answer("ALLOW COMPUTER TO OFFER DRAWS (Y/N)?", "n"));
        ASSERT_TRUE(Answer("DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)?", "2"));
        ASSERT_TRUE(Shows("YOUR MOVE?"));
        SleepMs(300);
    }
    bool WhiteToMove() const { return Look().Line(1).find("PLAYER: WHITE") != std::string::npos; }

    // The first move of the game, typed.
    void PlayFirstMove(bool whiteFirst) {
        Type(whiteFirst ? "1121" : "4434");
        ASSERT_TRUE(Shows(whiteFirst ? "1,1->2,1" : "4,4->3,4"));
        ASSERT_TRUE(Shows("YOUR MOVE?"));
        SleepMs(500);
    }

    // The next start resumes the game saved after PlayFirstMove: only the
    // draw offers and the level are asked, and the move stands on the board.
    void ExpectResumed(bool whiteFirst) {
        window_.clear();
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_TRUE(Shows("PRESS SPACE BAR TO BEGIN-"));
        SleepMs(300);
        Key("space");
        ASSERT_TRUE(Answer("ALLOW COMPUTER TO OFFER DRAWS (Y/N)?", "n"));
        ASSERT_TRUE(Answer("DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)?", "2"));
        ASSERT_TRUE(Shows("YOUR MOVE?"));
        const Picture resumed = Look();
        EXPECT_NE(resumed.Line(1).find(whiteFirst ? "PLAYER: BLACK" : "PLAYER: WHITE"),
                  std::string::npos)
            << resumed.Text();
        // The piece that moved stands on its new square.
        EXPECT_EQ(resumed.CharAt(whiteFirst ? 12 : 15, whiteFirst ? 31 : 46), whiteFirst ? 2 : 1)
            << resumed.Text();
    }
    bool Exists(const char* name) const { return std::filesystem::exists(folder_ + "/" + name); }

    std::string folder_;
    std::unique_ptr<VirtualDisplay> display_;
    std::unique_ptr<WindowProgram> program_;
    std::string window_;
};

TEST_F(WindowEndToEndTest, TitleBoardMovesByKeyAndMouseScalingBlinkingAndQuit) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const Pixel yellow = kColourPalette[14], blue = kColourPalette[1];

    // The title line, dot for dot in the font, yellow on blue; the border blue.
    const Picture title = WaitFor("PRESS SPACE BAR TO BEGIN-");
    ASSERT_EQ(title.Scale(), 1);
    const std::string titleLine = std::string(kTitleLine) + ".";
    for (int col = 1; col <= 80; ++col) {
        const std::uint8_t ch =
            col <= static_cast<int>(titleLine.size()) ? titleLine[col - 1] : ' ';
        EXPECT_TRUE(title.CellShows(1, col, ch, yellow, blue));
    }
    for (const auto& [x, y] : {std::pair{0, 0},
                               {kPictureWidth - 1, kPictureHeight - 1},
                               {kBorder - 1, 200},
                               {400, kBorder - 1}}) {
        EXPECT_EQ(title.At(x, y), blue) << x << "," << y;
    }

    ASSERT_NO_FATAL_FAILURE(ReachFirstMove());
    Picture board = Look();
    // Light squares are cyan, dark ones black; WHITE's pieces (the filled
    // face) grey, BLACK's (the outlined face) red.
    const Pixel cyan = kColourPalette[3], black = kColourPalette[0];
    const Pixel grey = kColourPalette[7], red = kColourPalette[4];
    EXPECT_TRUE(board.CellShows(8, 29, ' ', grey, cyan));   // square 1,1
    EXPECT_TRUE(board.CellShows(8, 34, ' ', grey, black));  // square 1,2
    EXPECT_TRUE(board.CellShows(9, 31, 2, grey, cyan));
    EXPECT_TRUE(board.CellShows(9, 36, 2, grey, black));
    EXPECT_TRUE(board.CellShows(18, 31, 1, red, black));  // square 4,1
    EXPECT_TRUE(board.CellShows(18, 36, 1, red, cyan));
    EXPECT_EQ(board.At(0, 0), blue);
    // F10: the next border colour.
    Key("F10");
    SleepMs(500);
    EXPECT_EQ(Look().At(0, 0), kColourPalette[2]);
    EXPECT_EQ(Look().At(kPictureWidth - 1, kPictureHeight / 2), kColourPalette[2]);

    // One move typed, one clicked, one typed.
    constexpr int kWhiteLine = 7, kBlackLine = 20;  // above and below the board
    const bool whiteFirst = WhiteToMove();
    const int firstLine = whiteFirst ? kWhiteLine : kBlackLine;
    const int secondLine = whiteFirst ? kBlackLine : kWhiteLine;
    Type(whiteFirst ? "1121" : "4434");
    ASSERT_TRUE(Shows(whiteFirst ? "1,1->2,1" : "4,4->3,4"));
    ASSERT_TRUE(Shows("YOUR MOVE?"));
    SleepMs(1500);
    board = Look();
    ClickSquare(board, whiteFirst ? 4 : 1, 4 - (whiteFirst ? 0 : 3));
    ClickSquare(board, whiteFirst ? 3 : 2, 4 - (whiteFirst ? 0 : 3));
    ASSERT_TRUE(Shows(whiteFirst ? "4,4->3,4" : "1,1->2,1"));
    SleepMs(1500);
    Type(whiteFirst ? "1222" : "4333");
    ASSERT_TRUE(Shows("MOVE:    4"));
    board = WaitFor("YOUR MOVE?");
    EXPECT_NE(board.Line(firstLine).find(whiteFirst ? "1,2->2,2" : "4,3->3,3"), std::string::npos)
        << board.Text();
    EXPECT_NE(board.Line(secondLine).find("YOUR MOVE?"), std::string::npos) << board.Text();
    // The picture for the README.
    board.Shot().WritePng(SCREENSHOT_DIR "/window.png", board.Left(), board.Top(), kPictureWidth,
                          kPictureHeight);

    // A larger window: the picture at twice the size, centred.
    display_->Xdotool("windowmove --sync " + window_ + " 0 0");
    display_->Xdotool("windowsize --sync " + window_ + " 1520 880");
    SleepMs(800);
    const Picture large = Look();
    ASSERT_EQ(large.Scale(), 2);
    EXPECT_TRUE(large.CellShows(1, 1, 'G', grey, blue));
    EXPECT_TRUE(large.CellShows(9, 46, 2, grey, black));  // square 1,4
    EXPECT_NE(large.Line(24).find("F3:WHITE=KBD F4:BLACK=KBD"), std::string::npos) << large.Text();
    // Clicks land on their cells at this size too: the second side's next move.
    SleepMs(500);
    ClickSquare(large, whiteFirst ? 4 : 1, whiteFirst ? 3 : 2);
    ClickSquare(large, whiteFirst ? 3 : 2, whiteFirst ? 3 : 2);
    ASSERT_TRUE(Shows(whiteFirst ? "4,3->3,3" : "1,2->2,2"));
    ASSERT_TRUE(Shows("MOVE:    5"));
    SleepMs(500);

    Key("F1");
    ASSERT_TRUE(Shows("QUIT?"));
    // "QUIT?" blinks in bright white on red, a quarter second lit, a quarter dark.
    bool lit = false, dark = false;
    for (int looks = 0; looks < 30 && !(lit && dark); ++looks) {
        const Picture quit = Look();
        lit = lit || quit.CellShows(12, 37, 'Q', kColourPalette[15], red);
        dark = dark || quit.CellShows(12, 37, ' ', kColourPalette[15], red);
        SleepMs(60);
    }
    EXPECT_TRUE(lit);
    EXPECT_TRUE(dark);
    Key("y");
    const int status = program_->WaitForExit(10);
    ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << program_->Output();
    EXPECT_EQ(WEXITSTATUS(status), 0) << program_->Output();
    for (const char* name : {"HOPJIG.SCR", "HOPJIG.TMP", "HOPJIG.SET"})
        EXPECT_TRUE(Exists(name)) << name;
}

TEST_F(WindowEndToEndTest, TheCloseButtonSavesTheGameAsQuitDoes) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(ReachFirstMove());
    const bool whiteFirst = WhiteToMove();
    ASSERT_NO_FATAL_FAILURE(PlayFirstMove(whiteFirst));

    display_->RequestClose(std::stoul(window_));
    const int status = program_->WaitForExit(10);
    ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << program_->Output();
    EXPECT_EQ(WEXITSTATUS(status), 0) << program_->Output();
    for (const char* name : {"HOPJIG.SCR", "HOPJIG.TMP", "HOPJIG.SET"})
        EXPECT_TRUE(Exists(name)) << name;
    ExpectResumed(whiteFirst);
}

// Without a window manager a full-screen request changes nothing: the window
// keeps its size, and the picture must stay laid out for that size, with
// clicks landing on their cells.
TEST_F(WindowEndToEndTest, AltEnterWithoutAWindowManagerKeepsThePictureWhole) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(ReachFirstMove());
    const bool whiteFirst = WhiteToMove();
    const Pixel blue = kColourPalette[1], grey = kColourPalette[7], cyan = kColourPalette[3];
    const auto whole = [&](const Picture& picture) {
        EXPECT_EQ(picture.Scale(), 1);
        for (const auto& [x, y] : {std::pair{0, 0},
                                   {kPictureWidth - 1, 0},
                                   {0, kPictureHeight - 1},
                                   {kPictureWidth - 1, kPictureHeight - 1}}) {
            EXPECT_EQ(picture.At(x, y), blue) << x << "," << y;
        }
        EXPECT_TRUE(picture.CellShows(8, 29, ' ', grey, cyan));  // square 1,1
        EXPECT_NE(picture.Line(24).find("F3:WHITE=KBD F4:BLACK=KBD"), std::string::npos)
            << picture.Text();
    };

    Key("alt+Return");
    SleepMs(800);
    const Picture full = Look();
    whole(full);
    ClickSquare(full, whiteFirst ? 1 : 4, whiteFirst ? 1 : 4);
    ClickSquare(full, whiteFirst ? 2 : 3, whiteFirst ? 1 : 4);
    EXPECT_TRUE(Shows(whiteFirst ? "1,1->2,1" : "4,4->3,4"));

    Key("alt+Return");
    SleepMs(800);
    whole(Look());
}

// With NumLock off the keypad's arrows are the cursor keys, as on the PC:
// Up and Down change how long the computer's move stays on screen, shown at
// the end of row 23. With NumLock on the keypad types digits.
TEST_F(WindowEndToEndTest, TheKeypadWithNumLockOffIsTheCursorKeys) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(Shows("PRESS SPACE BAR TO BEGIN-"));
    SleepMs(300);
    Key("space");
    ASSERT_TRUE(Shows("NO. OF BOARD ROWS (4,5,6)?"));
    const auto pauseShows = [&](const std::string& text) {
        std::string shown;
        for (int tries = 0; tries < 50; ++tries) {
            shown = Look().Line(23).substr(76, 3);
            if (shown == text) return testing::AssertionSuccess();
            SleepMs(100);
        }
        return testing::AssertionFailure() << "pause time " << shown << " instead of " << text;
    };
    ASSERT_TRUE(pauseShows("1.0"));
    Key("KP_Up");
    EXPECT_TRUE(pauseShows("1.1"));
    Key("KP_Down");
    Key("KP_Down");
    EXPECT_TRUE(pauseShows("0.9"));
    // xdotool switches NumLock on to type the keypad's digit.
    ASSERT_TRUE(Answer("NO. OF BOARD ROWS (4,5,6)?", "KP_4"));
    EXPECT_TRUE(Shows("NO. OF BOARD COLS (4,5,6,7,8)?"));
}

// A press in the window while it does not have the keyboard focus, released
// outside the window: SDL then holds no grab of the pointer and X delivers
// that release to no one. The button must still end up released, so that
// the keys typed next are taken, and the next click must count whole.
TEST_F(WindowEndToEndTest, AReleaseLostOutsideTheWindowStillReleasesTheButton) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(Shows("PRESS SPACE BAR TO BEGIN-"));
    SleepMs(300);
    Key("space");
    const Picture question = WaitFor("NO. OF BOARD ROWS (4,5,6)?");
    std::istringstream found(display_->Xdotool("search --maxdepth 0 ''"));
    std::string root;
    found >> root;
    ASSERT_FALSE(root.empty());

    // The pointer comes into the window with the press: SDL, seeing it
    // enter a window without the keyboard focus, gives up the pointer grab,
    // and with it the one X took at the press.
    display_->Xdotool("mousemove 2 2");  // the window stands in the middle of the screen
    display_->Xdotool("windowfocus --sync " + root);
    SleepMs(300);
    const int x = question.Left() + (kBorder + 40 * kCellWidth) * question.Scale();
    const int y = question.Top() + (kBorder + 12 * kCellHeight) * question.Scale();
    display_->Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " mousedown 1");
    SleepMs(300);
    display_->Xdotool("mousemove 2 2");
    SleepMs(300);
    display_->Xdotool("mouseup 1");
    SleepMs(300);
    display_->Xdotool("windowfocus --sync " + window_);
    SleepMs(1000);
    ASSERT_TRUE(Answer("NO. OF BOARD ROWS (4,5,6)?", "4"));

    // A click on the 5 of the next question answers it.
    const std::string cols = "NO. OF BOARD COLS (4,5,6,7,8)?";
    const Picture next = WaitFor(cols);
    for (int row = 1; row <= 25; ++row) {
        const auto at = next.Line(row).find(cols);
        if (at == std::string::npos) continue;
        SleepMs(500);
        Click(next, row, static_cast<int>(at + cols.find('5')) + 1);
        EXPECT_TRUE(Shows("HOP JIG TWO (Y/N)?"));
        return;
    }
    FAIL() << "no columns question:\n" << next.Text();
}

// The window carries the game's icon, for the window manager to show: each
// size of it up to 64 pixels, as drawn for the icon theme.
TEST_F(WindowEndToEndTest, TheWindowHasTheGamesIcon) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const std::vector<long> property = display_->Property32(std::stoul(window_), "_NET_WM_ICON");
    std::vector<int> sizes;
    for (std::size_t at = 0; at + 2 <= property.size();) {
        const long width = property[at], height = property[at + 1];
        ASSERT_EQ(width, height);
        ASSERT_LE(at + 2 + width * height, property.size());
        const std::vector<Pixel> drawn = IconImage(static_cast<int>(width));
        for (long i = 0; i < width * height; ++i) {
            ASSERT_EQ(static_cast<Pixel>(property[at + 2 + i]), drawn[i]) << width << " at " << i;
        }
        sizes.push_back(static_cast<int>(width));
        at += 2 + width * height;
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 22, 24, 32, 48, 64}));
}

// A desktop takes the window for its desktop entry's when the window's class
// is the entry's StartupWMClass: then it shows the entry's name and icon for
// it. So it holds for a program file of another name too.
TEST_F(WindowEndToEndTest, TheWindowsClassIsTheDesktopEntrys) {
    std::ifstream entry(DESKTOP_ENTRY);
    std::string wanted;
    for (std::string line; std::getline(entry, line);) {
        if (line.rfind("StartupWMClass=", 0) == 0) wanted = line.substr(line.find('=') + 1);
    }
    ASSERT_EQ(wanted, "hopjig") << DESKTOP_ENTRY;
    const std::filesystem::path renamed = std::filesystem::path(folder_) / "renamed-game";
    std::filesystem::copy_file(HOPJIG_BINARY, renamed);
    ASSERT_NO_FATAL_FAILURE(Start(renamed.string()));
    EXPECT_EQ(display_->WindowClass(std::stoul(window_)), wanted);
}

// The window gone beneath the game: the X server kills its connection (what
// xkill and a window manager's force-quit do), another client destroys the
// window, or the server ends (a logout). The game saves itself as at a
// hangup and ends with status 1, saying why.
enum class Loss { WindowKilled, WindowDestroyed, ServerEnded };

const char* NameOf(Loss loss) {
    return loss == Loss::WindowKilled      ? "WindowKilled"
           : loss == Loss::WindowDestroyed ? "WindowDestroyed"
                                           : "ServerEnded";
}
void PrintTo(Loss loss, std::ostream* out) {
    *out << NameOf(loss);
}

class LostWindowTest : public WindowEndToEndTest, public testing::WithParamInterface<Loss> {};

TEST_P(LostWindowTest, SavesTheGameTallyAndSettingsAndEnds) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(ReachFirstMove());
    const bool whiteFirst = WhiteToMove();
    ASSERT_NO_FATAL_FAILURE(PlayFirstMove(whiteFirst));

    const char* message = "hopjig: the connection to the display was lost";
    switch (GetParam()) {
        case Loss::WindowKilled:
            display_->Xdotool("windowkill " + window_);
            break;
        case Loss::WindowDestroyed:
            display_->Xdotool("windowclose " + window_);
            message = "hopjig: the window was destroyed";
            break;
        case Loss::ServerEnded:
            display_->Stop();
            break;
    }
    const int status = program_->WaitForExit(10);
    ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << program_->Output();
    EXPECT_EQ(WEXITSTATUS(status), 1) << program_->Output();
    EXPECT_NE(program_->Output().find(message), std::string::npos) << program_->Output();
    for (const char* name : {"HOPJIG.SCR", "HOPJIG.TMP", "HOPJIG.SET"})
        EXPECT_TRUE(Exists(name)) << name;

    if (GetParam() == Loss::ServerEnded) {
        display_ = std::make_unique<VirtualDisplay>(1600, 1000);
        ASSERT_TRUE(display_->Started());
    }
    ExpectResumed(whiteFirst);
}

INSTANTIATE_TEST_SUITE_P(Ways, LostWindowTest,
                         testing::Values(Loss::WindowKilled, Loss::WindowDestroyed,
                                         Loss::ServerEnded),
                         [](const testing::TestParamInfo<Loss>& info) {
                             return std::string(NameOf(info.param));
                         });

// Without a display to reach, a window that was asked for (or chosen for want
// of a terminal) is not opened off screen: the program says so and ends with
// status 1. An off-screen driver chosen on purpose is taken.
TEST_F(WindowEndToEndTest, NoDisplayToReachEndsWithAMessage) {
    std::string stale;
    {
        VirtualDisplay gone(64, 64);
        ASSERT_TRUE(gone.Started());
        stale = gone.Name();
    }
    struct Case {
        std::string display;
        std::optional<std::string> screen;
        const char* message;
    };
    const Case cases[] = {
        {stale, "window", "the display :"},
        {"", "window", "no display to open it on (DISPLAY is not set)"},
        {stale, std::nullopt, "the display :"},  // no terminal: the window is the choice
    };
    for (const Case& c : cases) {
        WindowProgram program(HOPJIG_BINARY, folder_, c.display, {{"HOPJIG_SCREEN", c.screen}});
        const int status = program.WaitForExit(20);
        ASSERT_TRUE(WIFEXITED(status)) << c.display << " " << status << "\n" << program.Output();
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.display;
        EXPECT_NE(program.Output().find(std::string("hopjig: HOPJIG cannot open its window: ") +
                                        c.message),
                  std::string::npos)
            << program.Output();
    }
    // Chosen on purpose, the off-screen driver runs the game, unseen.
    WindowProgram chosen(HOPJIG_BINARY, folder_, stale,
                         {{"HOPJIG_SCREEN", "window"}, {"SDL_VIDEODRIVER", "offscreen"}});
    EXPECT_EQ(chosen.WaitForExit(2), -1) << chosen.Output();
}

}  // namespace
}  // namespace hj
