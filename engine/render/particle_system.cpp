/*
 * Emits particles and moves them by the engine's frame time. Play arms a burst and resets the
 * clocks; each Update first ages and moves the live particles, then works out how many new ones
 * are due and emits them within maxParticles. Stopping ends only the emission, since the
 * simulation runs whether or not the system is playing.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;

}  // namespace

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& b) {
    b.Field("playOnAwake", &ParticleSystem::playOnAwake);
    b.Field("looping", &ParticleSystem::looping);
    b.Field("duration", &ParticleSystem::duration);
    b.Field("startColor", &ParticleSystem::startColor);
    b.Field("startLifetime", &ParticleSystem::startLifetime);
    b.Field("startSpeed", &ParticleSystem::startSpeed);
    b.Field("startSize", &ParticleSystem::startSize);
    b.Field("emissionRate", &ParticleSystem::emissionRate);
    b.Field("burstCount", &ParticleSystem::burstCount);
    b.Field("coneAngle", &ParticleSystem::coneAngle);
    b.Field("gravityModifier", &ParticleSystem::gravityModifier);
    b.Field("maxParticles", &ParticleSystem::maxParticles);
    b.Method("Play", &ParticleSystem::Play);
    b.Method("Stop", &ParticleSystem::Stop);
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Returning early keeps a second call from repeating the burst or resetting the play time.
    if (playing_) return;
    // Room for as many as live at once while it plays, so that a running system allocates nothing.
    const double steady = std::max(emissionRate, 0.0f) * std::max(startLifetime, 0.0f) + std::max(burstCount, 0) + 1;
    // With the default fields this is 10 * 1 + 0 + 1 = 11 places, never more than maxParticles.
    particles_.reserve(
        static_cast<std::size_t>(std::clamp(steady, 0.0, static_cast<double>(std::max(maxParticles, 0)))));
    playing_ = true;
    burstPending_ = true;
    playTime_ = 0.0;
    emissionDebt_ = 0.0;
}

void ParticleSystem::Stop() {
    playing_ = false;
    // A burst not yet emitted is dropped, so Play and Stop before the next Update emit nothing.
    burstPending_ = false;
}

void ParticleSystem::Update() {
    const float dt = engine().time().deltaTime;
    // Runs before emission, so new particles are first seen at the emitter with age 0.
    Simulate(dt);
    if (!playing_) return;

    int count = 0;
    if (burstPending_) {
        count += std::max(burstCount, 0);
        burstPending_ = false;
    }
    // Only the part of the frame inside the duration emits: at 4.99 s of 5 s, a 0.02 s frame
    // counts for 0.01 s.
    const double emittingTime =
        looping ? dt : std::clamp(static_cast<double>(duration) - playTime_, 0.0, static_cast<double>(dt));
    playTime_ += dt;
    const double rate = std::max(emissionRate, 0.0f);
    // Fractions carry over: 10 a second at 60 frames a second adds 1/6 a frame, so one particle
    // leaves every sixth frame.
    emissionDebt_ += rate * emittingTime;
    // A particle is owed once the emitting time it takes is due: the time slack, counted in particles.
    const double owed = std::floor(emissionDebt_ + rate * kTimeSlack);
    // The slack can round owed up past the debt, which would leave a tiny negative rest.
    emissionDebt_ = std::max(emissionDebt_ - owed, 0.0);
    count += static_cast<int>(owed);
    Emit(count);

    if (!looping && IsDue(playTime_, duration)) playing_ = false;
}

void ParticleSystem::Simulate(float dt) {
    // Ages and removes in one pass; the survivors keep their order, oldest first.
    std::erase_if(particles_, [dt](Particle& p) {
        p.age += dt;
        return IsDue(p.age, p.lifetime);
    });
    const Vector3 gravity{0.0f, -kGravity * gravityModifier, 0.0f};
    for (Particle& p : particles_) {
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
}

void ParticleSystem::Emit(int count) {
    // Negative when maxParticles was lowered below the live count; nothing is emitted then.
    count = std::min(count, maxParticles - static_cast<int>(particles_.size()));
    if (count <= 0) return;
    Random& random = engine().random();
    const Vector3 origin = transform().position();
    const Quaternion rotation = transform().rotation();
    const float spread = std::clamp(coneAngle, 0.0f, 180.0f);
    for (int i = 0; i < count; ++i) {
        // Two draws per particle, tilt before spin; changing their number or order changes what a
        // seeded run replays.
        const float off = glm::radians(random.Range(0.0f, spread));
        const float spin = glm::radians(random.Range(0.0f, 360.0f));
        const Vector3 local{std::sin(off) * std::cos(spin), std::sin(off) * std::sin(spin), std::cos(off)};
        particles_.push_back(
            Particle{origin, Rotate(rotation, local) * startSpeed, startColor, startSize, 0.0f, startLifetime});
    }
}

GK_REGISTER_COMPONENT(ParticleSystem);

}  // namespace engine
