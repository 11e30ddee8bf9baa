// The engine's reference count, shared by every backend: one engine, made
// by the first reference and destroyed with the last.
#include "engine/common/engine_references.h"

#include <gtest/gtest.h>

namespace {

// The callbacks raise these counters, so the tests can see how often the engine was made and
// ended.
int g_made = 0;
int g_last = 0;
int g_countAtLast = -1;
void Made() {
  ++g_made;
}
void Last() {
  ++g_last;
  // Count is read inside the last-release callback to show that the count is already zero when the
  // callback runs.
  g_countAtLast = engine_references::Count();
}

class EngineReferences : public ::testing::Test {
 protected:
  void SetUp() override {
    g_made = g_last = 0;
    g_countAtLast = -1;
    // The count is shared across tests, so each test must begin with no references held.
    ASSERT_EQ(engine_references::Count(), 0);
  }
};

TEST_F(EngineReferences, OnlyTheInterfaceVersionGivesAReference) {
  // Any version but ENGINE_VERSION, including 0, negative values and one past it, gets no engine
  // and does not call the make callback.
  for (int version : {0, 0x150, ENGINE_VERSION + 1, -1})
    EXPECT_EQ(engine_references::Acquire(version, Made), nullptr) << version;
  EXPECT_EQ(engine_references::Count(), 0);
  EXPECT_EQ(g_made, 0);
}

TEST_F(EngineReferences, OneEngineIsSharedAndTheLastReleaseEndsIt) {
  hgeEngine* a = engine_references::Acquire(ENGINE_VERSION, Made);
  hgeEngine* b = engine_references::Acquire(ENGINE_VERSION, Made);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(g_made, 1) << "made once, however many references";
  EXPECT_EQ(engine_references::Count(), 2);

  engine_references::Release(b, Last);
  EXPECT_EQ(g_last, 0);
  engine_references::Release(a, Last);
  EXPECT_EQ(g_last, 1);
  EXPECT_EQ(g_countAtLast, 0) << "the last reference is gone when the backend shuts down";

  // Releases with nothing held are ignored; a new reference makes a new
  // engine.
  engine_references::Release(a, Last);
  EXPECT_EQ(g_last, 1);
  EXPECT_EQ(engine_references::Count(), 0);
  hgeEngine* c = engine_references::Acquire(ENGINE_VERSION, Made);
  EXPECT_EQ(g_made, 2);
  engine_references::Release(c, Last);
  EXPECT_EQ(g_last, 2);
}

TEST_F(EngineReferences, ReleasingAnythingButTheEngineIsIgnored) {
  // Acquire without a callback still gives a counted reference.
  hgeEngine* engine = engine_references::Acquire(ENGINE_VERSION);
  int notAnEngine = 0;
  // Neither null nor a pointer to something else lowers the count or calls Last.
  engine_references::Release(nullptr, Last);
  engine_references::Release(reinterpret_cast<hgeEngine*>(&notAnEngine), Last);
  EXPECT_EQ(engine_references::Count(), 1);
  EXPECT_EQ(g_last, 0);
  engine_references::Release(engine, Last);
  EXPECT_EQ(g_last, 1);
}

}  // namespace
