// Wheels: the engine's own wheel model on Bullet's world. Each wheel casts a ray down its body's up
// axis from its mount; ground within reach compresses a spring with a damper that pushes the body up
// at the contact, and the tyre's grip along and across its heading pushes it there too. Forces
// land on the body as impulses before Bullet's step, so the solver sees them with everything else.
#include <algorithm>
#include <cmath>

#include "engine/physics_internal.h"

namespace rl {

using physics_detail::maxAbs;

namespace {

constexpr float kMinTravel = 0.02f;  // a wheel with no travel still springs this much
constexpr float kDamping = 0.7f;     // the share of critical damping an automatic damper gives
constexpr float kGripHeight = 0.3f;  // tyre forces act this far up from the contact to the centre of
                                     // mass: low enough to pitch and lean, not to roll over in a turn

}  // namespace

// Every wheel of a body is measured against the same state (the body before any wheel pushed it),
// then all push: one wheel's push does not show up as sliding at the next.
void PhysicsWorld::Impl::driveWheels(float dt) {
  for (BodySlot& b : bodies) {
    if (!b.rb || b.wheels.empty()) continue;
    if (!b.inWorld || b.kinematic || b.parked) continue;
    btRigidBody& body = *b.body;
    const float mass = b.rb->mass > 0 && std::isfinite(b.rb->mass) ? b.rb->mass : 1.f;
    const glm::vec3 up = b.rot * glm::vec3(0, 1, 0);
    const glm::vec3 forward = b.rot * glm::vec3(0, 0, 1);
    const glm::vec3 com = toGlm(body.getCenterOfMassPosition());
    const float share = mass / float(b.wheels.size());
    const float g = glm::length(owner.gravity);
    wheelWork.clear();
    for (int slot : b.wheels) {
      auto* w = static_cast<WheelCollider*>(colliders[slot].c);
      w->grounded_ = false;
      w->lastCompression_ = w->compression_;
      w->compression_ = 0;
      if (!w->isActiveAndEnabled()) continue;
      const float scale = maxAbs(colliders[slot].scale);
      const float radius = std::abs(w->radius) * scale;
      const float travel = std::max(kMinTravel, std::max(0.f, w->suspensionDistance) * scale);
      const glm::vec3 mount = w->gameObject()->position();
      if (!finite(mount)) continue;
      // From a wheel's radius above the mount, so a wheel pushed up into the ground still finds it.
      std::optional<RaycastHit> hit =
          castRay(mount + up * radius, -up, travel + 2 * radius, b.tag.body, nullptr);
      if (!hit) continue;
      const float reach = hit->distance - radius;  // from the mount to the ground
      // The wheel's centre sits `radius` above the ground along the ray, at most `travel` down.
      const float x = travel - std::clamp(reach - radius, 0.f, travel);
      const float compression = x / travel;
      w->grounded_ = true;
      w->compression_ = compression;
      w->normal_ = hit->normal;

      const float target =
          std::clamp(std::isfinite(w->targetPosition) ? w->targetPosition : 0.5f, 0.05f, 1.f);
      const float k = w->spring > 0 && std::isfinite(w->spring) ? w->spring : share * g / (target * travel);
      const float c =
          w->damper > 0 && std::isfinite(w->damper) ? w->damper : 2 * kDamping * std::sqrt(k * share);
      const float closing = (compression - w->lastCompression_) * travel / dt;
      WheelWork ww;
      ww.wheel = w;
      ww.radius = radius;
      ww.load = std::max(0.f, k * x + c * closing);
      ww.bottomed = reach - radius <= 0;
      ww.contact = hit->point;
      ww.normal = hit->normal;
      ww.velocity = toGlm(body.getVelocityInLocalPoint(toBt(hit->point - com)));
      wheelWork.push_back(ww);
    }
    b.wheelGround = !wheelWork.empty();
    for (const WheelWork& ww : wheelWork) {
      const WheelCollider* w = ww.wheel;
      const glm::vec3 rel = ww.contact - com;
      glm::vec3 push = up * (ww.load * dt);
      if (ww.bottomed) {
        // Bottomed out: the bump stop takes what the spring could not.
        const float sinking = glm::dot(ww.velocity, up);
        if (sinking < 0) push += up * (-sinking * share);
      }
      body.applyImpulse(toBt(push), toBt(rel));

      // The tyre: its heading turned by the steer angle, laid on the ground.
      const glm::vec3 n = ww.normal;
      const float steer = glm::radians(std::isfinite(w->steerAngle) ? w->steerAngle : 0.f);
      glm::vec3 heading = glm::angleAxis(steer, up) * forward;
      heading -= n * glm::dot(heading, n);
      if (glm::length(heading) < 1e-4f) continue;
      heading = glm::normalize(heading);
      const glm::vec3 side = glm::cross(n, heading);
      const float vAlong = glm::dot(ww.velocity, heading), vAcross = glm::dot(ww.velocity, side);

      const float grip = std::max(0.f, std::isfinite(w->forwardGrip) ? w->forwardGrip : 1.f);
      const float sideGrip = std::max(0.f, std::isfinite(w->sidewaysGrip) ? w->sidewaysGrip : 1.f);
      const float limitAlong = grip * ww.load * dt, limitAcross = sideGrip * ww.load * dt;
      // Across: stop the sliding of this wheel's share of the body, as far as the grip holds.
      float jAcross = std::clamp(-vAcross * share, -limitAcross, limitAcross);
      // Along: the motor drives, the brake holds back (never past standing still).
      const float motor = std::isfinite(w->motorTorque) ? w->motorTorque / ww.radius * dt : 0.f;
      const float brakeMax = std::isfinite(w->brakeTorque) ? std::abs(w->brakeTorque) / ww.radius * dt : 0.f;
      const float brake = std::clamp(-vAlong * share, -brakeMax, brakeMax);
      float jAlong = std::clamp(motor + brake, -limitAlong, limitAlong);
      // Both share one grip: past it the tyre slides, keeping the direction of its pull.
      const float used =
          std::hypot(jAlong / std::max(limitAlong, 1e-9f), jAcross / std::max(limitAcross, 1e-9f));
      if (used > 1) {
        jAlong /= used;
        jAcross /= used;
      }
      const glm::vec3 at = ww.contact + up * (glm::dot(com - ww.contact, up) * (1 - kGripHeight));
      body.applyImpulse(toBt(heading * jAlong + side * jAcross), toBt(at - com));
    }
  }
}

}  // namespace rl
