/*
 * Checks that focus events fire only on a real change, and that both the focus state and its
 * handlers end with the runtime they belong to.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Application.h"
#include "support/TestWorld.h"

using namespace Engine;

TEST(ApplicationFocus, ChangesAreRaisedOnceAndHandlersEndWithTheirRuntime) {
  std::vector<bool> seen;
  {
    Testing::TestWorld world;
    EXPECT_TRUE(Application::HasFocus());
    Application::FocusChanged().Add([&](bool f) { seen.push_back(f); });
    Application::SetFocus(true);  // no change, no event
    Application::SetFocus(false);
    Application::SetFocus(false);
    Application::SetFocus(true);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    // Leaves focus off as the world ends, so the later check proves a reset.
    Application::SetFocus(false);
  }
  Testing::TestWorld next;
  EXPECT_TRUE(Application::HasFocus()) << "a new runtime starts focused";
  seen.clear();
  Application::SetFocus(false);
  EXPECT_TRUE(seen.empty()) << "the old runtime's handler is gone";
}
