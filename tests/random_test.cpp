#include <gtest/gtest.h>

#include "platform/random.h"

namespace numi {
namespace {

// Worked from state' = state * 22695477 + 1 (mod 2^32), value = bits 16..30 of state'.
// From state 0: state' = 1, value 1 >> 16 = 0. From state 1: state' = 22695478 = 0x015A4E36,
// value 0x015A = 346. From 22695478: state' = 22695478 * 22695477 + 1 mod 2^32 = 0x8082A52F
// (bit 31 is not part of the value), value 0x082 = 130.
struct Case {
    uint32_t state;
    int values[3];
};

TEST(RandomTest, DrawsFollowTheCongruentialFormula) {
    const Case cases[] = {
        {0, {0, 346, 130}},
        {1, {346, 130, 10982}},
        {12345, {15301, 24996, 10921}},
        {1700000000, {18382, 27381, 8621}},
    };
    for (const Case& c : cases) {
        Random r;
        r.SetState(c.state);
        for (int v : c.values) EXPECT_EQ(r.Next(), v) << "from state " << c.state;
    }
}

TEST(RandomTest, SeedingDropsOneDrawAndRangesAreModuloPlusOffset) {
    Random r;
    r.Seed(1700000000);  // drops 18382
    EXPECT_EQ(r.From1To(6), 27381 % 6 + 1);
    EXPECT_EQ(r.From0To(10), 8621 % 11);
    // Two questions begun within the same second repeat their draws.
    Random a, b;
    a.Seed(1700000123);
    b.Seed(1700000123);
    EXPECT_EQ(a.From1To(30), b.From1To(30));
}

TEST(RandomTest, ValuesStayWithin15Bits) {
    Random r;
    r.SetState(0xFFFFFFFFu);
    for (int i = 0; i < 100000; ++i) {
        int v = r.Next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
    }
}

}  // namespace
}  // namespace numi
