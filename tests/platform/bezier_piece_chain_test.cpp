#include "platform/bezier/piece_chain.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/math.h"

namespace platform::bezier {

void PrintTo(const ChainLink& link, std::ostream* out) {
    *out << "{piece " << link.piece << (link.reversed ? ", reversed}" : "}");
}

namespace {

using engine::Vector3;
using Ends = PieceEnds<Vector3>;

struct ChainCase {
    const char* name;
    std::vector<Ends> pieces;
    Vector3 start;
    std::vector<ChainLink> chain;
};

class PieceChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(PieceChain, ChainsByNearestEndFromTheStart) {
    const ChainCase& c = GetParam();
    EXPECT_EQ(ChainPieces(c.pieces, c.start), c.chain);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, PieceChain,
    ::testing::Values(
        ChainCase{"NoPieces", {}, {0, 0, 0}, {}},
        ChainCase{"OnePieceInItsOwnOrder", {{{0, 0, 1}, {0, 0, 10}}}, {0, 0, 0}, {{0, false}}},
        ChainCase{"OnePieceWhoseLastEndIsNearerIsReversed", {{{0, 0, 10}, {0, 0, 1}}}, {0, 0, 0}, {{0, true}}},
        // Listed far, near, middle; the middle one runs against the direction of travel.
        ChainCase{"ShuffledPiecesChainInTrackOrder",
                  {{{0, 0, 21}, {0, 0, 30}}, {{0, 0, 1}, {0, 0, 10}}, {{0, 0, 20}, {0, 0, 11}}},
                  {0, 0, 0},
                  {{1, false}, {2, true}, {0, false}}},
        // Both pieces start 5 from the start point: the later in the list goes first.
        ChainCase{"OfEquallyNearPiecesTheLaterGoesFirst",
                  {{{0, 0, 5}, {0, 0, 15}}, {{0, 0, -5}, {0, 0, -15}}},
                  {0, 0, 0},
                  {{1, false}, {0, false}}},
        // Both ends of the arc are 5 from the start point.
        ChainCase{"APieceWithEquallyFarEndsKeepsItsOwnOrder", {{{-3, 0, 4}, {3, 0, 4}}}, {0, 0, 0}, {{0, false}}},
        // The chain's end, not the start point, picks the next piece.
        ChainCase{"TheChainsEndPicksTheNextPiece",
                  {{{0, 0, 2}, {0, 0, 3}}, {{0, 0, 1}, {0, 0, 40}}, {{0, 0, 41}, {0, 0, 50}}},
                  {0, 0, 0},
                  {{1, false}, {2, false}, {0, true}}}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

TEST(PieceChainPrecision, DoublePointsFollowTheSameRule) {
    const std::vector<PieceEnds<glm::dvec3>> pieces = {{{0, 0, 21}, {0, 0, 30}}, {{0, 0, 10}, {0, 0, 1}}};
    const std::vector<ChainLink> expected = {{1, true}, {0, false}};
    EXPECT_EQ(ChainPieces(pieces, glm::dvec3{0, 0, 0}), expected);
}

}  // namespace
}  // namespace platform::bezier
