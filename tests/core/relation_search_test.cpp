/*
 * Checks how a relation between two sampling rates is turned into a fraction of whole output and
 * input sizes, and how the greatest common divisor of two rates is found. One RelationFraction
 * carries the state of a search: a fresh search fills it, and a more exact one goes on from what
 * it holds, so the caller passes the same object again until the search returns false. The tests
 * follow that chain to its end, then cover refused arguments and the edges of the number range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "data/relation_search.h"

namespace {

using Sizes = std::pair<uint32_t, uint32_t>; // output, input

// The output size comes first, so Sizes(160, 147) reads like the fraction 160/147. A pair can be
// compared and printed by EXPECT_EQ as one value.
Sizes Sizes_Of(const RelationFraction &fraction)
{
    return {fraction.cycle_samples_out, fraction.cycle_samples_in};
}

} // namespace

TEST(RelationSearch, MoreExactWalksToTheRatioOfTheRatesThenGivesUp)
{
    const double relation = 1.088435374; // 48000 / 44100 as the dialog prints it
    RelationFraction fraction;
    ASSERT_TRUE(Relation_Search(relation, 0.1, false, fraction));
    EXPECT_EQ(Sizes_Of(fraction), Sizes(1, 1));
    EXPECT_DOUBLE_EQ(fraction.relation_result, 1.0);
    EXPECT_NEAR(fraction.error, 0.088435374, 1e-9);

    // Input sizes grow while the error shrinks at each step: 7/6 misses by about 0.0782, less than
    // the 0.0884 of 1/1, while 6/5 misses by about 0.1116 and is passed over.
    const std::vector<Sizes> expected = {{7, 6},   {8, 7},     {9, 8},     {10, 9},    {11, 10},  {12, 11},
                                         {25, 23}, {37, 34}, {86, 79}, {123, 113}, {160, 147}};
    std::vector<Sizes> found;
    double error_before = fraction.error;
    while (Relation_Search(relation, 0.1, true, fraction))
    {
        found.push_back(Sizes_Of(fraction));
        EXPECT_LT(fraction.error, error_before);
        EXPECT_DOUBLE_EQ(fraction.relation_result,
                         double(fraction.cycle_samples_out) / double(fraction.cycle_samples_in));
        error_before = fraction.error;
        // Bounds the loop: a search that never gave up would otherwise run on and fill the vector.
        // The thirteenth fraction ends the test.
        ASSERT_LE(found.size(), expected.size() + 1);
    }
    EXPECT_EQ(found, expected);
    // The failed search leaves the last fraction as it was; the dialog empties the fields.
    EXPECT_EQ(Sizes_Of(fraction), Sizes(160, 147));
}

TEST(RelationSearch, ZeroToleranceFindsExactFractionsOneAfterAnother)
{
    RelationFraction fraction;
    ASSERT_TRUE(Relation_Search(0.5, 0.0, false, fraction));
    EXPECT_EQ(Sizes_Of(fraction), Sizes(1, 2));
    EXPECT_EQ(fraction.error, 0.0);
    EXPECT_EQ(fraction.relation_result, 0.5);

    // Nothing is closer than an error of 0, so after an exact fraction an equally exact one
    // counts, unreduced. Input size 3 is skipped because 3 × 0.5 isn't whole, which makes 2/4 the
    // next.
    ASSERT_TRUE(Relation_Search(0.5, 0.0, true, fraction));
    EXPECT_EQ(Sizes_Of(fraction), Sizes(2, 4));
    EXPECT_EQ(fraction.error, 0.0);

    ASSERT_TRUE(Relation_Search(0.5, 0.0, true, fraction));
    EXPECT_EQ(Sizes_Of(fraction), Sizes(3, 6));
}

TEST(RelationSearch, RefusalsLeaveTheFractionUnchanged)
{
    struct Case
    {
        const char *what;
        double relation;
        double tolerance;
        bool more_exact;
        RelationFraction start;
    };
    RelationFraction previous;
    previous.cycle_samples_out = 3;
    previous.cycle_samples_in = 2;
    previous.relation_result = 1.5;
    previous.error = 0.25;
    RelationFraction at_limit = previous;
    at_limit.cycle_samples_in = RELATION_SEARCH__CYCLE_SAMPLES_IN_LIMIT;
    // An input size typed by hand ("-1" reads as 2^32 - 1) after an exact fraction.
    RelationFraction exact_at_top = previous;
    // One more than this wraps to 0 in 32 bits, so stepping on from here without a check would
    // give a zero divisor.
    exact_at_top.cycle_samples_in = UINT32_MAX;
    exact_at_top.error = 0.0;
    const Case cases[] = {
        {"no fraction below the limit within a tolerance of 0", M_PI, 0.0, false, previous},
        {"a negative tolerance is never met", 1.5, -0.5, false, previous},
        {"more exact from the limit", 1.5, 0.1, true, at_limit},
        {"more exact after an exact fraction at the largest input size", 1.5, 0.0, true, exact_at_top},
        {"zero relation", 0.0, 0.1, false, previous},
        {"negative relation", -1.0, 0.1, false, previous},
        {"negative relation, more exact", -1.0, 0.1, true, previous},
        {"not a number", std::nan(""), 0.1, false, previous},
        {"infinite", std::numeric_limits<double>::infinity(), 0.1, false, previous},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        // The start values are all nonzero, so a refusal that cleared or half filled the fraction
        // would show.
        RelationFraction fraction = c.start;
        EXPECT_FALSE(Relation_Search(c.relation, c.tolerance, c.more_exact, fraction));
        EXPECT_EQ(Sizes_Of(fraction), Sizes_Of(c.start));
        EXPECT_EQ(fraction.relation_result, c.start.relation_result);
        EXPECT_EQ(fraction.error, c.start.error);
    }
}

TEST(RelationSearch, OutputSizesNeverLeaveTheSigned32BitRange)
{
    // The largest relation whose output size still fits, and the first that does not.
    RelationFraction fraction;
    ASSERT_TRUE(Relation_Search(2147483647.0, 0.1, false, fraction));
    EXPECT_EQ(Sizes_Of(fraction), Sizes(2147483647u, 1));

    // Starts from zeros to show that neither refusal writes. 2147483647.5 lies 0.5 from
    // 2147483647/1, outside the tolerance, and its exact form 4294967295/2 has an output size past
    // the range.
    fraction = RelationFraction();
    EXPECT_FALSE(Relation_Search(2147483647.5, 0.1, false, fraction));
    EXPECT_FALSE(Relation_Search(1e12, 0.1, false, fraction));
    EXPECT_EQ(Sizes_Of(fraction), Sizes(0, 0));

    // No exact fraction exists for this relation before d × r passes 2^31 at d = 715828,
    // so the search runs into the edge part way and must end there.
    RelationFraction previous;
    previous.cycle_samples_out = 3;
    previous.cycle_samples_in = 1;
    EXPECT_FALSE(Relation_Search(3000.0000001, 0.0, false, previous));
    EXPECT_EQ(Sizes_Of(previous), Sizes(3, 1));
}

TEST(RelationSearch, EuclidOnUnsignedRates)
{
    struct Case
    {
        uint32_t a, b, gcd;
    };
    // 48000 and 44100 leave the remainders 3900, 1200, 300 and 0, hence 300. The order of the
    // arguments doesn't matter, a zero gives back the other number, and the last two cases hold
    // values that a signed 32-bit type would turn negative.
    const Case cases[] = {
        {48000, 44100, 300}, {44100, 48000, 300}, {7, 0, 7},           {0, 7, 7},
        {1, 1, 1},           {13, 7, 1},          {4294967295u, 3, 3}, {3000000000u, 2000000000u, 1000000000u},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        EXPECT_EQ(Rates_GreatestCommonDivisor(c.a, c.b), c.gcd);
    }
}
