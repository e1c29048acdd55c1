// The fast searches against the plain ones on thousands of seeded random boards: the same contact
// lists and clusters in the same order, and the same support set.
#include "game/Searches.h"
#include "tests/game/SearchesOracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

struct Placement {
    int color;
    float x;
    float y;
    bool falling;
};

enum class Layout { DenseHanging, Scattered, Stacked, Extreme, Piled, Coincident };

class BoardMaker {
  public:
    explicit BoardMaker(unsigned seed) : random(seed) {}

    std::vector<Placement> make(Layout layout, int count) {
        colors = pick(1, 4);
        fallingShare = std::vector<float>{0.0f, 0.1f, 0.5f}[pick(0, 2)];
        std::vector<Placement> placements;
        for (int i = 0; i < count; ++i) {
            placements.push_back({color(), 0, 0, chance(fallingShare)});
        }
        switch (layout) {
        case Layout::DenseHanging:
            hang(placements);
            break;
        case Layout::Scattered:
            scatter(placements);
            break;
        case Layout::Stacked:
            stack(placements);
            break;
        case Layout::Extreme:
            extremes(placements);
            break;
        case Layout::Piled:
            pile(placements);
            break;
        case Layout::Coincident:
            coincide(placements);
            break;
        }
        if (chance(0.5f)) {
            std::shuffle(placements.begin(), placements.end(), random);
        }
        return placements;
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    float between(float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    }
    bool chance(float p) { return between(0, 1) < p; }

  private:
    int color() {
        // Now and then a colour index no sprite has: the searches only compare colours.
        return chance(0.02f) ? pick(-2, 12) : pick(0, colors - 1);
    }

    // Rows hanging from the ceiling at about the packing distance, with holes and a little jitter.
    void hang(std::vector<Placement>& placements) {
        const int columns = pick(4, 24);
        int slot = 0;
        for (Placement& p : placements) {
            if (chance(0.15f)) {
                ++slot;
            }
            const int row = slot / columns;
            const int column = slot % columns;
            p.x = 32.0f + 64.0f * static_cast<float>(column) + (row % 2 ? 32.0f : 0.0f);
            p.y = 32.0f + 56.0f * static_cast<float>(row);
            if (chance(0.3f)) {
                p.x += between(-3, 3);
                p.y += between(-3, 3);
            }
            ++slot;
        }
    }

    void scatter(std::vector<Placement>& placements) {
        const float spread = std::vector<float>{300.0f, 600.0f, 3000.0f}[pick(0, 2)];
        for (Placement& p : placements) {
            p.x = between(-spread / 4, spread);
            p.y = between(-spread / 4, spread);
        }
    }

    // Many bubbles on a few spots, some exactly on cell boundaries, some a hair beside them.
    void stack(std::vector<Placement>& placements) {
        std::vector<std::pair<float, float>> spots;
        const int spotCount = pick(1, 6);
        for (int i = 0; i < spotCount; ++i) {
            if (chance(0.5f)) {
                spots.push_back({66.0f * static_cast<float>(pick(-3, 8)),
                                 66.0f * static_cast<float>(pick(-3, 8))});
            } else {
                spots.push_back({between(0, 300), between(0, 300)});
            }
        }
        for (Placement& p : placements) {
            const auto spot = spots[static_cast<std::size_t>(pick(0, spotCount - 1))];
            p.x = spot.first;
            p.y = spot.second;
            if (chance(0.3f)) {
                p.x = std::nextafter(p.x, chance(0.5f) ? 1e9f : -1e9f);
                p.y += std::vector<float>{0.0f, 64.0f, -64.0f, 65.58f, 65.6f}[pick(0, 4)];
            }
        }
    }

    // Coordinates a hand-written level can hold: infinities, NaN, the edge of 32-bit range,
    // huge values that still touch their equals, denormals, mixed with ordinary ones.
    float extreme() {
        const float inf = std::numeric_limits<float>::infinity();
        static const std::vector<float> values = {
            std::numeric_limits<float>::quiet_NaN(),
            inf,
            -inf,
            3.4e38f,
            -3.4e38f,
            1e30f,
            2147483648.0f,
            2147483520.0f,
            -2147483648.0f,
            -2147483520.0f,
            2147483904.0f,
            1e12f,
            16777216.0f,
            0.0f,
            -0.0f,
            1e-40f,
            66.0f,
            -66.0f,
            32.0f,
        };
        float value =
            values[static_cast<std::size_t>(pick(0, static_cast<int>(values.size()) - 1))];
        if (chance(0.3f)) {
            value += between(-70, 70);
        }
        return chance(0.3f) ? between(0, 512) : value;
    }

    void extremes(std::vector<Placement>& placements) {
        for (Placement& p : placements) {
            p.x = extreme();
            p.y = extreme();
        }
    }

    // Hundreds of bubbles on the few points of a hanging lattice, several colours and falling
    // and resting ones on one point, some points a hair off the lattice or just out of reach.
    void pile(std::vector<Placement>& placements) {
        const int columns = pick(1, 5);
        const int rows = pick(1, 4);
        const float step = std::vector<float>{64.0f, 65.58f, 65.6f, 55.0f}[pick(0, 3)];
        for (Placement& p : placements) {
            const int row = pick(0, rows - 1);
            const int column = pick(0, columns - 1);
            p.x = 32.0f + step * static_cast<float>(column) + (row % 2 ? 32.0f : 0.0f);
            p.y = 32.0f + 55.0f * static_cast<float>(row);
            if (chance(0.05f)) {
                p.y = std::nextafter(p.y, 1e9f);
            }
        }
    }

    // Points that are equal as numbers but not as bits, or a single step apart, and lines along
    // a coordinate too large for any cell: bubbles there reach only those with the very same
    // large value.
    void coincide(std::vector<Placement>& placements) {
        const float huge = std::vector<float>{1e30f, -3e9f, 2147483648.0f}[pick(0, 2)];
        for (Placement& p : placements) {
            switch (pick(0, 3)) {
            case 0:
                p.x = chance(0.5f) ? 0.0f : -0.0f;
                p.y = chance(0.5f) ? 32.0f : 64.0f;
                break;
            case 1:
                p.x = std::nextafter(200.0f, chance(0.5f) ? 1e9f : 0.0f);
                p.y = chance(0.5f) ? 200.0f : std::nextafter(264.0f, 1e9f);
                break;
            case 2:
                p.x = huge;
                p.y = 32.0f + 30.0f * static_cast<float>(pick(0, 6));
                break;
            default:
                p.x = 32.0f + 30.0f * static_cast<float>(pick(0, 6));
                p.y = chance(0.5f) ? huge : std::nextafter(huge, 0.0f);
                break;
            }
        }
    }

    std::mt19937 random;
    int colors = 1;
    float fallingShare = 0;
};

void fill(Board& board, const std::vector<Placement>& placements) {
    for (const Placement& p : placements) {
        Bubble* bubble = board.addBubble(p.color, p.x, p.y);
        if (p.falling) {
            board.startFalling(*bubble);
        }
    }
}

std::vector<Bubble*> elements(const std::optional<BubbleList>& list) {
    if (!list) {
        return {};
    }
    return {list->begin(), list->end()};
}

// The oracle's support set as a list in board order, the order findSupported promises.
std::vector<Bubble*> inBoardOrder(const Board& board, const BubbleList& set) {
    std::vector<Bubble*> ordered;
    for (Bubble* bubble : board.bubbles()) {
        if (set.contains(bubble)) {
            ordered.push_back(bubble);
        }
    }
    return ordered;
}

void compareOn(const Board& board, BoardMaker& maker, const Bubble* loose) {
    std::vector<const Bubble*> queries = {loose};
    for (int i = 0; i < 6 && !board.bubbles().empty(); ++i) {
        const int last = static_cast<int>(board.bubbles().size()) - 1;
        queries.push_back(board.bubbles()[static_cast<std::size_t>(maker.pick(0, last))]);
    }
    for (const Bubble* query : queries) {
        const auto expectedContacts = oracle::findContacts(board, query);
        const auto contacts = findContacts(board, query);
        ASSERT_EQ(contacts.has_value(), expectedContacts.has_value());
        ASSERT_EQ(elements(contacts), elements(expectedContacts));
        const auto expectedCluster = oracle::findCluster(board, query);
        const auto cluster = findCluster(board, query);
        ASSERT_EQ(cluster.has_value(), expectedCluster.has_value());
        ASSERT_EQ(elements(cluster), elements(expectedCluster));
    }
    const BubbleList supported = findSupported(board);
    ASSERT_EQ(std::vector<Bubble*>(supported.begin(), supported.end()),
              inBoardOrder(board, oracle::findSupported(board)));
}

TEST(SearchesAgainstOracle, AgreeOnRandomBoards) {
    struct Kind {
        Layout layout;
        const char* name;
        int boards;
        int largest;
    };
    const std::vector<Kind> kinds = {
        {Layout::DenseHanging, "dense hanging", 1000, 160},
        {Layout::Scattered, "scattered", 800, 160},
        {Layout::Stacked, "stacked", 600, 60},
        {Layout::Extreme, "extreme coordinates", 800, 80},
        {Layout::DenseHanging, "large dense hanging", 6, 500},
        {Layout::Piled, "piled up", 120, 300},
        {Layout::Coincident, "coincident", 200, 160},
    };
    unsigned seed = 1;
    for (const Kind& kind : kinds) {
        for (int i = 0; i < kind.boards; ++i, ++seed) {
            SCOPED_TRACE(testing::Message() << kind.name << " board, seed " << seed);
            BoardMaker maker(seed);
            Board board;
            fill(board, maker.make(kind.layout, maker.pick(0, kind.largest)));
            // A bubble of another board: the searches must not mistake it for one of this one's.
            Board elsewhere;
            Bubble* loose =
                elsewhere.addBubble(maker.pick(0, 3), maker.between(0, 512), maker.between(0, 512));
            if (maker.chance(0.2f)) {
                elsewhere.startFalling(*loose);
            }
            compareOn(board, maker, loose);
            if (testing::Test::HasFatalFailure()) {
                return;
            }
        }
    }
}

} // namespace
