#pragma once
// The search on several threads. The game's thread runs the iterations and
// the keyboard checks, as on one thread, and waits; the search itself runs on
// helper threads that work on copies and never touch the hooks.
//
// Young brothers wait: a node near the root searches its first move, and only
// then may the rest of its moves be shared with idle threads (a split point).
// Every thread that takes one of those moves searches it with the window of
// the node as it stands, so values stay exact: a move's value inside its
// window is its true value, one at or below the window's lower bound is only
// an upper bound. A move reaching the upper bound cuts the node off, and the
// threads still busy below it stop. The root's value is therefore that of the
// one-thread search; its move is, among the moves proven to have that value,
// the first in list order.
//
// Nodes with fewer than kSplitPlies plies below them are searched by each
// thread's own FastSearch, the one-thread search's code, which answers the
// stop and the cut-offs at its keyboard checks.
#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "computer/fast/search_fast.h"
#include "computer/search.h"

// The web page's build has no threads: it searches on one.
#if !defined(__EMSCRIPTEN__)
#define HJ_SEARCH_THREADS 1
#endif

namespace hj::fast {

#if HJ_SEARCH_THREADS

using Line = std::array<Move, kListCount>;

// The plies below a node from which its moves may be shared.
constexpr int kSplitPlies = 3;
// How often the game's thread looks at the keyboard while it waits.
constexpr auto kKeyCheckEvery = std::chrono::milliseconds(2);

// A node whose remaining moves threads share.
struct SplitPoint {
    SplitPoint* Parent = nullptr;  // the split point its owner was working under
    int Ply = 0;
    int Depth = 0;
    FastPly Pos;
    const MoveList* List = nullptr;
    int Hi = 0;
    bool AtRoot = false;
    std::atomic<bool> Cut{false};
    // Guarded by the search's mutex:
    int Next = 0;  // the next list place to hand out
    int Lo = 0;    // the node's lower bound, raised by every value above it
    int Best = 0;
    Line BestLine{};  // the best move (at Ply) and the line below it
    int Helpers = 0;  // threads other than the owner inside
};

// What the root has found in the running iteration, for the game's thread.
struct RootReport {
    bool Found = false;
    int Score = 0;
    int Index = 0;  // list place of the move reported
    Line BestLine{};
    int64_t Version = 0;
};

struct ParallelShared {
    std::atomic<bool> Stop{false};
    std::atomic<int> IdleCount{0};
    std::mutex Mutex;
    std::condition_variable WorkReady;  // idle threads wait here
    std::condition_variable Changed;    // owners and the game's thread wait here
    // Set while the game's thread is in its keyboard check, which may hold a
    // question, the help or the quit box for as long as the player likes:
    // helpers wait at their own checks meanwhile instead of using the cores.
    std::atomic<bool> Held{false};
    std::condition_variable Released;  // held helpers wait here
    // Guarded by Mutex:
    std::vector<SplitPoint*> Open;  // split points with moves left
    bool Quit = false;
    int RootDepth = 0;  // an iteration to run, 0 when none
    bool RootDone = false;
    int RootValue = 0;
    RootReport Report;
};

struct Worker;

// The hooks of a helper's FastSearch: nothing shown; the keyboard check is the
// check of the stop flag and of the cut-offs above the work.
struct WorkerHooks : NullSearchHooks {
    static constexpr bool kQuietLeaves = true;
    Worker* Owner = nullptr;
    void CheckKeys(SearchState& state);
};

struct Worker {
    Worker(ParallelShared& shared, const PlayState& main, const FastRules& rules, int index)
        : Shared(shared),
          Play_(std::make_unique<PlayState>()),
          Plies(std::make_unique<std::array<FastPly, kPlyCount>>()),
          Search{*Play_, State, Hooks, rules, *Plies, {}},
          Rules(rules) {
        Play_->Rules = main.Rules;
        Play_->PlySide = main.PlySide;
        Play_->PlyBoard[0] = main.PlyBoard[0];
        SeedRandom(Play_->Random, main.Random.State + static_cast<uint64_t>(index) + 1);
        Hooks.Owner = this;
    }

    ParallelShared& Shared;
    std::unique_ptr<PlayState> Play_;
    SearchState State;
    WorkerHooks Hooks;
    std::unique_ptr<std::array<FastPly, kPlyCount>> Plies;
    FastSearch<WorkerHooks> Search;
    const FastRules& Rules;
    SplitPoint* Current = nullptr;                // the split point whose move is being searched
    std::atomic<int64_t> EvalsSeen{0};            // Evals[0], for the game's thread
    std::array<int64_t, kPlyCount> EvalsTaken{};  // Evals added to the search's
    std::thread Thread;

