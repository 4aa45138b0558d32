/*
 * Reads a flight's replay file into a time-ordered list of where its ship was, then finds the
 * ghost's place at any game time. ReadGhostTrack streams the recording's frame digests block by
 * block, keeping each one's time and world offset, and scores the last frame for the time flown.
 * GhostPlaceAt finds the two samples around a time and draws a straight line between them, or
 * holds the last place while fading.
 */
#include "app/ghost/ghost_track.h"

#include <algorithm>

#include "game/flight_score.h"
#include "game/game_state.h"
#include "platform/replay_file.h"

bool ReadGhostTrack(const char* path, uint64_t dataHash, GhostTrack* track, std::string* why) {
    orvreplay::ReplayStream stream;
    std::string error;
    if (stream.Open(path, &error) != orvreplay::ReadResult::Ok) {
        *why = error;
        return false;
    }
    const orvreplay::Header& header = stream.header();
    if (!header.flightStart) {
        *why = "not a flight's own recording (a whole session's, which a ghost cannot start with)";
        return false;
    }
    if (header.dataHash != dataHash) {
        *why = "recorded with other data files, whose flights this game does not fly";
        return false;
    }
    GhostTrack t;
    t.samples.reserve((size_t)stream.frames());
    orvreplay::ReplayFile block;
    orvreplay::FrameDigest last;
    for (bool end = false;;) {
        if (stream.Next(&block, &end, &error) != orvreplay::ReadResult::Ok) {
            *why = error;
            return false;
        }
        if (end) break;
        for (const orvreplay::FrameDigest& d : block.digests) {
            t.samples.push_back(GhostSample{d.totalTime, d.worldX, d.worldY});
            last = d;
        }
    }
    if (t.samples.empty()) {
        *why = "it holds no frames";
        return false;
    }
    // A last frame without energy above zero counts as reaching game over.
    t.reachedGameOver = !(last.energy > 0.0f);
    // The score is taken from a state holding only the last time and the three collected counts;
    // every other field keeps its default.
    GameState end;
    end.totalTime = last.totalTime;
    for (int k = 0; k < 3; ++k) end.collected[k] = last.collected[k];
    t.hundredths = ScoreOf(end).hundredths;
    *track = std::move(t);
    return true;
}

GhostPlace GhostPlaceAt(const GhostTrack& track, float time) {
    GhostPlace p;
    const std::vector<GhostSample>& s = track.samples;
    // With no samples, or before the first one, the default place is returned, which is not shown.
    if (s.empty() || time < s.front().time) return p;
    const GhostSample& last = s.back();
    if (time >= last.time) {
        const float after = time - last.time;
        if (after >= kGhostFadeSeconds) return p;
        p.shown = true;
        // A flight cut off before its game over fades only once time passes its last frame. With a
        // fade of 2 s, 0.5 s after the end gives alpha 1 - 0.5/2 = 0.75.
        p.ended = after > 0.0f || track.reachedGameOver;
        p.worldX = last.worldX;
        p.worldY = last.worldY;
        p.alpha = p.ended ? 1.0f - after / kGhostFadeSeconds : 1.0f;
        return p;
    }
    // The first frame after `time`; the one before it is at or before `time`.
    const auto next = std::upper_bound(s.begin(), s.end(), time,
                                       [](float t, const GhostSample& g) { return t < g.time; });
    // Here the time is at or after the first sample and before the last, so next is neither the
    // first nor the end, and next - 1 is valid.
    const GhostSample& b = *next;
    const GhostSample& a = *(next - 1);
    const float span = b.time - a.time;
    // Two samples with the same time give a zero span, and the earlier one is taken.
    const float f = span > 0.0f ? (time - a.time) / span : 0.0f;
    p.shown = true;
    p.alpha = 1.0f;
    p.worldX = a.worldX + (b.worldX - a.worldX) * f;
    p.worldY = a.worldY + (b.worldY - a.worldY) * f;
    return p;
}
