/*
 * Builds a descriptor whose m_UID is set from NewUidText when it is constructed.
 */
#include "engine/ResourceInfo.h"

#include "engine/Conversions.h"

ResourceInfo::ResourceInfo() : m_UID(NewUidText()) {}
