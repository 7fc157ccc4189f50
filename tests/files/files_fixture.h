#pragma once
// A game on a fresh simulated machine, and the hand-written file fixtures.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "game/game.h"
#include "platform/sim/sim_machine.h"

namespace hj {

// The bytes of a fixture file in tests/files/fixtures.
inline std::string FixtureBytes(const std::string& name) {
    std::ifstream in(std::string(HOPJIG_FIXTURES) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FilesTest : public ::testing::Test {
  protected:
    // Writes a data file without going through the code under test.
    void PutFile(const std::string& name, const std::string& bytes) {
        std::ofstream(sim.folder.Path() / name, std::ios::binary) << bytes;
    }
    std::string FileBytes(const std::string& name) {
        return g.m.files.Read(name).value_or("<missing>");
    }
    // The monochrome palette as the display set-up leaves it.
    void UseMonochrome() {
        Colours& c = g.colours;
        g.match.ColorMode = false;
        c.ColGreen = c.ColCyan = c.ColRed = c.ColMagenta = c.ColBrown = 7;
        c.WhiteColor = c.BlackColor = c.NeutralColor = c.SquareColor = c.MarkColor = 7;
        c.Background = c.BorderColor = 0;
    }

    // The clock starts half a second after noon, so that timer events fall in
    // the middle of a second of the time of day.
    static SimOptions Options() {
        SimOptions options;
        options.timeOfDayAtZero_s = 12 * 3600.0 + 0.5;
        return options;
    }

    SimMachine sim{"", Options()};
    Game g{sim.machine};
};

}  // namespace hj
