#pragma once
// Rotations for the whole engine: Euler angles, quaternions and the helpers gameplay code turns
// and aims with.
//
// THE ENGINE'S ONE CONVENTION (every system - transforms, physics, navigation, rendering - uses
// it):
// - Y is up, +Z is forward, +X is right. That is a left-handed frame.
// - A positive rotation is clockwise when seen looking along the axis from its positive end
//   towards the origin (the left-hand rule: left thumb along the axis, fingers curl the positive
//   way). So +90 degrees about up turns forward (0,0,1) into right (1,0,0), +90 about right turns
//   forward into down (positive pitch looks down), +90 about forward turns up into left.
// - Euler angles are in degrees, (x, y, z) = (pitch, yaw, roll), applied Z first, then X, then Y:
//   q = qY * qX * qZ. They read back with each angle in [0, 360).
// - Quaternions are glm::quat (w, x, y, z) with the standard Hamilton product; q * v rotates v.
//   With the numbers above the standard rotation formula already gives the left-handed
//   convention, so no sign is flipped anywhere. glm's lookAt / perspective are right-handed:
//   never use them for our rotations (RotationFacing below is ours); the renderer converts at
//   its own boundary.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace qm::engine {

// Rotation for Euler angles in degrees (x pitch, y yaw, z roll), applied Z, then X, then Y.
glm::quat EulerToQuat(glm::vec3 degrees);

// Euler angles in degrees of a rotation, each in [0, 360), computed in double precision. At
// pitch +-90 degrees (gimbal lock) yaw and roll turn about the same axis: all of it goes into
// yaw (y) and roll (z) reads 0, so EulerToQuat of the result is the same rotation.
glm::vec3 QuatToEuler(glm::quat q);

// One of QuatToEuler's angles, to the bit, without the arc tangents only the others take: the
// pitch takes one and the yaw or the roll two, where the three angles together take three.
enum class EulerAxis { Pitch, Yaw, Roll };
float EulerAngleOf(glm::quat q, EulerAxis axis);

// Rotation of `degrees` about `axis` (need not be unit length; a zero axis gives identity).
glm::quat RotationAbout(float degrees, glm::vec3 axis);

// Rotation that turns +Z into `forward` and +Y as close to `up` as it can. A zero forward gives
// identity. When forward is parallel to up (or up is zero) no roll can be chosen from up: the
// result is the shortest turn from +Z to forward, as RotationBetween gives it.
glm::quat RotationFacing(glm::vec3 forward, glm::vec3 up = {0, 1, 0});

// Shortest rotation that turns direction `from` into direction `to` (lengths do not matter).
// Opposite directions turn half a circle about up (about right when they lie along up); a zero
// vector gives identity.
glm::quat RotationBetween(glm::vec3 from, glm::vec3 to);

// Spherical interpolation along the shorter arc, t clamped to [0, 1]; the result is unit length.
glm::quat Slerp(glm::quat a, glm::quat b, float t);
// The same with t not clamped: t outside [0, 1] keeps turning at the same rate.
glm::quat SlerpExtrapolate(glm::quat a, glm::quat b, float t);

// Turns `from` towards `to` by at most maxDegrees and never past it. A negative step turns away.
glm::quat RotateTowards(glm::quat from, glm::quat to, float maxDegrees);

// Angle in degrees, in [0, 180], of the turn between two orientations (q and -q are the same
// orientation).
float AngleBetween(glm::quat a, glm::quat b);

// v rotated by q (q is expected to be unit length).
glm::vec3 Rotate(glm::quat q, glm::vec3 v);

// The rotation that undoes q (identity for a zero quaternion).
glm::quat Inverse(glm::quat q);

}  // namespace qm::engine
