#pragma once

// What the player lets the strong effects do. Every shake, flash, hit stop and slow motion reads
// it when it starts, so a switch turned off in the settings holds from the next effect on.
struct FeedbackSettings {
    // Camera shakes move the camera.
    bool shakeOn = true;
    // Colour flashes on combatants and the screen show.
    bool flashOn = true;
    // No hit stop or slow motion: the battle runs at its own speed.
    bool reduceMotion = false;

    // The player's current choices, from the saved settings; all effects on until any is saved.
    static FeedbackSettings Current();
};
