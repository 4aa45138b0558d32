/*
 * Turns XInput readings into steering deflections: StickResponse shapes the left stick,
 * PadDeflection adds the d-pad and caps the length at 1, and AddDeflections merges two pads axis
 * by axis.
 */
#include "app/steering/stick.h"

#include <cmath>

namespace {

const float kRim = 32767.0f;
const float kDeadZone = (float)XINPUT_GAMEPAD_LEFT_THUMB_DEADZONE;

float Clamp1(float v) { return v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v); }

// Scales a deflection down to length 1 if it is longer.
StickDeflection AtMostOne(StickDeflection d) {
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length > 1.0f) {
        d.x /= length;
        d.y /= length;
    }
    return d;
}

}  // namespace

StickDeflection StickResponse(int thumbX, int thumbY) {
    const float x = (float)thumbX, y = (float)thumbY;
    float length = std::sqrt(x * x + y * y);
    StickDeflection d;
    if (!(length > kDeadZone)) return d;
    // A square pad's corner lies beyond the rim; it counts as the rim.
    const float out = (length > kRim ? kRim : length) - kDeadZone;
    const float fraction = out / (kRim - kDeadZone);
    // The response rises as a square: halfway from the dead zone's edge to the rim, fraction 0.5
    // gives 0.25, pointing along the raw axes.
    const float response = fraction * fraction;
    d.x = x / length * response;
    d.y = y / length * response;
    return d;
}

StickDeflection PadDeflection(const XINPUT_GAMEPAD& pad) {
    StickDeflection d = StickResponse(pad.sThumbLX, pad.sThumbLY);
    const WORD b = pad.wButtons;
    if (b & XINPUT_GAMEPAD_DPAD_RIGHT) d.x += 1.0f;
    if (b & XINPUT_GAMEPAD_DPAD_LEFT) d.x -= 1.0f;
    if (b & XINPUT_GAMEPAD_DPAD_UP) d.y += 1.0f;
    if (b & XINPUT_GAMEPAD_DPAD_DOWN) d.y -= 1.0f;
    // The stick and d-pad can add past 1: full right plus right on the d-pad gives (2, 0), scaled
    // back to (1, 0), and the d-pad's diagonal alone becomes about (0.707, 0.707).
    return AtMostOne(d);
}

StickDeflection AddDeflections(StickDeflection a, StickDeflection b) {
    StickDeflection d;
    // Clamping each axis lets two pads pushed diagonally reach (1, 1).
    d.x = Clamp1(a.x + b.x);
    d.y = Clamp1(a.y + b.y);
    return d;
}