    // The work is no longer wanted: the search stopped, or a node above it
    // was cut off.
    bool Aborted() const {
        if (Shared.Stop.load(std::memory_order_relaxed)) return true;
        for (const SplitPoint* sp = Current; sp; sp = sp->Parent) {
            if (sp->Cut.load(std::memory_order_relaxed)) return true;
        }
        return false;
    }
    // Before a search of a move: false when aborted, else the stop of a cut
    // no longer above the work is forgotten.
    bool Fresh() {
        if (Aborted()) return false;
        State.StopThink = false;
        return true;
    }
    void PublishEvals() { EvalsSeen.store(State.Evals[0], std::memory_order_relaxed); }
    void WaitWhileHeld() {
        std::unique_lock lock(Shared.Mutex);
        Shared.Released.wait(lock, [&] { return !Shared.Held || Shared.Stop; });
    }

    // The value of the node at `ply` (position `pos`, window lo..hi) seen
    // from its side to move; its best line goes to `line` from `ply` on.
    // Meaningless when Aborted() afterwards.
    int Node(int ply, const FastPly& pos, int lo, int hi, Line& line);
    int Sequential(int ply, const FastPly& pos, int lo, int hi, Line& line);
    void Split(SplitPoint& sp);
    void WorkOn(SplitPoint& sp);
    void Loop(bool root);
    void RunRoot(int depth);
};

inline void WorkerHooks::CheckKeys(SearchState& state) {
    Owner->PublishEvals();
    if (Owner->Shared.Held.load(std::memory_order_relaxed)) Owner->WaitWhileHeld();
    if (Owner->Aborted()) state.StopThink = true;
}

inline int Worker::Sequential(int ply, const FastPly& pos, int lo, int hi, Line& line) {
    State.Ply = static_cast<int16_t>(ply - 1);
    State.Lo[ply - 1] = static_cast<int16_t>(-hi);
    State.Hi[ply - 1] = static_cast<int16_t>(-lo);
    (*Plies)[ply] = pos;
    int p = ply;
    if (ply > State.Depth) {
        Search.Leaf();
    } else {
        Search.Interior();
        // The node's line, as FastSearch carried it up.
        for (; p <= State.Depth && State.Line[ply][p].Kind != 0; ++p) line[p] = State.Line[ply][p];
    }
    for (; p < kListCount; ++p) line[p].Kind = 0;
    return State.Value[ply];
}

inline int Worker::Node(int ply, const FastPly& pos, int lo, int hi, Line& line) {
    if (State.Depth - ply + 1 < kSplitPlies) return Sequential(ply, pos, lo, hi, line);
    const int side = Play_->PlySide[ply];
    for (int p = ply; p < kListCount; ++p) line[p].Kind = 0;
    // Below the root a decided node is worth its result, as in FastSearch.
    if (ply > 1) {
        if (const int winner = DecidedWinner(Rules, pos); winner != 0) {
            return winner == side ? kWon : kLost;
        }
    }
    MoveList& list = Play_->MoveLists[ply];
    GenerateMovesFast(Rules, pos, side, Play_->Random, list);
    if (list.Count == 0) return GoalRowFull(Rules, pos, side) ? kWon : kLost;
    int best = kLost;
    Line childLine{};
    for (int index = 1; index <= list.Count; ++index) {
        const int movesLeft = list.Count - index + 1;
        if (index > 1 && movesLeft >= 2 && Shared.IdleCount.load(std::memory_order_relaxed) > 0) {
            SplitPoint sp;
            sp.Parent = Current;
            sp.Ply = ply;
            sp.Depth = State.Depth;
            sp.Pos = pos;
            sp.List = &list;
            sp.Hi = hi;
            sp.AtRoot = ply == 1;
            sp.Next = index;
            sp.Lo = std::max(lo, best);
            sp.Best = best;
            sp.BestLine = line;
            Split(sp);
            if (Aborted()) return 0;
            State.StopThink = false;
            line = sp.BestLine;
            return sp.Best;
        }
        if (!Fresh()) return 0;
        const Move move = list.Entries[index];
        FastPly child = pos;
        MakeMoveFast(Rules, child, side, move);
        const int window = std::max(lo, best);
        const int value = -Node(ply + 1, child, -hi, -window, childLine);
        if (Aborted()) return 0;
        if (value > best) {
            best = value;
            line = childLine;
            line[ply] = move;
            if (ply == 1) {
                std::lock_guard lock(Shared.Mutex);
                RootReport& report = Shared.Report;
                report.Found = true;
                report.Score = best;
                report.Index = index;
                report.BestLine = line;
                ++report.Version;
            }
        }
        if (best >= hi) return best;
    }
    return best;
}

// The owner's side of a split point: published, worked on, and left once no
// helper is inside. While helpers finish, the owner helps at the split points
// they opened below it, which end before its own can.
inline void Worker::Split(SplitPoint& sp) {
    {
        std::lock_guard lock(Shared.Mutex);
        Shared.Open.push_back(&sp);
    }
    Shared.WorkReady.notify_all();
    Shared.Changed.notify_all();
    WorkOn(sp);
    std::unique_lock lock(Shared.Mutex);
    std::erase(Shared.Open, &sp);
    while (sp.Helpers > 0) {
        SplitPoint* below = nullptr;
        for (SplitPoint* q : Shared.Open) {
            if (q->Next > q->List->Count || q->Cut.load(std::memory_order_relaxed)) continue;
            for (const SplitPoint* up = q->Parent; up; up = up->Parent) {
                if (up == &sp) {
                    below = q;
                    break;
                }
            }
            if (below) break;
        }
        if (!below) {
            Shared.Changed.wait(lock);
            continue;
        }
        ++below->Helpers;
        lock.unlock();
        WorkOn(*below);
        lock.lock();
        --below->Helpers;
        Shared.Changed.notify_all();
    }
}

// Takes the split point's moves one by one until none is left or it is cut.
inline void Worker::WorkOn(SplitPoint& sp) {
    SplitPoint* const outer = Current;
    Current = &sp;
    State.Depth = static_cast<int16_t>(sp.Depth);
    const int side = Play_->PlySide[sp.Ply];
    Line childLine{};
    while (true) {
        int index = 0;
        int window = 0;
        {
            std::lock_guard lock(Shared.Mutex);
            if (sp.Next > sp.List->Count || sp.Cut.load(std::memory_order_relaxed)) break;
            index = sp.Next++;
            window = sp.Lo;
        }
        if (!Fresh()) break;
        const Move move = sp.List->Entries[index];
        FastPly child = sp.Pos;
        MakeMoveFast(Rules, child, side, move);
        const int value = -Node(sp.Ply + 1, child, -sp.Hi, -window, childLine);
        PublishEvals();
        if (Aborted()) break;
        std::lock_guard lock(Shared.Mutex);
        // A value above the window it was searched with is exact; at the root
        // an exact value equal to the best from an earlier move takes its
        // place, so that the first in list order among equals is played.
        const bool exact = value > window;
        RootReport& report = Shared.Report;
        const bool better = value > sp.Best || (sp.AtRoot && exact && value == sp.Best &&
                                                report.Found && index < report.Index);
        if (better) {
            sp.Best = value;
            sp.BestLine = childLine;
            sp.BestLine[sp.Ply] = move;
            if (sp.AtRoot && exact) {
                report.Found = true;
                report.Score = value;
                report.Index = index;
                report.BestLine = sp.BestLine;
                ++report.Version;
            }
        }
        if (value > sp.Lo) sp.Lo = value;
        if (value >= sp.Hi) {
            sp.Cut.store(true, std::memory_order_relaxed);
            std::erase(Shared.Open, &sp);
        }
    }
    Current = outer;
}

inline void Worker::RunRoot(int depth) {
    State.Depth = static_cast<int16_t>(depth);
    State.StopThink = false;
    Current = nullptr;
    Line line{};
    const int value = Node(1, (*Plies)[0], kLost, kWon, line);
    PublishEvals();
    {
        std::lock_guard lock(Shared.Mutex);
        Shared.RootValue = value;
        Shared.RootDone = true;
        Shared.RootDepth = 0;
    }
    Shared.Changed.notify_all();
}

// A helper thread: runs the root when it is the first, else joins split
// points, the one nearest the root first.
inline void Worker::Loop(bool root) {
    std::unique_lock lock(Shared.Mutex);
    while (!Shared.Quit) {
        if (root && Shared.RootDepth > 0) {
            const int depth = Shared.RootDepth;
            lock.unlock();
            RunRoot(depth);
            lock.lock();
            continue;
        }
        SplitPoint* pick = nullptr;
        for (SplitPoint* sp : Shared.Open) {
            if (sp->Next <= sp->List->Count && !sp->Cut.load(std::memory_order_relaxed) &&
                (!pick || sp->Ply < pick->Ply)) {
                pick = sp;
            }
        }
        if (!pick) {
            Shared.IdleCount.fetch_add(1, std::memory_order_relaxed);
            Shared.WorkReady.wait(lock);
            Shared.IdleCount.fetch_sub(1, std::memory_order_relaxed);
            continue;
        }
        ++pick->Helpers;
        lock.unlock();
        WorkOn(*pick);
        lock.lock();
        --pick->Helpers;
        Shared.Changed.notify_all();
    }
}

// The threads of one search, started at its beginning and ended with it.
class ParallelSearch {
  public:
    ParallelSearch(const PlayState& play, const FastRules& rules, const FastPly& root,
                   int threads) {
        workers_.reserve(static_cast<std::size_t>(threads));
        for (int t = 0; t < threads; ++t) {
            workers_.push_back(std::make_unique<Worker>(shared_, play, rules, t));
            (*workers_.back()->Plies)[0] = root;
        }
        // A machine that refuses a thread gets a search on those it gave.
        std::size_t started = 0;
        try {
            for (; started < workers_.size(); ++started) {
                Worker& worker = *workers_[started];
                const bool root = started == 0;
                worker.Thread = std::thread([&worker, root] { worker.Loop(root); });
            }
        } catch (const std::system_error&) {
            workers_.resize(started);
        }
    }
    // False when no helper could be started.
    bool Usable() const { return !workers_.empty(); }
    ~ParallelSearch() {
        {
            std::lock_guard lock(shared_.Mutex);
            shared_.Quit = true;
        }
        shared_.Stop = true;
        shared_.WorkReady.notify_all();
        for (auto& worker : workers_) worker->Thread.join();
    }
    ParallelSearch(const ParallelSearch&) = delete;
    ParallelSearch& operator=(const ParallelSearch&) = delete;

