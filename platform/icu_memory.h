// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <unicode/uclean.h>
#include <unicode/utypes.h>

#include <new>

namespace quillane {

// ICU tells of an allocation that failed by an error code. Thrown as std::bad_alloc, it reads
// as every other failure for want of memory, not as the failure of what ICU was asked to do.
inline void throwIfOutOfMemory(UErrorCode error)
{
    if (error == U_MEMORY_ALLOCATION_ERROR) {
        throw std::bad_alloc();
    }
}

// ICU tells of its data that it could not load for want of memory as of data that is not
// there, and keeps that failure for the rest of the process: a converter it does not know
// and one it could not load read the same. Its initialisation, which loads that data, reports
// the failure as what it was.
inline void throwIfIcuDataRanOutOfMemory()
{
    UErrorCode error = U_ZERO_ERROR;
    u_init(&error);
    throwIfOutOfMemory(error);
}

}  // namespace quillane
