/*
 * Checks the animation model through its public fields: the starting values of manager, record and
 * track, how a track finds the keys around a time and the fraction between them, which tracks a
 * record's curve update searches, and how start, pause and reverse reach the records. The helpers
 * build a track from a list of key times and set its three search fields to marker values before a
 * search. Each case can then tell a field the search wrote from one it left alone.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/AnimationTechnologyManager.h"

namespace {

// The map time and each key's m_Time are the same here, so search by m_Time and lookup by map time
// agree; a time listed twice replaces the earlier key in the map.
AnimationTrack* TrackWithKeys(std::initializer_list<int> times) {
  auto* track = new AnimationTrack();
  for (int t : times) {
    auto* key = new AnimationKey();
    key->m_Time = t;
    (*track->m_Keys)[t] = key;
  }
  return track;
}

// Marks the search fields so that "unchanged" can be told from "written".
constexpr int kUntouched = -777;
constexpr float kUntouchedFactor = -7.0f;

// Called before every search, so a field the search does not write still holds a marker rather
// than an earlier result.
void Mark(AnimationTrack& track) {
  track.m_NextKeyTime = kUntouched;
  track.m_PreviousKeyTime = kUntouched;
  track.m_Factor = kUntouchedFactor;
}

}  // namespace

// A record starts enabled, stopped and not reversed, at time 1 within a range of 0 to 1000; a
// track's search fields start at zero.
TEST(AnimationModel, FreshObjectsStartFromKnownValues) {
  AnimationTechnologyManager manager;
  EXPECT_TRUE(manager.m_Technologies->empty());
  EXPECT_FALSE(manager.m_Running);
  EXPECT_EQ(manager.m_CurrentTechnology, nullptr);

  AnimationTechnologyRecord record;
  EXPECT_TRUE(record.m_Tracks->empty());
  EXPECT_EQ(record.m_Name, "");
  EXPECT_TRUE(record.m_Enabled);
  EXPECT_FALSE(record.m_Reversed);
  EXPECT_FALSE(record.m_Reverse);
  EXPECT_FALSE(record.m_Playing);
  EXPECT_DOUBLE_EQ(record.m_CurrentTime, 1.0);
  EXPECT_DOUBLE_EQ(record.m_StartTime, 0.0);
  EXPECT_DOUBLE_EQ(record.m_EndTime, 1000.0);

  AnimationTrack track;
  EXPECT_TRUE(track.m_Keys->empty());
  EXPECT_EQ(track.m_NextKeyTime, 0);
  EXPECT_EQ(track.m_PreviousKeyTime, 0);
  EXPECT_EQ(track.m_Factor, 0.0f);
}

// One row: the key times, the searched time, what Interpolate returns, and the three fields
// expected after it.
struct SearchCase {
  std::initializer_list<int> keys;
  int time;
  bool result;
  int next;      // kUntouched: left as it was
  int previous;  // kUntouched: left as it was
  float factor;  // kUntouchedFactor: left as it was
};

TEST(AnimationModel, NeighbourSearchTable) {
  // Keys 10 and 30 at time 25 give (25 − 10) / (30 − 10) = 0.75. A time before the first key
  // writes only the next key and a time after the last writes only the previous key; both return
  // false. A track with no key or one key writes nothing. Negative times work the same way.
  const SearchCase cases[] = {
      {{10, 30}, 20, true, 30, 10, 0.5f},
      {{10, 30}, 25, true, 30, 10, 0.75f},
      {{10, 20, 30}, 20, true, 30, 20, 0.0f},
      {{10, 30}, 5, false, 10, kUntouched, kUntouchedFactor},
      {{10, 30}, 40, false, kUntouched, 30, kUntouchedFactor},
      {{10, 30}, 10, false, 30, 10, kUntouchedFactor},  // on the first key: nothing earlier
      {{}, 20, false, kUntouched, kUntouched, kUntouchedFactor},
      {{15}, 20, false, kUntouched, kUntouched, kUntouchedFactor},
      {{0, 3}, 1, true, 3, 0, 1.0f / 3.0f},
      {{-30, -10}, -20, true, -10, -30, 0.5f},
  };
  // Each row gets a fresh, marked track; the trace names the row that fails.
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "time " << c.time << ", keys " << c.keys.size());
    AnimationTrack* track = TrackWithKeys(c.keys);
    Mark(*track);
    EXPECT_EQ(track->Interpolate(c.time), c.result);
    EXPECT_EQ(track->m_NextKeyTime, c.next);
    EXPECT_EQ(track->m_PreviousKeyTime, c.previous);
    EXPECT_FLOAT_EQ(track->m_Factor, c.factor);
  }
}

// The expected value repeats the same steps in doubles: 7 / 100.0 = 0.07, 3 / 0.07 ≈ 42.857,
// divided by 100 ≈ 0.42857, then narrowed to float. EXPECT_EQ is exact, so only that path of
// rounding passes.
TEST(AnimationModel, FactorIsComputedInDoublesAndStoredAsFloat) {
  AnimationTrack* track = TrackWithKeys({0, 7});
  ASSERT_TRUE(track->Interpolate(3));
  EXPECT_EQ(track->m_Factor, static_cast<float>((3 / (7 / 100.0)) / 100));
}

TEST(AnimationModel, EqualDistancesGoToTheLaterKeyInMapOrder) {
  // Keys whose own time differs from the map time they are stored under: the
  // search goes by m_Time, so two keys can stand at the same distance.
  AnimationTrack track;
  // Counts map positions 0 to 3 apart from the key times 10, 10, 30, 30, so time 20 lies 10 away
  // from two keys on each side.
  int mapTime = 0;
  for (int t : {10, 10, 30, 30}) {
    auto* key = new AnimationKey();
    key->m_Time = t;
    (*track.m_Keys)[mapTime++] = key;
  }
  ASSERT_TRUE(track.Interpolate(20));
  EXPECT_EQ(track.m_PreviousKeyTime, 10);
  EXPECT_EQ(track.m_NextKeyTime, 30);
  EXPECT_FLOAT_EQ(track.m_Factor, 0.5f);
}

TEST(AnimationModel, CurveUpdateSearchesTheTruncatedTimeOfEnabledTracksWithoutAKeyThere) {
  AnimationTechnologyRecord record;
  AnimationTrack* onKey = TrackWithKeys({10, 20, 30});
  AnimationTrack* between = TrackWithKeys({0, 4});
  AnimationTrack* disabled = TrackWithKeys({0, 4});
  disabled->m_Enabled = false;
  (*record.m_Tracks)["a"] = onKey;
  (*record.m_Tracks)["b"] = between;
  (*record.m_Tracks)["c"] = disabled;

  // Each current time with the whole number it is cut to: −0.5 gives 0, not −1, so the cut goes
  // toward zero.
  const struct {
    double current;
    int searched;
  } times[] = {{1.9, 1}, {-0.5, 0}, {3.999, 3}};
  for (const auto& c : times) {
    SCOPED_TRACE(c.current);
    // All three tracks are marked again each round, so results from the previous time cannot pass
    // as new ones.
    for (AnimationTrack* t : {onKey, between, disabled}) Mark(*t);
    record.m_CurrentTime = c.current;
    record.UpdateCurves();
    // Searching 0 finds the key at 0 and stops there; other times interpolate.
    if (c.searched == 0) {
      EXPECT_EQ(between->m_Factor, kUntouchedFactor);
    } else {
      // With keys at 0 and 4, searched time 1 gives 0.25 and time 3 gives 0.75.
      EXPECT_FLOAT_EQ(between->m_Factor, c.searched / 4.0f);
      EXPECT_EQ(between->m_PreviousKeyTime, 0);
      EXPECT_EQ(between->m_NextKeyTime, 4);
    }
    EXPECT_EQ(disabled->m_Factor, kUntouchedFactor);
  }

  // A track with a key exactly at the time is not searched at all.
  Mark(*onKey);
  record.m_CurrentTime = 20.0;
  record.UpdateCurves();
  EXPECT_EQ(onKey->m_NextKeyTime, kUntouched);
  // FindKeyAt gives the pointer stored under exactly that time, and null where no key is stored.
  EXPECT_EQ(onKey->FindKeyAt(20), onKey->m_Keys->at(20));
  EXPECT_EQ(onKey->FindKeyAt(21), nullptr);
}

// Reverse sets both m_Reverse and m_Reversed; Start clears only m_Reverse and Pause only
// m_Playing, so m_Reversed stays set through both.
TEST(AnimationModel, RecordFlagsFollowStartPauseAndReverse) {
  AnimationTechnologyRecord record;
  record.Start();
  EXPECT_TRUE(record.m_Playing);
  record.Reverse();
  EXPECT_TRUE(record.m_Reverse);
  EXPECT_TRUE(record.m_Reversed);
  record.Start();
  EXPECT_FALSE(record.m_Reverse);
  EXPECT_TRUE(record.m_Playing);
  EXPECT_TRUE(record.m_Reversed);
  record.Pause();
  EXPECT_FALSE(record.m_Playing);
  EXPECT_TRUE(record.m_Reversed);
}

// Start, Reverse and Pause reach disabled records as well as enabled ones. They reach only the
// records in m_Technologies, not m_CurrentTechnology.
TEST(AnimationModel, ManagerCommandsReachEveryRecordButNotTheCurrentOne) {
  AnimationTechnologyManager manager;
  auto* enabled = new AnimationTechnologyRecord();
  auto* disabled = new AnimationTechnologyRecord();
  disabled->m_Enabled = false;
  (*manager.m_Technologies)["a"] = enabled;
  (*manager.m_Technologies)["b"] = disabled;
  auto* current = new AnimationTechnologyRecord();
  manager.m_CurrentTechnology = current;

  manager.Start();
  EXPECT_TRUE(enabled->m_Playing);
  EXPECT_TRUE(disabled->m_Playing);
  manager.Reverse();
  EXPECT_TRUE(enabled->m_Reversed);
  EXPECT_TRUE(disabled->m_Reversed);
  manager.Pause();
  EXPECT_FALSE(enabled->m_Playing);
  EXPECT_FALSE(disabled->m_Playing);
  // The current technology is not one of the records.
  EXPECT_FALSE(current->m_Playing);
  EXPECT_FALSE(current->m_Reversed);
}
