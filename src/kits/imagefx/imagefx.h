#pragma once
// Camera image effects: bloom, motion blur, and the highway car camera's cheaper fast motion blur.
// Nothing is drawn; the game switches them on and off through the component's enabled flag and
// content tunes the values a renderer would read.
#include "engine/render.h"

namespace rl::kits {

class Bloom : public rl::ImageEffect {
 public:
  float intensity = 0.8f;  // how much of the bright part is added back
  float threshold = 0.6f;  // brightness above which a pixel glows
  float blurSize = 2.5f;
};

class MotionBlur : public rl::ImageEffect {
 public:
  float blurAmount = 0.6f;  // 0..1: share of the previous frame kept in the image
  bool extraBlur = false;
};

// Radial blur from the screen centre, cheap enough for the highway camera at full speed.
class FastMotionBlur : public rl::ImageEffect {
 public:
  float strength = 0.5f;
  int samples = 8;
  float centerX = 0.5f, centerY = 0.5f;  // screen coordinates of the blur's centre
};

}  // namespace rl::kits
