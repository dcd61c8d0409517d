#include "engine/core/math.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr float kEpsilon = 1e-6f;

// A rotation matrix's angles are only well-defined away from x = +-90; closer than this
// (cos x below it) the y and z axes coincide and the whole turn is given to y.
constexpr double kGimbalCos = 1e-6;

double WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    return wrapped;
}

float ToReadBackAngle(double radians) {
    const auto degrees = static_cast<float>(WrapDegrees(glm::degrees(radians)));
    // A tiny negative angle wraps to 360 - tiny, which can round up to exactly 360 in float;
    // and -0 should read as 0.
    return degrees >= 360.0f || degrees == 0.0f ? 0.0f : degrees;
}

// The shortest turn that takes the local forward onto `to` (unit length).
Quaternion FromForward(Vector3 to) {
    const float cosine = glm::dot(kForward, to);
    if (cosine < -1.0f + kEpsilon) return AngleAxis(180.0f, kUp);
    const Vector3 axis = glm::cross(kForward, to);
    return glm::normalize(Quaternion(1.0f + cosine, axis.x, axis.y, axis.z));
}

// The axes are of unit length already: AngleAxis would only measure them. A turn of +0 degrees
// is the identity to the bit (cos 0 = 1, sin +0 = +0), without the sine and cosine; -0 is not.
Quaternion TurnAbout(float degrees, Vector3 axis) {
    return SameBits(degrees, 0.0f) ? Identity() : glm::angleAxis(glm::radians(degrees), axis);
}

// R = Ry(y) * Rx(x) * Rz(z) has
//   R12 = -sin x,  R02 = sin y cos x,  R22 = cos y cos x,  R10 = cos x sin z,  R11 = cos x cos z.
// GLM matrices are column-major: R(row, col) is m[col][row].
glm::dmat3 RotationMatrix(Quaternion q) { return glm::mat3_cast(glm::normalize(glm::dquat(q))); }

double CosX(const glm::dmat3& m) { return std::hypot(m[0][1], m[1][1]); }

double YawRadians(const glm::dmat3& m, double cosX) {
    if (cosX > kGimbalCos) return std::atan2(m[2][0], m[2][2]);
    // With z = 0: R00 = cos y, R20 = -sin y.
    return std::atan2(-m[0][2], m[0][0]);
}

}  // namespace

Quaternion Identity() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }

Quaternion Euler(Vector3 degrees) {
    return TurnAbout(degrees.y, kUp) * TurnAbout(degrees.x, kRight) * TurnAbout(degrees.z, kForward);
}

Vector3 EulerAngles(Quaternion q) {
    const glm::dmat3 m = RotationMatrix(q);
    const double cosX = CosX(m);
    const double x = std::atan2(-m[2][1], cosX);
    const double z = cosX > kGimbalCos ? std::atan2(m[0][1], m[1][1]) : 0.0;
    return {ToReadBackAngle(x), ToReadBackAngle(YawRadians(m, cosX)), ToReadBackAngle(z)};
}

float Yaw(Quaternion q) {
    const glm::dmat3 m = RotationMatrix(q);
    return ToReadBackAngle(YawRadians(m, CosX(m)));
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
    const float length = glm::length(axis);
    if (length < kEpsilon) return Identity();
    return glm::angleAxis(glm::radians(degrees), axis / length);
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    const float forwardLength = glm::length(forward);
    if (forwardLength < kEpsilon) return Identity();
    const Vector3 z = forward / forwardLength;
    const Vector3 side = glm::cross(up, z);
    const float sideLength = glm::length(side);
    // Up along forward (or no up at all) leaves the roll free: take the plain turn onto forward.
    if (sideLength < kEpsilon) return FromForward(z);
    const Vector3 x = side / sideLength;
    const Vector3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Vector3 Rotate(Quaternion q, Vector3 v) { return q * v; }

Quaternion Slerp(Quaternion a, Quaternion b, float t) { return glm::slerp(a, b, Clamp01(t)); }

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 toTarget = target - current;
    const float distance = glm::length(toTarget);
    if (distance <= maxDistanceDelta || distance == 0.0f) return target;
    return current + toTarget / distance * maxDistanceDelta;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Clamp01(t); }

Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

float Distance(Vector3 a, Vector3 b) { return glm::distance(a, b); }

// What translate * rotate * scale multiply out to, without the products of 0 and 1 on the way.
Matrix4 TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    const glm::mat3 turn = glm::mat3_cast(rotation);
    return {Vector4(turn[0] * scale.x, 0.0f), Vector4(turn[1] * scale.y, 0.0f), Vector4(turn[2] * scale.z, 0.0f),
            Vector4(position, 1.0f)};
}

// The full product's sums in the same order, less those of the local matrix's last row (0, 0, 0, 1).
Matrix4 ComposeTRS(const Matrix4& parent, Vector3 position, Quaternion rotation, Vector3 scale) {
    const glm::mat3 turn = glm::mat3_cast(rotation);
    Matrix4 world;
    for (int i = 0; i < 3; ++i) {
        const Vector3 axis = turn[i] * scale[i];
        world[i] = parent[0] * axis.x + parent[1] * axis.y + parent[2] * axis.z;
    }
    world[3] = parent[0] * position.x + parent[1] * position.y + parent[2] * position.z + parent[3];
    return world;
}

Vector3 TransformPoint(const Matrix4& m, Vector3 p) { return Vector3(m * Vector4(p, 1.0f)); }

Vector3 TransformDirection(const Matrix4& m, Vector3 d) { return Vector3(m * Vector4(d, 0.0f)); }

}  // namespace engine
