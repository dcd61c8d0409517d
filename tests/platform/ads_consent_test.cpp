/*
 * Checks how the stored consent answer decides whether the ad network serves personalised ads. The
 * tests set the preference, initialise the network and read personalised(): a stored 1 means yes,
 * while a missing value, 0 or an unexpected 2 means no. The answer is read at Initialize, so it
 * must be stored before that call.
 */
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/content/preferences.h"
#include "engine/core/engine.h"
#include "platform/ads/ad_network.h"

namespace platform::ads {
namespace {

struct ConsentCase {
    const char* name;
    std::optional<int> stored;  // "result_gdpr_sdk"; nullopt: never answered
    bool personalised;
};
// GoogleTest finds this overload by its argument type and prints the case by name instead of as
// raw bytes.
void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.name; }

class AdConsentTest : public ::testing::TestWithParam<ConsentCase> {};

TEST_P(AdConsentTest, ServesPersonalisedAdsOnlyAfterAYes) {
    engine::Engine engine;
    if (GetParam().stored) engine.preferences().SetInt("result_gdpr_sdk", *GetParam().stored);
    AdNetwork& network = AdNetwork::For(engine);
    network.Initialize("key", AdKind::Interstitial);
    EXPECT_EQ(network.personalised(), GetParam().personalised);
}

INSTANTIATE_TEST_SUITE_P(StoredAnswers, AdConsentTest,
                         ::testing::Values(ConsentCase{"absent", std::nullopt, false}, ConsentCase{"no", 0, false},
                                           ConsentCase{"yes", 1, true}, ConsentCase{"unknown", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdConsentReadTest, IsReadAtEachInitialisation) {
    engine::Engine engine;
    AdNetwork& network = AdNetwork::For(engine);
    engine.preferences().SetInt("result_gdpr_sdk", 1);
    EXPECT_FALSE(network.personalised()) << "nothing is read before the network is initialised";
    network.Initialize("key", AdKind::Interstitial);
    EXPECT_TRUE(network.personalised());
    engine.preferences().SetInt("result_gdpr_sdk", 0);
    EXPECT_TRUE(network.personalised()) << "a later answer waits for the next initialisation";
    // Another kind is initialised here, and the answer still changes for the whole network, since
    // personalised() takes no kind.
    network.Initialize("key", AdKind::RewardedVideo);
    EXPECT_FALSE(network.personalised());
}

}  // namespace
}  // namespace platform::ads
