// The application of the suites whose tests make plain widgets without a
// fixture of their own: made before the first test.
#include "support/TestApp.h"

#include <gtest/gtest.h>

namespace {

class WidgetsAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override { TestApp(TestAppKind::Widgets); }
};

[[maybe_unused]] const auto* const registered = ::testing::AddGlobalTestEnvironment(new WidgetsAppEnvironment);

} // namespace
