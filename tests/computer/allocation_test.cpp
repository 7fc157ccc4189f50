// Nothing is allocated while the engine searches: this binary counts every
// operator new and runs searches of every variant between two readings.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench_suite.h"
#include "computer/perft.h"
#include "computer/search.h"
#include "rules/make_move.h"

namespace {
// The allocation operators of the whole binary are replaced so that each new adds one to this
// counter. The test reads it, runs a quiet search, a hooked search, the reference search and perft
// on one bench position, and expects the same reading afterwards. The play state and search states
// are therefore built and cleared before the first reading, and LoadPosition comes before each run
// so that all four start from the same position.
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    ++allocations;
    // malloc may return null for a size of 0, but operator new must return a real pointer, so a
    // request for 0 bytes asks for 1.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Forwarding to the single-object form counts an array once.
    return operator new(size);
}
// Memory now comes from malloc, so each form of delete, sized or not, has to hand it to free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace hj {
namespace {

class StopAfter : public SearchHooks {
  public:
    int16_t TraceLevel() override { return 0; }
    void CheckKeys(SearchState& st) override {
        // The 500th check raises the stop flag, so a search that gets that far also runs its
        // interrupted path under the count.
        if (++checks_ == 500) st.StopThink = true;
    }

  private:
    int checks_ = 0;
};

TEST(Allocation, NoneDuringASearch) {
    const std::vector<BenchPosition> suite = BenchSuite();
    for (const BenchPosition& position : suite) {
        SCOPED_TRACE(position.Name);
        auto play = std::make_unique<PlayState>(position.Setup);
        Position board = position.Board;
        StopAfter hooks;
        SearchState quiet;
        SearchState hooked;
        SearchState reference;
        ClearSearch(quiet);
        ClearSearch(hooked);
        ClearSearch(reference);
        const long before = allocations.load();
        LoadPosition(*play, board, position.SideToMove);
        SearchMove(*play, quiet, 3);
        LoadPosition(*play, board, position.SideToMove);
        SearchMove(*play, hooked, 3, hooks);
        LoadPosition(*play, board, position.SideToMove);
        SearchMoveReference(*play, reference, 1);
        LoadPosition(*play, board, position.SideToMove);
        Perft(*play, 2);
        EXPECT_EQ(allocations.load(), before);
        // A search that evaluated nothing would pass the allocation check trivially, so some work
        // must have been done.
        EXPECT_GT(quiet.Evals[0], 0);
    }
}

}  // namespace
}  // namespace hj
