#pragma once
// The rules of one variant on the fast board, with every direction a constant:
// move counts, the destinations the generator orders, and the evaluation.
// Kernel<style, rule set TWO, capture option> holds them; WithKernel picks the
// kernel of a rule state.
#include <algorithm>
#include <array>
#include <utility>

#include "computer/fast/fast_board.h"

namespace hj::fast {

inline Bits EmptySquares(const FastRules& rules, const FastPly& ply) {
    return rules.Board & ~(ply.Men[WHITE] | ply.Men[BLACK]);
}

// The lone piece's square when the header names a square holding it, else -1.
inline int LoneSquare(const FastRules& rules, const FastPly& ply) {
    if (ply.LoneRow < 1 || ply.LoneRow > rules.Rows || ply.LoneCol < 1 ||
        ply.LoneCol > rules.Cols) {
        return -1;
    }
    const int sq = Sq(ply.LoneRow, ply.LoneCol);
    return ply.Men[WHITE] & Bit(sq) ? sq : -1;
}

inline bool IsLone(const FastRules& rules, int side) {
    return rules.RuleTwo && side == WHITE;
}

// Rule set ONE: every column of the side's goal row holds one of its pieces,
// so the side has won (and has no move left). A mask test, not a count: the
// interior nodes, which test it, are built without the popcount instruction.
inline bool GoalRowFull(const FastRules& rules, const FastPly& ply, int side) {
    return !rules.RuleTwo && (ply.Men[side] & rules.GoalMask[side]) == rules.GoalMask[side];
}

// The side that has won by the decided cases that need no move counts, or 0:
// rule set ONE a full goal row (BLACK's counts when both are), rule set TWO
// the many side below its minimum or passed by the lone piece.
inline int DecidedWinner(const FastRules& rules, const FastPly& ply) {
    if (!rules.RuleTwo) {
        if (GoalRowFull(rules, ply, BLACK)) return BLACK;
        return GoalRowFull(rules, ply, WHITE) ? WHITE : 0;
    }
    if (ply.Count[BLACK] < rules.MinMany) return WHITE;
    const Bits many = ply.Men[BLACK];
    return many && RowOf(HighestSquare(many)) < ply.LoneRow ? WHITE : 0;
}

// Grid-index step of each DirTable direction 1..8.
constexpr std::array<int, 9> kStep{0, N, N + E, E, S + E, S, S + W, W, N + W};

// The DirTable directions `ds` as bits 1..8.
template <int... Ds>
using Dirs = std::integer_sequence<int, Ds...>;

// Bit d for every direction d of `ds` whose neighbour square is in `to`.
template <int... Ds>
inline unsigned StepsInto(Bits piece, Bits to, Dirs<Ds...>) {
    return ((unsigned{(ShiftBy<kStep[Ds]>(piece) & to) != 0} << Ds) | ... | 0u);
}
// Bit d for every direction d of `ds` with a two-square move over `over`.
template <int... Ds>
inline unsigned HopsOver(Bits piece, Bits over, Bits empty, Dirs<Ds...>) {
    return ((unsigned{HopBy<kStep[Ds]>(piece, over, empty) != 0} << Ds) | ... | 0u);
}
template <int... Ds>
inline Bits StepTargets(Bits pieces, Bits empty, Dirs<Ds...>) {
    return ((ShiftBy<kStep[Ds]>(pieces) & empty) | ... | 0);
}
template <int... Ds>
inline Bits RaySlideTargets(int sq, Bits empty, Dirs<Ds...>) {
    return (RaySlide<kStep[Ds], Ds>(sq, empty) | ... | 0);
}
template <int... Ds>
inline Bits HopTargets(Bits pieces, Bits over, Bits empty, Dirs<Ds...>) {
    return (HopBy<kStep[Ds]>(pieces, over, empty) | ... | 0);
}
// Summed over directions: the moves of many pieces, which may share targets.
template <int... Ds>
inline int StepCount(Bits pieces, Bits empty, Dirs<Ds...>) {
    return (PopCount(ShiftBy<kStep[Ds]>(pieces) & empty) + ... + 0);
}
template <int... Ds>
inline int SlideCount(Bits pieces, Bits empty, Dirs<Ds...>) {
    return (PopCount(SlideBy<kStep[Ds]>(pieces, empty)) + ... + 0);
}

// Four square sets, one a lane; the x86-64-v3 clones shift each lane by its
// own count in one instruction.
using Lanes = Bits __attribute__((vector_size(32)));

// Lanes pay only where each lane shifts by its own count in one instruction
// (AVX2); elsewhere they are emulated, slower than one set at a time. The test
// reads a flag set once at load time.
inline bool LanesPay() {
#if defined(__x86_64__) && defined(__GNUC__)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

// SlideBy of four directions of one sign at once into `reached`, lane i in
// direction Di. The shifts are written out here: a function taking or
// returning lanes by value would have another calling convention in each
// clone.
template <int D0, int D1, int D2, int D3>
inline void SlideBy4(Bits from, Bits empty, Lanes& reached) {
    constexpr bool kAhead = kStep[D0] > 0;
    static_assert((kStep[D1] > 0) == kAhead && (kStep[D2] > 0) == kAhead &&
                  (kStep[D3] > 0) == kAhead);
    constexpr Lanes k1{Bits(Abs(kStep[D0])), Bits(Abs(kStep[D1])), Bits(Abs(kStep[D2])),
                       Bits(Abs(kStep[D3]))};
    constexpr Lanes k2 = k1 * 2;
    constexpr Lanes k4 = k1 * 4;
    const Lanes open{empty, empty, empty, empty};
    Lanes gen{from, from, from, from};
    Lanes pro = open;
    if constexpr (kAhead) {
        gen |= pro & (gen << k1);
        pro &= pro << k1;
        gen |= pro & (gen << k2);
        pro &= pro << k2;
        gen |= pro & (gen << k4);
        reached = (gen << k1) & open;
    } else {
        gen |= pro & (gen >> k1);
        pro &= pro >> k1;
        gen |= pro & (gen >> k2);
        pro &= pro >> k2;
        gen |= pro & (gen >> k4);
        reached = (gen >> k1) & open;
    }
}

// SlideCount of four directions of one sign at once.
template <int D0, int D1, int D2, int D3>
inline int SlideCount4(Bits from, Bits empty) {
    if (!LanesPay()) return SlideCount(from, empty, Dirs<D0, D1, D2, D3>{});
    Lanes reached;
    SlideBy4<D0, D1, D2, D3>(from, empty, reached);
    return PopCount(reached[0]) + PopCount(reached[1]) + PopCount(reached[2]) +
           PopCount(reached[3]);
}

// The moves of one slider on `from` in all eight directions. Its paths never
// meet, so the squares reached are counted at once.
inline int OneSlideCount8(Bits from, Bits empty) {
    if (!LanesPay()) {
        return SlideCount(from, empty, Dirs<3, 4, 5, 6>{}) +
               SlideCount(from, empty, Dirs<1, 2, 7, 8>{});
    }
    Lanes ahead;
    Lanes behind;
    SlideBy4<3, 4, 5, 6>(from, empty, ahead);
    SlideBy4<1, 2, 7, 8>(from, empty, behind);
    const Lanes reached = ahead | behind;
    return PopCount(reached[0] | reached[1] | reached[2] | reached[3]);
}

// SlideCount whose first four directions share a sign: those four as lanes.
template <int D0, int D1, int D2, int D3, int... Rest>
inline int SlideCountLanes(Bits pieces, Bits empty, Dirs<D0, D1, D2, D3, Rest...>) {
    return SlideCount4<D0, D1, D2, D3>(pieces, empty) + SlideCount(pieces, empty, Dirs<Rest...>{});
}

using Diagonal = Dirs<2, 4, 6, 8>;
using Straight = Dirs<1, 3, 5, 7>;
using AllDirs = Dirs<1, 2, 3, 4, 5, 6, 7, 8>;

inline int Distances(Bits men, const std::array<Bits, 3>& slices) {
    return PopCount(men & slices[0]) + 2 * PopCount(men & slices[1]) +
           4 * PopCount(men & slices[2]);
}

inline int ClampUndecided(int score) {
    return std::clamp<int>(score, kLost + 1, kWon - 1);
}

// Rule set TWO: the many side's pieces `many` closer to the lone piece at
// (lr, lc) score more; a sum over the pieces.
inline int Closeness(const FastRules& rules, Bits many, int lr, int lc) {
    const auto& col = rules.ColDistance[lc];
    return PopCount(many) * (rules.Rows + rules.Cols) - Distances(many, rules.RowDistance[lr]) -
           PopCount(many & col[0]) - 2 * PopCount(many & col[1]) - 4 * PopCount(many & col[2]) -
           8 * PopCount(many & col[3]);
}
// Closeness of one piece on square sq of the board.
inline int ClosenessAt(const FastRules& rules, int sq, int lr, int lc) {
    return rules.Rows + rules.Cols - Abs(RowOf(sq) - lr) - Abs(ColOf(sq) - lc);
}
// Distances of one piece on square sq.
inline int DistanceAt(const std::array<Bits, 3>& slices, int sq) {
    return static_cast<int>(((slices[0] >> sq) & 1) + 2 * ((slices[1] >> sq) & 1) +
                            4 * ((slices[2] >> sq) & 1));
}

// Rule set TWO's siege terms round the lone piece, the same for both sides.
struct Siege {
    int Closeness = 0;
    int Neighbours = 0;
    int Covered = 0;
};

template <Style K, bool RuleTwo, bool Capture>
struct Kernel {
    static constexpr Style kKind = K;
    static constexpr bool kRuleTwo = RuleTwo;
    static constexpr bool kCapture = RuleTwo && Capture;

    template <int Side>
    static constexpr bool kLone = RuleTwo&& Side == WHITE;

    // The directions a piece of a goalward side moves in: forwards or
    // sideways; under rule set TWO plain pieces only diagonally forwards.
    template <int Side>
    static constexpr auto GoalwardDirs() {
        if constexpr (K == Style::Step && RuleTwo) {
            if constexpr (Side == WHITE)
                return Dirs<4, 6>{};
            else
                return Dirs<2, 8>{};
        } else if constexpr (K == Style::Rook) {
            if constexpr (Side == WHITE)
                return Dirs<5, 3, 7>{};
            else
                return Dirs<1, 3, 7>{};
        } else {
            // The four directions of one sign first (SlideCountLanes).
            if constexpr (Side == WHITE)
                return Dirs<5, 4, 6, 3, 7>{};
            else
                return Dirs<1, 2, 8, 7, 3>{};
        }
    }
    // The lone piece's steps or slides, and its two-square slides of pass 2.
    static constexpr auto LoneDirs() {
        if constexpr (K == Style::Step)
            return Diagonal{};
        else if constexpr (K == Style::Rook)
            return Straight{};
        else
            return AllDirs{};
    }
    static constexpr auto JumpDirs() {
        if constexpr (K == Style::Step)
            return Diagonal{};
        else
            return AllDirs{};
    }

    template <int Side>
    static int Count(const FastRules& rules, const FastPly& ply, Bits empty) {
        if constexpr (kLone<Side>) {
            const int sq = LoneSquare(rules, ply);
            if (sq < 0) return 0;
            return LoneCount(sq, ply.Men[BLACK], empty);
        } else {
            return GoalwardCount<Side>(ply.Men[Side] & ~rules.GoalMask[Side], empty);
        }
    }
    // The lone piece's moves from square sq.
    static int LoneCount(int sq, Bits many, Bits empty) {
        const Bits p = Bit(sq);
        int n;
        if constexpr (K == Style::Step) {
            n = PopCount(StepTargets(p, empty, Diagonal{}));
            if constexpr (kCapture) n += PopCount(HopTargets(p, many, empty, Diagonal{}));
        } else {
            // One piece: the paths of different directions never meet.
            if constexpr (K == Style::Queen) {
                n = OneSlideCount8(p, empty);
            } else {
                n = PopCount(RaySlideTargets(sq, empty, LoneDirs()));
            }
            if constexpr (kCapture) {
                // Jumps are found in both passes, two-square slides again in pass 2.
                n += 2 * PopCount(HopTargets(p, many, empty, AllDirs{})) +
                     PopCount(HopTargets(p, empty, empty, LoneDirs()));
            }
        }
        return std::min(n, kMaxMoves);
    }
    // The moves of a goalward side's pieces off its goal row, `movable`.
    template <int Side>
    static int GoalwardCount(Bits movable, Bits empty) {
        int n;
        if constexpr (K == Style::Step) {
            n = StepCount(movable, empty, GoalwardDirs<Side>());
        } else if constexpr (K == Style::Queen) {
            n = SlideCountLanes(movable, empty, GoalwardDirs<Side>());
        } else {
            n = SlideCount(movable, empty, GoalwardDirs<Side>());
        }
        return std::min(n, kMaxMoves);
    }

    // Scan mode's destinations of one slider (pass 1).
    template <int Side>
    static Bits ScanTargets(const FastRules& rules, Bits p, Bits many, Bits empty) {
        if constexpr (kLone<Side>) {
            Bits targets = RaySlideTargets(LowestSquare(p), empty, LoneDirs());
            if constexpr (kCapture) targets |= HopTargets(p, many, empty, AllDirs{});
            return targets;
        } else {
            if (p & rules.GoalMask[Side]) return 0;
            return RaySlideTargets(LowestSquare(p), empty, GoalwardDirs<Side>());
        }
    }

    // Step mode's legal directions of one piece, as bits 1..8.
    template <int Side>
    static unsigned StepDirections(const FastRules& rules, Bits p, int pass, Bits many,
                                   Bits empty) {
        if constexpr (kLone<Side>) {
            if (pass == 2) {
                unsigned dirs = HopsOver(p, many, empty, JumpDirs());
                if constexpr (K != Style::Step) dirs |= HopsOver(p, empty, empty, LoneDirs());
                return dirs;
            }
            return StepsInto(p, empty, Diagonal{});
        } else {
            if (p & rules.GoalMask[Side]) return 0;
            return StepsInto(p, empty, GoalwardDirs<Side>());
        }
    }

    // Rule set ONE: one side's race terms but its move count, 1000 x its
    // pieces on the goal row plus ten times their distances from the start
    // row. The distance part (at most 10 x 8 x 5) stays below 1000.
    static int RaceTermsOf(const FastRules& rules, Bits own, int side) {
        return 1000 * PopCount(own & rules.GoalMask[side]) +
               10 * Distances(own, rules.StartDistance[side]);
    }
    // What one piece on square sq adds to them.
    static int RaceTermsAt(const FastRules& rules, int sq, int side) {
        return 1000 * static_cast<int>((rules.GoalMask[side] >> sq) & 1) +
               10 * DistanceAt(rules.StartDistance[side], sq);
    }
    // EvalSide of one side: won with every column of the goal row held. An
    // undecided score (at most 1000 x 7 + 400 + 300) stays far from the won
    // and lost values: no clamp.
    static int RaceScore(const FastRules& rules, int terms, int moveCount) {
        if (terms >= 1000 * rules.Cols) return kWon;
        if (moveCount < 1) return kLost;
        return terms + moveCount;
    }
    // Evaluate seen from the side with `own` terms and `ownMoves`, against
    // `theirs` and `theirMoves`.
    static int RaceValue(const FastRules& rules, int own, int ownMoves, int theirs,
                         int theirMoves) {
        const int a = RaceScore(rules, own, ownMoves);
        if (a == kWon || a == kLost) return a;
        const int b = RaceScore(rules, theirs, theirMoves);
        if (b == kWon || b == kLost) return -b;
        return a - b;
    }
    // Leaf of rule set ONE after a move of `Mover`, with the race terms of the
    // mover and of the other side given.
    template <int Mover>
    static int RaceLeafAfter(const FastRules& rules, const FastPly& ply, int side,
                             std::array<int16_t, 3>& moveCount, int mover, int other) {
        constexpr int kOther = Opponent(Mover);
        const Bits empty = EmptySquares(rules, ply);
        const int moverMoves = Count<Mover>(rules, ply, empty);
        const int otherMoves = Count<kOther>(rules, ply, empty);
        moveCount[Mover] = static_cast<int16_t>(moverMoves);
        moveCount[kOther] = static_cast<int16_t>(otherMoves);
        // Selects, not an array indexed by side: the terms stay in registers.
        const bool moverSide = side == Mover;
        return RaceValue(rules, moverSide ? mover : other, moverSide ? moverMoves : otherMoves,
                         moverSide ? other : mover, moverSide ? otherMoves : moverMoves);
    }

    static Siege SiegeOf(const FastRules& rules, const FastPly& ply) {
        const int sq = Sq(ply.LoneRow, ply.LoneCol);
        Siege siege = SurroundOf(rules, ply.Men[BLACK], sq);
        siege.Closeness = Closeness(rules, ply.Men[BLACK], ply.LoneRow, ply.LoneCol);
        return siege;
    }
    // The siege's neighbours and covered neighbours of the lone piece on sq.
    static Siege SurroundOf(const FastRules& rules, Bits many, int sq) {
        const Bits p = Bit(sq);
        Siege siege;
        const Bits held = many & rules.Neighbours[sq];
        // A held neighbour is covered when the square beyond it is off the
        // board or held too: the many side shifted one step back towards the
        // lone piece lines the square beyond up with the neighbour; the four
        // directions of each sign as lanes.
        Bits beyondHeld;
        if (LanesPay()) {
            constexpr Lanes kAhead{E, S + E, S, S + W};
            constexpr Lanes kBack{-N, -(N + E), -W, -(N + W)};
            const Lanes lone{p, p, p, p};
            const Lanes held4{many, many, many, many};
            const Lanes beyond4 =
                ((lone << kAhead) & (held4 >> kAhead)) | ((lone >> kBack) & (held4 << kBack));
            beyondHeld = beyond4[0] | beyond4[1] | beyond4[2] | beyond4[3];
        } else {
            beyondHeld = (ShiftBy<N>(p) & ShiftBy<-N>(many)) |
                         (ShiftBy<N + E>(p) & ShiftBy<-(N + E)>(many)) |
                         (ShiftBy<E>(p) & ShiftBy<-E>(many)) |
                         (ShiftBy<S + E>(p) & ShiftBy<-(S + E)>(many)) |
                         (ShiftBy<S>(p) & ShiftBy<-S>(many)) |
                         (ShiftBy<S + W>(p) & ShiftBy<-(S + W)>(many)) |
                         (ShiftBy<W>(p) & ShiftBy<-W>(many)) |
                         (ShiftBy<N + W>(p) & ShiftBy<-(N + W)>(many));
        }
        siege.Neighbours = PopCount(held);
        siege.Covered = PopCount(held & (rules.BeyondOff[sq] | beyondHeld));
        return siege;
    }

    // Rule set TWO: the lone piece has won, by the many side's count below
    // its minimum or by passing every piece of it.
    static bool LoneHasWon(const FastRules& rules, const FastPly& ply, int manyCount) {
        if (manyCount < rules.MinMany) return true;
        const Bits many = ply.Men[BLACK];
        return many && RowOf(HighestSquare(many)) < ply.LoneRow;
    }

    // Rule set TWO: EvalSide of one side when neither the lone piece has won
    // nor the side is without moves.
    static int SiegeScore(const FastRules& rules, const FastPly& ply, int side, int moveCount,
                          int manyCount, const Siege& siege) {
        const Bits below = ply.Men[side] & rules.RowsBelow[std::max(ply.LoneRow - 2, 0)];
        return SiegeScoreOf(rules, side == WHITE, moveCount, manyCount,
                            10 * Distances(below, rules.StartDistance[side]), SiegeTerm(siege));
    }
    // SiegeScore from its terms: the side's move count, ten times the
    // distances of its pieces below the lone piece, and the siege term.
    static int SiegeScoreOf(const FastRules& rules, bool lone, int moveCount, int manyCount,
                            int distance, int siegeTerm) {
        int score = moveCount;
        if constexpr (kCapture) score += 1000 * (lone ? rules.StartMany - manyCount : manyCount);
        score += lone ? distance - siegeTerm : siegeTerm - distance;
        return ClampUndecided(score);
    }
    static int SiegeTerm(const Siege& siege) {
        return kCapture ? 1000 * (2 * siege.Covered - siege.Neighbours) + siege.Closeness
                        : 1000 * siege.Neighbours + siege.Closeness;
    }

    // A leaf: both sides' move counts, then Evaluate seen from `side`. A side
    // without moves has its header count set to 1, as the search does.
    static int Leaf(const FastRules& rules, const FastPly& ply, int side,
                    std::array<int16_t, 3>& moveCount) {
        const Bits empty = EmptySquares(rules, ply);
        moveCount[WHITE] = static_cast<int16_t>(Count<WHITE>(rules, ply, empty));
        moveCount[BLACK] = static_cast<int16_t>(Count<BLACK>(rules, ply, empty));
        const int opp = Opponent(side);
        int a;
        int b;
        if constexpr (RuleTwo) {
            // The decided cases of both sides' EvalSide first, in their order;
            // the siege terms only for an undecided leaf.
            const int manyCount = moveCount[BLACK] == 0 ? 1 : ply.Count[BLACK];
            if (LoneHasWon(rules, ply, manyCount)) return side == WHITE ? kWon : kLost;
            if (moveCount[side] < 1) return kLost;
            if (moveCount[opp] < 1) return kWon;
            const Siege siege = SiegeOf(rules, ply);
            a = SiegeScore(rules, ply, side, moveCount[side], manyCount, siege);
            b = SiegeScore(rules, ply, opp, moveCount[opp], manyCount, siege);
        } else {
            return RaceValue(rules, RaceTermsOf(rules, ply.Men[side], side), moveCount[side],
                             RaceTermsOf(rules, ply.Men[opp], opp), moveCount[opp]);
        }
        if (b == kWon || b == kLost) return -b;
        return ClampUndecided(a - b);
    }
};

// Every square on a line through sq in the eight directions, sq included.
constexpr std::array<Bits, kGridRows * kGridCols> MakeLines() {
    std::array<Bits, kGridRows * kGridCols> lines{};
    for (int sq = 0; sq < kGridRows * kGridCols; ++sq) {
        lines[sq] = Bit(sq);
        for (int d = 1; d <= 8; ++d) lines[sq] |= kRays.Ray[sq][d];
    }
    return lines;
}
inline constexpr std::array<Bits, kGridRows* kGridCols> kLines = MakeLines();

// Bounds from above of the values of a leaf parent's leaves seen from the
// mover (the value the node compares), without evaluating the leaves. The
// terms that depend only on the moved piece's squares are exact; the move
// counts are bounded: the mover's by its count with the piece lifted plus the
// most moves a piece has from the target square, the opponent's from below by
// its moves that a piece on the target square cannot block, which must be at
// least one, since a side without moves decides the leaf. Made for rule set
// TWO's many side without captures, whose moves change only their from and to
// squares, and only for the leaves of the opponent to move.
template <typename K, int Side>
class LeafBounds {
  public:
    static constexpr bool kMade = K::kRuleTwo && Side == BLACK && !K::kCapture;

    LeafBounds(const FastRules& rules, const FastPly& parent, Bits empty)
        : rules_(rules), parent_(parent), empty_(empty) {}

    // At least the value of the move from `from` to `to`; kWon when nothing
    // is proven.
    int Of(int from, int to) {
        if (from != from_) Lift(from);
        if (!usable_) return kWon;
        const Bits target = Bit(to);
        const Bits blocked = K::kKind == Style::Step ? target : kLines[to];
        const int loneMoves = loneMoves_ - (reach_ & target ? PopCount(reach_ & blocked) : 0);
        if (loneMoves < 1) return kWon;
        const int manyMoves = lifted_.Moves + rules_.ManyMostMoves[to];
        const int neighbours = lifted_.Neighbours + static_cast<int>((neighbourSquares_ >> to) & 1);
        const int closeness = lifted_.Closeness + ClosenessAt(rules_, to, loneRow_, loneCol_);
        const int distance = lifted_.Distance + DistanceTerm(to);
        const int siege = 1000 * neighbours + closeness;
        const int lone = K::SiegeScoreOf(rules_, true, loneMoves, manyCount_, loneDistance_, siege);
        const int many = K::SiegeScoreOf(rules_, false, manyMoves, manyCount_, distance, siege);
        return -ClampUndecided(lone - many);
    }

  private:
    // The many side's terms without one of its pieces.
    struct Terms {
        int Moves = 0;
        int Neighbours = 0;
        int Closeness = 0;
        int Distance = 0;
    };

    void Lift(int from) {
        if (!prepared_) Prepare();
        from_ = from;
        if (!usable_) return;
        FastPly lifted = parent_;
        lifted.Men[BLACK] &= ~Bit(from);
        lifted_.Moves = K::template Count<BLACK>(rules_, lifted, empty_ | Bit(from));
        lifted_.Neighbours = whole_.Neighbours - static_cast<int>((neighbourSquares_ >> from) & 1);
        lifted_.Closeness = whole_.Closeness - ClosenessAt(rules_, from, loneRow_, loneCol_);
        lifted_.Distance = whole_.Distance - DistanceTerm(from);
    }

    // What one many piece on `sq` adds to the many side's distance term.
    int DistanceTerm(int sq) const {
        return 10 * static_cast<int>((below_ >> sq) & 1) *
               DistanceAt(rules_.StartDistance[BLACK], sq);
    }

    void Prepare() {
        prepared_ = true;
        const int lone = LoneSquare(rules_, parent_);
        usable_ = lone >= 0;
        if (!usable_) return;
        loneRow_ = RowOf(lone);
        loneCol_ = ColOf(lone);
        if constexpr (K::kKind == Style::Step) {
            reach_ = StepTargets(Bit(lone), empty_, Diagonal{});
        } else {
            reach_ = RaySlideTargets(lone, empty_, K::LoneDirs());
        }
        loneMoves_ = PopCount(reach_);
        below_ = rules_.RowsBelow[std::max(loneRow_ - 2, 0)];
        loneDistance_ = 10 * Distances(parent_.Men[WHITE] & below_, rules_.StartDistance[WHITE]);
        manyCount_ = parent_.Count[BLACK];
        neighbourSquares_ = rules_.Neighbours[lone];
        const Bits many = parent_.Men[BLACK];
        whole_.Neighbours = PopCount(many & neighbourSquares_);
        whole_.Closeness = Closeness(rules_, many, loneRow_, loneCol_);
        whole_.Distance = 10 * Distances(many & below_, rules_.StartDistance[BLACK]);
    }

    const FastRules& rules_;
    const FastPly& parent_;
    Bits empty_;
    bool prepared_ = false;
    bool usable_ = false;
    int from_ = -1;
    int loneRow_ = 0;
    int loneCol_ = 0;
    Bits reach_ = 0;  // the lone piece's targets
    int loneMoves_ = 0;
    Bits below_ = 0;  // the rows whose pieces count in the distance terms
    int loneDistance_ = 0;
    int manyCount_ = 0;
    Bits neighbourSquares_ = 0;
    Terms whole_;
    Terms lifted_;
};

// Calls f(Kernel<...>{}) with the kernel of the rule state.
template <typename F>
inline decltype(auto) WithKernel(const FastRules& rules, F&& f) {
    switch (rules.Kind) {
        case Style::Step:
            if (!rules.RuleTwo) return f(Kernel<Style::Step, false, false>{});
            if (rules.Capture) return f(Kernel<Style::Step, true, true>{});
            return f(Kernel<Style::Step, true, false>{});
        case Style::Rook:
            if (!rules.RuleTwo) return f(Kernel<Style::Rook, false, false>{});
            if (rules.Capture) return f(Kernel<Style::Rook, true, true>{});
            return f(Kernel<Style::Rook, true, false>{});
        case Style::Queen:
            break;
    }
    if (!rules.RuleTwo) return f(Kernel<Style::Queen, false, false>{});
    if (rules.Capture) return f(Kernel<Style::Queen, true, true>{});
    return f(Kernel<Style::Queen, true, false>{});
}

}  // namespace hj::fast
