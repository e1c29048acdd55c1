/*
 * Exercises the searches over a board's bubbles: what a shot touches, which same-coloured bubbles
 * hang together, and what the ceiling holds up. Tests place bubbles by coordinates, mostly 64
 * units apart so that neighbours are in reach, and keep the returned pointers to compare with the
 * results. findContacts and findCluster give a result that tests false when there is nothing to
 * report, whereas findSupported gives a list that may be empty. Several expectations depend on the
 * order of the addBubble calls, since the searches meet bubbles in that order.
 */
#include "game/Searches.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copying the pointers into a vector lets one EXPECT_EQ check length, order and identity together:
// addresses are compared, not colours or positions.
std::vector<Bubble*> elements(const BubbleList& list) {
    return {list.begin(), list.end()};
}

// The twin is built from the same arguments as a, so a comparison by value would find it.
TEST(Contains, MatchesByIdentity) {
    Bubble a(1, 100, 100);
    Bubble twin(1, 100, 100);
    BubbleList list;
    EXPECT_FALSE(contains(list, &a));
    list.append(&a);
    EXPECT_TRUE(contains(list, &a));
    EXPECT_FALSE(contains(list, &twin));
    EXPECT_FALSE(contains(list, nullptr));
}

// The shot at x 132 is 32 from both first and third, and 168 from the bubble at 300. It is on the
// board too, yet is not its own contact.
TEST(FindContacts, ListsTouchedBubblesInBoardOrder) {
    Board board;
    Bubble* first = board.addBubble(0, 100, 100);
    board.addBubble(0, 300, 100);
    Bubble* third = board.addBubble(1, 164, 100);
    Bubble* shot = board.addBubble(2, 132, 100);
    const auto contacts = findContacts(board, shot);
    ASSERT_TRUE(contacts);
    EXPECT_EQ(elements(*contacts), (std::vector<Bubble*>{first, third}));
}

TEST(FindContacts, NoneWhenNothingRestingIsTouched) {
    Board empty;
    Bubble loose(0, 100, 100);
    EXPECT_FALSE(findContacts(empty, &loose));
    EXPECT_FALSE(findContacts(empty, nullptr));

    Board board;
    // This bubble is 20 from the shot and is passed over because it falls; the one at 400, 400
    // rests but is out of reach.
    board.startFalling(*board.addBubble(0, 100, 100));
    Bubble* shot = board.addBubble(0, 120, 100);
    board.addBubble(0, 400, 400);
    EXPECT_FALSE(findContacts(board, shot));

    Bubble* neighbour = board.addBubble(0, 150, 100);
    // A falling shot has no contacts, even with a resting neighbour 30 away. The neighbour has
    // none either: the bubbles 30 and 50 from it are both falling.
    board.startFalling(*shot);
    EXPECT_FALSE(findContacts(board, shot));
    EXPECT_FALSE(findContacts(board, neighbour));
}

TEST(FindCluster, NeedsThreeOfOneColour) {
    Board board;
    Bubble* start = board.addBubble(2, 200, 200);
    Bubble* left = board.addBubble(2, 136, 200);
    board.addBubble(3, 264, 200);
    EXPECT_FALSE(findCluster(board, start));

    // Lies 64 from start but about 90.5 from left, so it joins through start.
    Bubble* right = board.addBubble(2, 200, 264);
    const auto cluster = findCluster(board, start);
    ASSERT_TRUE(cluster);
    EXPECT_EQ(elements(*cluster), (std::vector<Bubble*>{start, left, right}));
    EXPECT_FALSE(findCluster(board, nullptr));
}

TEST(FindCluster, ReachIsSlightlyBeyondTouching) {
    struct Case {
        float distance;
        bool inReach;
    };
    const std::vector<Case> cases = {
        {64, true}, {65.5f, true}, {65.58f, true}, {65.6f, false}, {70, false}};
    // The bubble at 136 is 64 from start, so a cluster exists exactly when the third one is in
    // reach of start too; it is too far from the second to join that way. The limit falls between
    // 65.58 and 65.6.
    for (const Case& c : cases) {
        Board board;
        Bubble* start = board.addBubble(4, 200, 200);
        board.addBubble(4, 136, 200);
        board.addBubble(4, 200 + c.distance, 200);
        EXPECT_EQ(findCluster(board, start).has_value(), c.inReach) << c.distance;
    }
}

