/*
 * Gives each new world and scene a UID text of its own.
 */
#include "engine/VelmoranWorld.h"

#include "engine/Conversions.h"

VelmoranWorld::VelmoranWorld() : m_UID(NewUidText()) {}

VelmoranScene::VelmoranScene() : m_UID(NewUidText()) {}
