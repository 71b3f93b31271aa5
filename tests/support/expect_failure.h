// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include "platform/failure.h"

// Checks that a statement throws a Failure and that its message is exactly `message`.
#define EXPECT_FAILURE(statement, message)                                \
    do {                                                                  \
        try {                                                             \
            statement;                                                    \
            ADD_FAILURE() << "no failure thrown by " #statement;          \
        } catch (const ::quillane::Failure& failure) {                    \
            EXPECT_EQ(std::string(failure.what()), std::string(message)); \
        }                                                                 \
    } while (false)