TEST(FindCluster, ChainsThroughMembersFromEitherEnd) {
    Board board;
    Bubble* a = board.addBubble(1, 100, 100);
    Bubble* b = board.addBubble(1, 164, 100);
    Bubble* c = board.addBubble(1, 228, 100);
    // The other colour breaks the chain: the bubble at 356 matches but is 128 from c.
    board.addBubble(0, 292, 100);
    board.addBubble(1, 356, 100);
    const auto fromA = findCluster(board, a);
    ASSERT_TRUE(fromA);
    EXPECT_EQ(elements(*fromA), (std::vector<Bubble*>{a, b, c}));
    const auto fromC = findCluster(board, c);
    ASSERT_TRUE(fromC);
    EXPECT_EQ(elements(*fromC), (std::vector<Bubble*>{c, b, a}));
}

// The search is breadth first: start finds left and right, then left finds farLeft and right finds
// farRight. Depth first would list farLeft before right.
TEST(FindCluster, VisitsMembersInTheOrderTheyWereFound) {
    Board board;
    Bubble* farLeft = board.addBubble(5, 100, 200);
    Bubble* left = board.addBubble(5, 164, 200);
    Bubble* start = board.addBubble(5, 228, 200);
    Bubble* right = board.addBubble(5, 292, 200);
    Bubble* farRight = board.addBubble(5, 356, 200);
    const auto cluster = findCluster(board, start);
    ASSERT_TRUE(cluster);
    EXPECT_EQ(elements(*cluster), (std::vector<Bubble*>{start, left, right, farLeft, farRight}));
}

TEST(FindCluster, FallingBubblesJoinAndPassReachOn) {
    Board board;
    Bubble* start = board.addBubble(2, 200, 200);
    Bubble* falling = board.addBubble(2, 264, 200);
    Bubble* beyond = board.addBubble(2, 328, 200);
    board.startFalling(*falling);
    const auto cluster = findCluster(board, start);
    ASSERT_TRUE(cluster);
    EXPECT_EQ(elements(*cluster), (std::vector<Bubble*>{start, falling, beyond}));
}

TEST(FindSupported, EmptyListWhenNothingReachesTheCeiling) {
    Board board;
    EXPECT_TRUE(findSupported(board).empty());
    // At y 32.5 neither bubble touches the ceiling, and two neighbours cannot hold each other up.
    board.addBubble(0, 100, 32.5f);
    board.addBubble(0, 164, 32.5f);
    EXPECT_TRUE(findSupported(board).empty());
}

// Added from the bottom up, so a single forward pass over the board would reach top last and miss
// the three below it.
TEST(FindSupported, FollowsChainsListedInAnyOrder) {
    Board board;
    Bubble* bottom = board.addBubble(0, 100, 224);
    Bubble* middle = board.addBubble(1, 100, 160);
    Bubble* upper = board.addBubble(2, 100, 96);
    Bubble* top = board.addBubble(3, 100, 32);
    Bubble* loose = board.addBubble(0, 300, 32.5f);
    const BubbleList supported = findSupported(board);
    for (Bubble* held : {bottom, middle, upper, top}) {
        EXPECT_TRUE(contains(supported, held));
    }
    EXPECT_FALSE(contains(supported, loose));
    EXPECT_EQ(supported.size(), 4u);
}

TEST(FindSupported, FallingBubblesPassNoSupportOn) {
    Board board;
    Bubble* anchor = board.addBubble(0, 100, 32);
    Bubble* link = board.addBubble(0, 164, 32);
    // About 54 from link but 110 from anchor, so its one way to the ceiling runs through link.
    // Link touches the ceiling itself and stays supported while falling, but hands nothing on.
    Bubble* hanging = board.addBubble(0, 210, 60);
    Bubble* below = board.addBubble(0, 210, 124);
    board.startFalling(*link);
    const BubbleList supported = findSupported(board);
    EXPECT_TRUE(contains(supported, anchor));
    EXPECT_TRUE(contains(supported, link));
    EXPECT_FALSE(contains(supported, hanging));
    EXPECT_FALSE(contains(supported, below));
}

} // namespace
