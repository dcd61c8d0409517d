#pragma once
// The engine's spatial conventions on top of GLM: left-handed, y up, z forward, x right.
// Euler angles are in degrees and applied z, then x, then y (so yaw is outermost).

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

inline constexpr Vector3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 kRight{1.0f, 0.0f, 0.0f};

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    friend bool operator==(const Color&, const Color&) = default;
};

[[nodiscard]] Quaternion Identity();
// Rotation from Euler angles in degrees: z first, then x, then y.
[[nodiscard]] Quaternion Euler(Vector3 degrees);
// Euler angles of a rotation, each in [0, 360), with x in [0, 90] or [270, 360). At x = 90 or 270
// the y and z turns share one axis; all of it reads back as y, with z = 0.
[[nodiscard]] Vector3 EulerAngles(Quaternion q);
// EulerAngles(q).y, to the bit, without the other two.
[[nodiscard]] float Yaw(Quaternion q);
[[nodiscard]] Quaternion AngleAxis(float degrees, Vector3 axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
// A zero forward gives the identity; an up along forward leaves the roll free, so the plain
// turn from +z onto forward is taken.
[[nodiscard]] Quaternion LookRotation(Vector3 forward, Vector3 up = kUp);
[[nodiscard]] Vector3 Rotate(Quaternion q, Vector3 v);
[[nodiscard]] Quaternion Slerp(Quaternion a, Quaternion b, float t);

// Moves at most maxDistanceDelta towards target and never past it.
[[nodiscard]] Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
[[nodiscard]] float MoveTowards(float current, float target, float maxDelta);
// Interpolations clamp t to [0, 1].
[[nodiscard]] float Lerp(float a, float b, float t);
[[nodiscard]] Vector3 Lerp(Vector3 a, Vector3 b, float t);
[[nodiscard]] Color Lerp(Color a, Color b, float t);
[[nodiscard]] float Clamp01(float v);
[[nodiscard]] float Clamp(float v, float lo, float hi);
[[nodiscard]] float Distance(Vector3 a, Vector3 b);
// The largest of the axes' absolute values: how far a scale stretches at most.
[[nodiscard]] inline float LargestAbs(Vector3 v) {
    return std::max(std::abs(v.x), std::max(std::abs(v.y), std::abs(v.z)));
}
// Equal in every bit: unlike ==, 0 and -0 differ and a NaN equals itself. What is worked out of
// one vector holds for the other to the last bit.
[[nodiscard]] inline bool SameBits(Vector3 a, Vector3 b) {
    static_assert(sizeof(Vector3) == 3 * sizeof(float), "three floats, no padding");
    return std::memcmp(&a, &b, sizeof(Vector3)) == 0;
}
[[nodiscard]] inline bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; }

[[nodiscard]] Matrix4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
// parent * TRS(position, rotation, scale) for an affine parent (last row 0, 0, 0, 1), such as
// those TRS makes: the same figures as the full product, for less work.
[[nodiscard]] Matrix4 ComposeTRS(const Matrix4& parent, Vector3 position, Quaternion rotation, Vector3 scale);
// Affine point transform: rotation, scale and translation, no projective divide.
[[nodiscard]] Vector3 TransformPoint(const Matrix4& m, Vector3 p);
// Rotation and scale only: a direction ignores the translation.
[[nodiscard]] Vector3 TransformDirection(const Matrix4& m, Vector3 d);

}  // namespace engine