    enum class Outcome { Finished, Stopped, TraceOn };

    // One iteration at `depth`; the game's thread waits and, with hooks that
    // can stop, looks at the keyboard and shows the root's best move as it
    // changes. The trace turned on meanwhile ends the iteration, which the
    // caller then searches again on its own thread, traced.
    template <typename Hooks>
    Outcome Iterate(int depth, SearchState& st, Hooks& hooks) {
        {
            std::lock_guard lock(shared_.Mutex);
            shared_.RootDepth = depth;
            shared_.RootDone = false;
            shared_.Report = RootReport{};
            shared_.Stop = false;
        }
        shared_.WorkReady.notify_all();
        int64_t shown = 0;
        bool traced = false;
        const int64_t evalsBefore = st.Evals[0];
        std::unique_lock lock(shared_.Mutex);
        while (true) {
            if constexpr (std::is_same_v<Hooks, NullSearchHooks>) {
                shared_.Changed.wait(lock, [&] { return shared_.RootDone; });
            } else {
                shared_.Changed.wait_for(lock, kKeyCheckEvery, [&] { return shared_.RootDone; });
            }
            const bool done = shared_.RootDone;
            const RootReport report = shared_.Report;
            lock.unlock();
            // Once stopped, the best move stays the one the player saw.
            if (report.Version != shown && !st.StopThink && !traced) {
                shown = report.Version;
                TakeReport(report, st);
                hooks.ShowBestLine(st);
            }
            if (done) break;
            st.Evals[0] = evalsBefore + EvalsSinceTaken();
            if (!st.StopThink && !traced) {
                const HoldHelpers hold(shared_);
                hooks.PollKeys(st);
                traced = hooks.TraceLevel() > 0;
            }
            if (st.StopThink || traced) shared_.Stop = true;
            lock.lock();
        }
        st.Evals[0] = evalsBefore;
        if (st.StopThink) return Outcome::Stopped;
        if (traced) return Outcome::TraceOn;
        std::lock_guard again(shared_.Mutex);
        st.Best[1] = static_cast<int16_t>(shared_.RootValue);
        return Outcome::Finished;
    }

