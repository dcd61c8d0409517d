#pragma once
// The rule by which path pieces chain into one path: from the start point, the next piece is the
// one with an end nearest the chain's end (of equally near pieces, the later in the list), taken
// the way round that continues the chain (on equal distances, its own way). It needs nothing but
// the pieces' ends, so the game assembling a level's path and the level generator laying out the
// pieces apply the very same rule, each in its own precision.

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>

namespace platform::bezier {

template <class Point>
struct PieceEnds {
    Point first;  // where the piece's own points begin
    Point last;   // and where they end
};

struct ChainLink {
    std::size_t piece;  // index into the pieces given
    bool reversed;      // taken from its last point to its first

    bool operator==(const ChainLink&) const = default;
};

// Every piece once, in chain order.
template <class Point>
[[nodiscard]] std::vector<ChainLink> ChainPieces(const std::vector<PieceEnds<Point>>& pieces, Point start) {
    using Length = decltype(glm::distance(start, start));
    std::vector<std::size_t> left(pieces.size());
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = i;
    std::vector<ChainLink> chain;
    chain.reserve(pieces.size());
    Point end = start;
    while (!left.empty()) {
        Length best = std::numeric_limits<Length>::infinity();
        std::size_t chosen = 0;
        for (std::size_t k = 0; k < left.size(); ++k) {
            const Length toFirst = glm::distance(end, pieces[left[k]].first);
            const Length toLast = glm::distance(end, pieces[left[k]].last);
            if (toFirst <= best || toLast <= best) chosen = k;
            best = std::min({best, toFirst, toLast});
        }
        const PieceEnds<Point>& piece = pieces[left[chosen]];
        const bool reversed = glm::distance(piece.last, end) < glm::distance(piece.first, end);
        chain.push_back({left[chosen], reversed});
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(chosen));
        end = reversed ? piece.first : piece.last;
    }
    return chain;
}

}  // namespace platform::bezier
