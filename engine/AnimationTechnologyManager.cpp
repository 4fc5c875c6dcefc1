#include "engine/AnimationTechnologyManager.h"

void AnimationTechnologyManager::Update(double) {}
