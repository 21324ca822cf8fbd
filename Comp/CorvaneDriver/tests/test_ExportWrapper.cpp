/*
 * Checks the helpers that turn a raw handle into an object and copy its last error to the caller.
 * Both accept a null error pointer, and a good handle leaves the error variable as it was.
 */
#include <gtest/gtest.h>

#include "DemoDevice.h"
#include "ExportWrapper.h"

namespace {

TEST(ExportWrapper, NoHandleReportsInvalidHandle)
{
    int error = 0;
    EXPECT_EQ(TSC_CheckHandle(NULL, &error), nullptr);
    EXPECT_EQ(error, TSC_ERROR_INVALID_HANDLE);
    EXPECT_EQ(TSC_CheckHandle(NULL, NULL), nullptr);
}

TEST(ExportWrapper, ValidHandleLeavesTheErrorFieldAlone)
{
    CAmplifierHandle handle(new CDemoDevice());
    int error = 77;
    EXPECT_EQ(TSC_CheckHandle(handle.ToHandle(), &error), &handle);
    EXPECT_EQ(error, 77);
}

TEST(ExportWrapper, FetchErrorCopiesTheHandlesLastError)
{
    CAmplifierHandle handle(new CDemoDevice());
    // SetError returns false for this code and true for TSC_ERROR_NONE, so its result can serve as
    // a method's return value.
    EXPECT_FALSE(handle.SetError(TSC_ERROR_OUT_OF_RANGE));
    int error = 0;
    EXPECT_FALSE(TSC_FetchError(&handle, &error));
    EXPECT_EQ(error, TSC_ERROR_OUT_OF_RANGE);
    EXPECT_FALSE(TSC_FetchError(&handle, NULL));

    EXPECT_TRUE(handle.SetError(TSC_ERROR_NONE));
    EXPECT_EQ(handle.GetLastError(), TSC_ERROR_NONE);
}

}  // namespace