    // Holds the helpers for its lifetime (released also when a quit
    // unwinds through the keyboard check).
    struct HoldHelpers {
        explicit HoldHelpers(ParallelShared& shared) : Shared(shared) { Shared.Held = true; }
        ~HoldHelpers() {
            {
                std::lock_guard lock(Shared.Mutex);
                Shared.Held = false;
            }
            Shared.Released.notify_all();
        }
        HoldHelpers(const HoldHelpers&) = delete;
        HoldHelpers& operator=(const HoldHelpers&) = delete;
        ParallelShared& Shared;
    };

    // Adds the counts of every thread since the last call; between
    // iterations, when no thread is searching.
    void TakeEvals(SearchState& st) {
        for (const auto& worker : workers_) {
            for (int p = 0; p < kPlyCount; ++p) {
                st.Evals[p] += worker->State.Evals[p] - worker->EvalsTaken[p];
            }
            worker->EvalsTaken = worker->State.Evals;
        }
    }
    // The count of the leaves evaluated by the threads since TakeEvals, as
    // far as they have published it.
    int64_t EvalsSinceTaken() const {
        int64_t total = 0;
        for (const auto& worker : workers_) {
            total += worker->EvalsSeen.load(std::memory_order_relaxed) - worker->EvalsTaken[0];
        }
        return total;
    }

