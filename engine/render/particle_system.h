#pragma once
// A simple particle emitter simulated by the engine so that any front-end can draw it: particles
// leave the object's world position in a cone around its forward and then fly free in the world
// (moving the emitter does not drag the particles already out). Directions come from the engine's
// seeded generator and time from its clock, so a run replays particle for particle.

#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

struct Particle {
    Vector3 position;  // world space
    Vector3 velocity;  // world units per second
    Color color;
    float size = 0.0f;
    // Seconds since emission, summed in double like the game clock: a float sum of 1/60 s steps
    // falls short of a 2 s lifetime by more than the time slack and would keep the particle a frame.
    double age = 0.0;
    float lifetime = 0.0f;
};

class ParticleSystem : public Component {
public:
    static void Describe(TypeBuilder<ParticleSystem>& b);

    bool playOnAwake = true;
    // A looping system emits until stopped; otherwise it stops by itself after `duration` seconds.
    bool looping = true;
    float duration = 5.0f;
    // Colour of the particles emitted from now on; live particles keep theirs.
    Color startColor;
    float startLifetime = 1.0f;    // seconds
    float startSpeed = 5.0f;       // world units per second
    float startSize = 1.0f;        // world units
    float emissionRate = 10.0f;    // particles per second while playing
    int burstCount = 0;            // particles emitted at once when playback starts
    float coneAngle = 25.0f;       // degrees between the object's forward and the widest direction
    float gravityModifier = 0.0f;  // 1 gives the usual 9.81 downwards
    int maxParticles = 1000;

    void Awake() override;
    void Update() override;

    // Starts emitting from the next frame update; a system already playing carries on.
    void Play();
    // Stops emitting; the live particles run out their lifetime.
    void Stop();
    [[nodiscard]] bool isPlaying() const { return playing_; }

    // Oldest first.
    [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }

private:
    void Simulate(float dt);
    void Emit(int count);

    bool playing_ = false;
    bool burstPending_ = false;
    double playTime_ = 0.0;
    double emissionDebt_ = 0.0;  // particles owed by the rate, carried between frames
    std::vector<Particle> particles_;
};

}  // namespace engine
