#pragma once
// The editor's animation timelines ("technologies"): records of named tracks,
// tracks of keys by integer time, and the manager that owns the records and
// carries the per-tick update and the play, pause and reverse commands.
#include <map>
#include <string>

struct AnimationKey {
  int m_Time = 0;
  // Scratch written by the neighbour search.
  int m_DistanceAfter = 0;
  int m_DistanceBefore = 0;
};

class AnimationTrack {
 public:
  AnimationTrack();

  void Update(double dt);
  // The key stored under exactly that time, or null.
  AnimationKey* FindKeyAt(int time);
  // Finds the keys on either side of `time` and the fraction of the way
  // between them; true when both neighbours exist and the factor was set.
  bool Interpolate(int time);

  std::map<int, AnimationKey*>* m_Keys;
  std::map<int, AnimationKey*>::iterator m_KeyCursor;
  bool m_Enabled = true;
  int m_NextKeyTime = 0;
  int m_PreviousKeyTime = 0;
  float m_Factor = 0.0f;
};

class AnimationTechnologyRecord {
 public:
  AnimationTechnologyRecord();

  void Update(double dt);
  void Start();
  void Pause();
  void Reverse();
  // Places the current time between the keys of every enabled track.
  void UpdateCurves();

  std::map<std::string, AnimationTrack*>* m_Tracks;
  std::map<std::string, AnimationTrack*>::iterator m_TrackCursor;
  std::string m_Name;
  bool m_Enabled = true;
  // Set by Reverse for good: while it is set the timeline cursor cannot be dragged.
  bool m_Reversed = false;
  bool m_Reverse = false;
  double m_Unused = 100.0;
  double m_CurrentTime = 1.0;
  double m_StartTime = 0.0;
  double m_EndTime = 1000.0;
  bool m_Playing = false;
};

class AnimationTechnologyManager {
 public:
  AnimationTechnologyManager();

  void Update(double dt);
  void Start();
  void Pause();
  void Reverse();

  std::map<std::string, AnimationTechnologyRecord*>* m_Technologies;
  std::map<std::string, AnimationTechnologyRecord*>::iterator m_Cursor;
  // Nothing sets it yet: the update of the records does nothing visible.
  bool m_Running = false;
  // The timeline the editor shows; not one of m_Technologies.
  AnimationTechnologyRecord* m_CurrentTechnology = nullptr;
};
