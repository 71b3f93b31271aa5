// SPDX-License-Identifier: GPL-3.0-or-later
// The tests in which each allocation fails in turn. ICU is handed the counting allocation
// functions before anything uses it.

#include <gtest/gtest.h>

#include "alloc/failing_allocation.h"

int main(int argc, char** argv)
{
    quillane::test::countIcuAllocations();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
