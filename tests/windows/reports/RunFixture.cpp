#include "RunFixture.h"

namespace runtest {

// One demo database for every test of the binary, made before the first.
const auto* const demoEnv = ::testing::AddGlobalTestEnvironment(new DemoDatabase);

} // namespace runtest
