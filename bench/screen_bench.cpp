// The cost of drawing the text screen in pixels: a frame where every cell
// changed, and a frame where nothing did.
#include <benchmark/benchmark.h>

#include "platform/pixels/screen_renderer.h"

namespace hj {
namespace {

// A busy screen: every character and attribute, shifted by `shift`.
TextFrame BusyFrame(int shift) {
    TextFrame frame;
    for (int i = 0; i < static_cast<int>(frame.cells.size()); ++i) {
        frame.cells[i] = ScreenCell{static_cast<std::uint8_t>(i + shift),
                                    static_cast<std::uint8_t>((i * 7 + shift) & 0x7F)};
    }
    frame.border = 1;
    return frame;
}

void BM_FullFrame(benchmark::State& state) {
    ScreenRenderer picture(ConsoleFont(), static_cast<int>(state.range(0)));
    const TextFrame frames[2] = {BusyFrame(0), BusyFrame(1)};
    picture.Draw(frames[1], 0);
    int next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(picture.Draw(frames[next], 0));
        benchmark::DoNotOptimize(picture.Pixels().data());
        next ^= 1;
    }
}
BENCHMARK(BM_FullFrame)->Arg(9)->Arg(8)->Unit(benchmark::kMicrosecond);

// Every cell and the border, as after a change of display mode.
void BM_FullFrameWithBorder(benchmark::State& state) {
    ScreenRenderer picture;
    const TextFrame frame = BusyFrame(0);
    for (auto _ : state) {
        picture.Invalidate();
        benchmark::DoNotOptimize(picture.Draw(frame, 0));
        benchmark::DoNotOptimize(picture.Pixels().data());
    }
}
BENCHMARK(BM_FullFrameWithBorder)->Unit(benchmark::kMicrosecond);

void BM_UnchangedFrame(benchmark::State& state) {
    ScreenRenderer picture;
    const TextFrame frame = BusyFrame(0);
    picture.Draw(frame, 0);
    for (auto _ : state) {
        const PixelRect drawn = picture.Draw(frame, 0);
        if (!drawn.Empty()) state.SkipWithError("an unchanged frame drew something");
        benchmark::DoNotOptimize(drawn);
    }
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

// The frame taken from the machine's screen and mouse, as the window does
// before each drawing.
void BM_FrameOfScreen(benchmark::State& state) {
    TextScreen screen;
    MouseDriver mouse;
    for (auto _ : state) benchmark::DoNotOptimize(FrameOf(screen, mouse));
}
BENCHMARK(BM_FrameOfScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hj

BENCHMARK_MAIN();