  private:
    static void TakeReport(const RootReport& report, SearchState& st) {
        for (int p = 1; p < kListCount; ++p) st.BestLine[p] = report.BestLine[p];
        st.BestMove = report.BestLine[1];
        st.Best[1] = static_cast<int16_t>(report.Score);
        st.BestScore = static_cast<int16_t>(report.Score);
    }

    ParallelShared shared_;
    std::vector<std::unique_ptr<Worker>> workers_;
};

// The iterations of a search on `threads` threads. Iterations too shallow to
// split, and every iteration that starts with the trace on, run on the game's
// thread as on one thread.
template <typename Hooks>
void SearchMoveParallel(PlayState& play, SearchState& state, int maxDepth, Hooks& hooks,
                        int threads) {
    const FastRules rules = MakeFastRules(play.Rules);
    std::array<FastPly, kPlyCount> plies{};
    plies[0] = LoadFastPly(rules, play.PlyBoard[0]);
    FastSearch<Hooks> search{play, state, hooks, rules, plies, {}};
    std::unique_ptr<ParallelSearch> parallel;
    for (int depth = 1; depth <= maxDepth; ++depth) {
        StartIteration(state, depth);
        bool split = depth >= kSplitPlies && hooks.TraceLevel() == 0;
        if (split && !parallel) {
            parallel = std::make_unique<ParallelSearch>(play, rules, plies[0], threads);
        }
        split = split && parallel->Usable();
        if (split) {
            // The game's thread stands at the root while the helpers search.
            state.Ply = 1;
            const auto outcome = parallel->Iterate(depth, state, hooks);
            state.Ply = 0;
            parallel->TakeEvals(state);
            if (outcome == ParallelSearch::Outcome::Stopped) break;
            split = outcome == ParallelSearch::Outcome::Finished;
            if (!split) {
                for (int p = 0; p < kListCount; ++p) {
                    state.BestLine[p].Kind = 0;
                    state.Lo[p] = kLost;
                    state.Hi[p] = kWon;
                }
            }
        }
        if (!split) {
            state.Ply = 0;
            plies[1] = plies[0];
            search.Interior();
            search.leafParents.ResolveLastLeaf(rules, play.PlySide, state.Value, play.MoveCount);
        }
        if (state.StopThink) break;
        state.IterationBest[depth] = state.Best[1];
        if (Abs(state.Best[1]) == kWon) break;
    }
    // The next search draws afresh.
    SkipDraws(play.Random, uint64_t{1} << 32);
}
#endif

}  // namespace hj::fast

namespace hj {

// SearchMove with the fast search instantiated on the caller's own hooks, so
// that hooks defined inline (and final) cost no call at every node and leaf.
template <typename Hooks>
void SearchMoveWith(PlayState& play, SearchState& state, int level, Hooks& hooks) {
    if (!fast::Covers(play, play.PlyBoard[0])) {
        if constexpr (std::is_base_of_v<SearchHooks, Hooks>) {
            SearchMoveReference(play, state, level, hooks);
        } else {
            SearchMoveReference(play, state, level);
        }
        return;
    }
    // Step 1. The depth limit.
    state.MaxDepth = static_cast<int16_t>(MaxDepthFor(play, level));
    // Step 2. Start of the search: best line cleared, counts zeroed,
    // typed-ahead keys discarded.
    hooks.ClearBestLine(state);
    state.Evals.fill(0);
    state.IterationBest.fill(0);
    state.KeyCountdown = 0;
    hooks.FlushKeys();
#if HJ_SEARCH_THREADS
    if (state.Threads > 1) {
        fast::SearchMoveParallel(play, state, state.MaxDepth, hooks, state.Threads);
        return;
    }
#endif
    fast::SearchMoveFast(play, state, state.MaxDepth, hooks);
}

}  // namespace hj
