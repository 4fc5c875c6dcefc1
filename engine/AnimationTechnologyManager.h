#pragma once
// The animation timelines and the current timeline record.

class AnimationTechnologyManager {
 public:
  void Update(double step);
};
