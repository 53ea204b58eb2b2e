/*
 * Checks that a numbered key is named by its family's prefix followed by the plain number, without
 * padding, and stores under that name.
 */
#include <gtest/gtest.h>

#include "StartupTestSupport.h"
#include "platform/services/prefs/PlayerPrefs.h"
#include "startup/StoredKeys.h"

using namespace fh;

namespace {

struct FamilyCase {
    keys::NumberedIntKey key;
    const char* name;
};

class StoredKeysTest : public test::StartupFixture {};

TEST_F(StoredKeysTest, FamiliesAppendThePlainDecimalNumber) {
    const FamilyCase cases[] = {
        {keys::Truck(0), "truck0"},   {keys::Truck(10), "truck10"},           {keys::Animal(3), "animal3"},
        {keys::JobCompleted(2), "JobCompleted2"}, {keys::JobCompleted(0), "JobCompleted0"},
    };
    for (const FamilyCase& c : cases) {
        EXPECT_EQ(c.key.name(), c.name);
        // Written through the key and read back by the literal name, which ties Set to the same
        // name.
        c.key.Set(5);
        EXPECT_EQ(PlayerPrefs::GetInt(c.name), 5) << c.name;
    }
}

}  // namespace
