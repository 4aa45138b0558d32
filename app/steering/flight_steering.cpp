#include "app/steering/flight_steering.h"

Steering steering;
SteeringSettings steeringSettings;

// Copies both fields into the live steering; a later change to steeringSettings needs another
// call.
void ApplySteeringSettings() {
    steering.sensitivity = steeringSettings.sensitivity;
    steering.invertY = steeringSettings.invertY;
}
