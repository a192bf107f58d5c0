#include <gtest/gtest.h>

#include <cstdint>

#include "base/process.h"

namespace {

constexpr uint64_t GIB = uint64_t(1) << 30;
constexpr uint64_t NONE = UINT64_MAX;

// The room for sample data is the smaller of physical memory and what an
// address-space limit leaves above the space already taken.
TEST(ProcessMemoryRoom, SmallerOfPhysicalMemoryAndTheRoomBelowTheLimit)
{
    struct Case
    {
        uint64_t physical, limit, used, room;
    };
    const Case cases[] = {
        {8 * GIB, NONE, 3 * GIB, 8 * GIB},  // no limit: physical memory alone
        {8 * GIB, 4 * GIB, 1 * GIB, 3 * GIB}, // the limit less what is taken
        {2 * GIB, 16 * GIB, 1 * GIB, 2 * GIB},
        {8 * GIB, 4 * GIB, 4 * GIB, 0},       // the limit reached
        {8 * GIB, 4 * GIB, 5 * GIB, 0},       // and passed: no wrap to a huge room
        {NONE, NONE, 0, NONE},                // nothing known
        {NONE, 4 * GIB, 1 * GIB, 3 * GIB},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.physical << " physical, limit " << c.limit << ", " << c.used << " used");
        EXPECT_EQ(Process_MemoryRoom(c.physical, c.limit, c.used), c.room);
    }
}

} // namespace
