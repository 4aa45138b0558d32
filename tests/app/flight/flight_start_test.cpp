// A new flight starts from exactly the state a new start gives: the game, the landscape's
// ring and the steering compared field by field with fresh ones, after a flight that
// changed every one of them. The random draws go on where they were.
#include "app/flight/flight.h"

#include <gtest/gtest.h>

#include "core/game_random.h"

namespace {

// Compares all 16 entries with exact float equality, so a value only close to the fresh one still
// fails; the index in the message names the entry that differs.
void ExpectSameMat(const Mat4& a, const Mat4& b, const char* what) {
    for (int i = 0; i < 16; ++i) EXPECT_EQ(a.m[i], b.m[i]) << what << "[" << i << "]";
}

// Exact per-component comparison; `what` names the field in any failure.
void ExpectSameVec(const Vec3& a, const Vec3& b, const char* what) {
    EXPECT_EQ(a.x, b.x) << what;
    EXPECT_EQ(a.y, b.y) << what;
    EXPECT_EQ(a.z, b.z) << what;
}

TEST(FlightStartTest, ANewFlightIsTheFreshStateFieldByField) {
    // A flight that went somewhere: every field away from its start.
    GameState g;
    g.totalTime = 14.5f;
    g.frameTime = 0.016f;
    g.landscapeTime = 4.8f;
    g.lastCounter = 123456789;
    g.energy = -0.01f;
    g.worldOffset = Vec3{12.0f, -7.0f, 1.0f};
    g.cameraMatrix.Identity();
    g.shipMatrix.Identity();
    g.collectibleMatrix.Identity();
    // Entry 14 is the one the day's flight test reads as the collectible's z, so the reset must
    // bring it back along with the rest.
    g.collectibleMatrix.m[14] = 900.0f;
    g.collectibleActive = 1;
    g.collectibleKind = 2;
    g.collected[0] = 3;
    g.collected[1] = 1;
    g.collected[2] = 4;
    // The loop sets every element, while the check below compares only the first four.
    for (float& m : g.zoneMeters) m = 1.8f;
    g.fps = 59.9f;
    g.fpsFrames = 12;
    g.fpsStartClock = 4000;
    g.paused = 1;

    ContourLandscape land;
    land.head = 17;
    land.stamps[3] = 2.5f;
    land.stamps[17] = 8.0f;
    // Pushing one segment gives slot 5 a count to compare against the fresh ring's, and `current`
    // then points into the ring, so the reset has to clear that pointer too.
    land.slots[5]->Push(SliceSegment{});
    land.current = land.slots[5];
    land.sources.Push(Vec3{1.0f, 2.0f, 3.0f});

    Steering s;
    s.steerTarget = Vec3{40.0f, 5.0f, 0.0f};
    s.cameraSway = Vec3{1.0f, 2.0f, -30.0f};
    s.pendingX = 3;
    s.pendingY = -2;
    s.clockStarted = true;
    s.clockOrigin = 99;
    s.nextStep = 7;
    s.lastLook = 98;
    s.lastStepAt = 97;
    s.stepTaken = true;

    // A known state set just before the reset: if ResetFlightState drew from the random stream,
    // the state read back after it would no longer be this value.
    SetGameRandState(0x12345678u);
    ResetFlightState(g, land, s);
    EXPECT_EQ(GameRandState(), 0x12345678u) << "the random draws go on where they were";

    // A default-constructed state is the reference, so every field must equal its default exactly;
    // nothing is allowed a tolerance.
    const GameState fresh;
    EXPECT_EQ(g.totalTime, fresh.totalTime);
    EXPECT_EQ(g.frameTime, fresh.frameTime);
    EXPECT_EQ(g.landscapeTime, fresh.landscapeTime);
    EXPECT_EQ(g.lastCounter, fresh.lastCounter);
    EXPECT_EQ(g.energy, fresh.energy);
    ExpectSameVec(g.worldOffset, fresh.worldOffset, "worldOffset");
    ExpectSameMat(g.cameraMatrix, fresh.cameraMatrix, "cameraMatrix");
    ExpectSameMat(g.shipMatrix, fresh.shipMatrix, "shipMatrix");
    ExpectSameMat(g.collectibleMatrix, fresh.collectibleMatrix, "collectibleMatrix");
    EXPECT_EQ(g.collectibleActive, fresh.collectibleActive);
    EXPECT_EQ(g.collectibleKind, fresh.collectibleKind);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(g.collected[k], fresh.collected[k]) << k;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g.zoneMeters[i], fresh.zoneMeters[i]) << i;
    EXPECT_EQ(g.fps, fresh.fps);
    EXPECT_EQ(g.fpsFrames, fresh.fpsFrames);
    EXPECT_EQ(g.fpsStartClock, fresh.fpsStartClock);
    EXPECT_EQ(g.paused, fresh.paused);

    const ContourLandscape freshLand;
    EXPECT_EQ(land.head, freshLand.head);
    EXPECT_EQ(land.ready, freshLand.ready);
    // Checked against null itself rather than the fresh landscape's pointer, which would point
    // into that other object's own ring.
    EXPECT_EQ(land.current, nullptr);
    EXPECT_EQ(land.sources.count, freshLand.sources.count);
    // For each of the kRingSlots slots, only the stamp and the segment count are compared, not the
    // segments.
    for (int i = 0; i < kRingSlots; ++i) {
        EXPECT_EQ(land.stamps[i], freshLand.stamps[i]) << i;
        EXPECT_EQ(land.slots[i]->count, freshLand.slots[i]->count) << i;
    }

    // The fresh steering is the reference for all ten steering fields.
    const Steering freshSteering;
    ExpectSameVec(s.steerTarget, freshSteering.steerTarget, "steerTarget");
    ExpectSameVec(s.cameraSway, freshSteering.cameraSway, "cameraSway");
    EXPECT_EQ(s.pendingX, freshSteering.pendingX);
    EXPECT_EQ(s.pendingY, freshSteering.pendingY);
    EXPECT_EQ(s.clockStarted, freshSteering.clockStarted);
    EXPECT_EQ(s.clockOrigin, freshSteering.clockOrigin);
    EXPECT_EQ(s.nextStep, freshSteering.nextStep);
    EXPECT_EQ(s.lastLook, freshSteering.lastLook);
    EXPECT_EQ(s.lastStepAt, freshSteering.lastStepAt);
    EXPECT_EQ(s.stepTaken, freshSteering.stepTaken);
}

}  // namespace
