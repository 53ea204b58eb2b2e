/*
 * Checks that a SceneLogRegister logs its LogName on each activation of its object, by showing and
 * hiding a panel three times.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "StartupTestSupport.h"
#include "startup/SceneLogRegister.h"

using namespace fh;

namespace {

class SceneLogRegisterTest : public test::StartupFixture {};

TEST_F(SceneLogRegisterTest, LogsItsEventEachTimeItsObjectIsShown) {
    GameObject* panel = Create("ShopPanel");
    // Hidden before the component is added, so LogName is set before the first activation.
    panel->SetActive(false);
    panel->AddComponent<SceneLogRegister>()->LogName = "shop_opened";
    for (int i = 0; i < 3; ++i) {
        panel->SetActive(true);
        Step();
        panel->SetActive(false);
    }
    auto lines = TraceLines("analytics");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "shop_opened"), 3);
}

}  // namespace
