/*
 * Drives the animation timelines. The manager passes each tick to its enabled records, but only
 * while m_Running is set; each record passes it to all its tracks, whose update does nothing.
 * Play, pause and reverse go from the manager to every record as flag changes. UpdateCurves
 * truncates a record's current time to an integer and skips tracks that are disabled or have a key
 * exactly at that time. For the rest, Interpolate stores the neighbouring key times and the
 * fraction of the way between them. Every loop walks its map through a member cursor, which is
 * left at end afterwards.
 */
#include "engine/AnimationTechnologyManager.h"

namespace {
// Farther than this from the searched time a key is never a neighbour.
constexpr int kFarthestNeighbour = 276447232;
}  // namespace

AnimationTrack::AnimationTrack() : m_Keys(new std::map<int, AnimationKey*>()), m_KeyCursor(m_Keys->end()) {}

// Keys hold no values yet: a track's update has nothing to change.
void AnimationTrack::Update(double) {}

AnimationKey* AnimationTrack::FindKeyAt(int time) {
  auto found = m_Keys->find(time);
  return found == m_Keys->end() ? nullptr : found->second;
}

// Works in two passes: the first stores each key's distance to t, as an after-distance for later
// keys and a before-distance for keys at or before t; the second keeps the nearest key on each
// side.
bool AnimationTrack::Interpolate(int t) {
  if (m_Keys->size() < 2) return false;

  bool later = false;
  bool earlier = false;
  for (m_KeyCursor = m_Keys->begin(); m_KeyCursor != m_Keys->end(); ++m_KeyCursor) {
    AnimationKey* key = m_KeyCursor->second;
    if (key->m_Time > t) {
      key->m_DistanceAfter = key->m_Time - t;
      later = true;
    } else {
      key->m_DistanceBefore = t - key->m_Time;
      if (key->m_Time < t) earlier = true;
    }
  }

  int bestAfter = kFarthestNeighbour;
  int bestBefore = kFarthestNeighbour;
  for (m_KeyCursor = m_Keys->begin(); m_KeyCursor != m_Keys->end(); ++m_KeyCursor) {
    AnimationKey* key = m_KeyCursor->second;
    if (key->m_Time > t) {
      if (key->m_DistanceAfter <= bestAfter) {
        bestAfter = key->m_DistanceAfter;
        m_NextKeyTime = key->m_Time;
      }
    } else if (key->m_DistanceBefore <= bestBefore) {
      bestBefore = key->m_DistanceBefore;
      m_PreviousKeyTime = key->m_Time;
    }
  }

  // A key exactly at t counts as the previous neighbour but not as earlier. So t at or before the
  // first key, or after the last, returns false, yet the neighbour times found are still written.
  if (!(later && earlier)) return false;
  const int done = t - m_PreviousKeyTime;
  const int span = m_NextKeyTime - m_PreviousKeyTime;
  // Previous 100, next 300, t 150: done is 50 and span is 200, so 50 / 2.0 / 100 gives 0.25.
  m_Factor = static_cast<float>((done / (span / 100.0)) / 100);
  return true;
}

AnimationTechnologyRecord::AnimationTechnologyRecord()
    : m_Tracks(new std::map<std::string, AnimationTrack*>()), m_TrackCursor(m_Tracks->end()) {}

void AnimationTechnologyRecord::Update(double dt) {
  for (m_TrackCursor = m_Tracks->begin(); m_TrackCursor != m_Tracks->end(); ++m_TrackCursor) {
    m_TrackCursor->second->Update(dt);
  }
}

void AnimationTechnologyRecord::Start() {
  // Starting clears a reverse request, but m_Reversed stays set.
  m_Reverse = false;
  m_Playing = true;
}

void AnimationTechnologyRecord::Pause() {
  m_Playing = false;
}

void AnimationTechnologyRecord::Reverse() {
  m_Reverse = true;
  m_Reversed = true;
}

void AnimationTechnologyRecord::UpdateCurves() {
  const int t = static_cast<int>(m_CurrentTime);
  for (m_TrackCursor = m_Tracks->begin(); m_TrackCursor != m_Tracks->end(); ++m_TrackCursor) {
    AnimationTrack* track = m_TrackCursor->second;
    if (!track->m_Enabled) continue;
    if (track->FindKeyAt(t)) continue;
    track->Interpolate(t);
  }
}

AnimationTechnologyManager::AnimationTechnologyManager()
    : m_Technologies(new std::map<std::string, AnimationTechnologyRecord*>()), m_Cursor(m_Technologies->end()) {}

void AnimationTechnologyManager::Update(double dt) {
  if (!m_Running) return;
  for (m_Cursor = m_Technologies->begin(); m_Cursor != m_Technologies->end(); ++m_Cursor) {
    if (m_Cursor->second->m_Enabled) m_Cursor->second->Update(dt);
  }
}

void AnimationTechnologyManager::Start() {
  for (m_Cursor = m_Technologies->begin(); m_Cursor != m_Technologies->end(); ++m_Cursor) m_Cursor->second->Start();
}

void AnimationTechnologyManager::Pause() {
  for (m_Cursor = m_Technologies->begin(); m_Cursor != m_Technologies->end(); ++m_Cursor) m_Cursor->second->Pause();
}

void AnimationTechnologyManager::Reverse() {
  for (m_Cursor = m_Technologies->begin(); m_Cursor != m_Technologies->end(); ++m_Cursor) {
    m_Cursor->second->Reverse();
  }
}
