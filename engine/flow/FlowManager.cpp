#include "engine/flow/FlowManager.h"

void FlowManager::LinkAll() {}
void FlowManager::Update(double) {}
void FlowManager::DispatchEvent(std::string) {}
