/*
 * Checks the lock that lets one run at a time play on a display: how its path is built, then how
 * two holders of one path hand it over.
 */
#include "hosts/xwindow/melody_lock.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

namespace spin {
namespace {

// The user id is added only in the shared /tmp. The screen number is cut, so :0 and :0.1 share a
// lock, and slashes become underscores, so a display name cannot lead out of the folder.
TEST(MelodyLockPath, OneFilePerUserAndDisplay) {
  const struct {
    const char* runtimeDir;
    const char* display;
    const char* path;
  } cases[] = {
      {"/run/user/1000", ":0", "/run/user/1000/spinrings-melody-_0.lock"},
      {"/run/user/1000", ":0.1", "/run/user/1000/spinrings-melody-_0.lock"},
      {"", ":0.0", "/tmp/spinrings-melody-1000-_0.lock"},
      {"", "host.example:10.2", "/tmp/spinrings-melody-1000-host.example_10.lock"},
      {"", "/tmp/../x:3", "/tmp/spinrings-melody-1000-_tmp_.._x_3.lock"},
      {"", "", "/tmp/spinrings-melody-1000-.lock"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(melodyLockPath(c.runtimeDir, c.display, 1000), c.path) << c.display;
  }
}

TEST(MelodyLock, TheFirstToTakeItPlaysUntilItEnds) {
  char folder[] = "/tmp/melody-lock-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/lock";
  auto first = std::make_unique<MelodyLock>(path);
  auto second = std::make_unique<MelodyLock>(path);
  EXPECT_TRUE(first->tryTake());
  EXPECT_TRUE(first->tryTake());
  // Both objects live in one process, so the hold must belong to the object, not the process.
  EXPECT_FALSE(second->tryTake());
  first->release();
  EXPECT_TRUE(second->tryTake());
  EXPECT_FALSE(first->tryTake());
  // Its end lets it go too.
  second.reset();
  EXPECT_TRUE(first->tryTake());
  // Nowhere to agree: the run plays.
  MelodyLock nowhere(std::string(folder) + "/missing/lock");
  EXPECT_TRUE(nowhere.tryTake());
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace spin
