#pragma once
// The colour variables and display settings every screen element uses, the
// mouse state and the draw-dialog state.
#include <array>
#include <cstdint>

#include "rules/board.h"

namespace hj {

struct Colours {
    int16_t ColBlack = 0, ColBlue = 1, ColGreen = 2, ColCyan = 3, ColRed = 4, ColMagenta = 5,
            ColBrown = 6;
    int16_t TextColor = 7;
    int16_t BrightAdd = 8;
    float PromptColor = 14;
    int16_t BlackColor = 4;
    int16_t WhiteColor = 7;
    int16_t NeutralColor = 2;
    int16_t SquareColor = 3;
    int16_t MarkColor = 5;
    int16_t Background = 1;
    int16_t BorderColor = 1;
    int16_t GlyphSpace = 32;
    bool WhiteHomeAtBottom = false;

    // A side's colour: WhiteColor or BlackColor.
    int16_t& OfSide(int side) { return side == WHITE ? WhiteColor : BlackColor; }
    int16_t OfSide(int side) const { return side == WHITE ? WhiteColor : BlackColor; }
    // The colours a side (and the neutral colour) may take.
    static constexpr int16_t kLowestSideColour = 2;
    static constexpr int16_t kHighestSideColour = 7;
    static constexpr bool IsSideColour(int colour) {
        return colour >= kLowestSideColour && colour <= kHighestSideColour;
    }
};

struct MouseState {
    bool MousePresent = false;
    bool MouseVisible = false;
    int16_t MouseButton = 0;
    int16_t MouseRow = 1;
    int16_t MouseCol = 1;
};

struct DrawState {
    bool DrawOffered = false;
    bool DrawRefused = false;
    int16_t DrawRefuser = 0;
    int32_t DrawDeadline = 0;              // a round number
    std::array<int16_t, 3> RefusalInfo{};  // entries 1..2
};

}  // namespace hj
