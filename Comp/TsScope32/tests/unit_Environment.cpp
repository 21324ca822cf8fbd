// The unit tests start the library with the test program's own module, which carries the
// library's resources and the test kit's dialog template.
#include <gtest/gtest.h>

#include "TsScope32.h"

namespace {

class ScopeLibraryEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(SCOPE_Initialize(GetModuleHandleA(NULL))); }
    void TearDown() override { SCOPE_Cleanup(); }
};

const ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new ScopeLibraryEnvironment);

}  // namespace
