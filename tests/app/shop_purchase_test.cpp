// The store panel played through the headless player: a hat bought with stored coins.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/headless_run.h"

namespace headless::testing {
namespace {

TEST(ShopPurchase, AHatBoughtInTheStoreIsPaidOwnedEquippedAndCountedDown) {
    HeadlessRun run;
    // The balance must be stored before the run starts; 1000 covers the price of 400 and leaves
    // the 600 checked below.
    run.WritePrefs({{"result_gdpr", 1}, {"CurrentMoney", 1000}});
    RunResult result = run.Run(
        "0.5 click @StoreManager.OnPressOpenPanel\n"
        "1.0 inspect StorePanel/CoinBar/MoneyText\n"
        "1.1 click StorePanel/HeatDepartment/Container/Heat2\n"
        "4.0 inspect StorePanel/CoinBar/MoneyText\n",
        "--scene Main --until 4.5");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // Both inspects print the same path, so only the text tells the balance before the click from
    // the one after it.
    EXPECT_NE(result.output.find("inspect StorePanel/CoinBar/MoneyText: active=1 text=\"1000\""), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("inspect StorePanel/CoinBar/MoneyText: active=1 text=\"600\""), std::string::npos)
        << result.output;

    auto prefs = run.ReadPrefs();
    EXPECT_EQ(prefs.value("CurrentMoney", -1), 600);  // the third hat costs 400
    // The -1 fallback makes a missing key fail the check. Clicking Heat2 stores 2 under heat, a
    // zero-based index for the third hat.
    EXPECT_EQ(prefs.value("Heat2", -1), 1);
    EXPECT_EQ(prefs.value("heat", -1), 2);
    EXPECT_EQ(prefs.value("GetItemDataCount", -1), 1);
}

}  // namespace
}  // namespace headless::testing
