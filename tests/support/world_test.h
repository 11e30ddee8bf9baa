// A GoogleTest fixture around SolverScenario on the fake engine: the fake
// reset and given the scenario's files, the scenario set up with a fixed
// seed, and everything given back afterwards.
#pragma once

#include <string>

#include "app/config.h"
#include "app/frame.h"
#include "tests/support/engine_test.h"
#include "tests/support/world_fixtures.h"

class WorldTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterSolverFiles(fake);
    std::string error;
    ASSERT_TRUE(scenario.SetUp(1, &error)) << error;
  }
  void TearDown() override {
    scenario.TearDown();
    EngineTest::TearDown();
  }

  // One FrameUpdate as the world sees it: EditBuildings at the fake mouse,
  // then the tour measuring, then the clock advances by the fake's delta.
  void EditFrame(bool leftAddsHouses = true) {
    EditBuildings(&World, fake.mouseX, fake.mouseY, leftAddsHouses);
    scenario.MeasureLengths();
    FrameClock += fake.delta / FRAME_TIME;
  }

  SolverScenario scenario;
};
