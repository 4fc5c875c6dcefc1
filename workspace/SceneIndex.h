#pragma once
// Which items of a canvas can show in a part of its window, found without
// looking at every item: the items' screen extents (at the canvas's zoom,
// before its offsets) are filed in a grid of square cells, so that a paint
// asks only the cells it covers. Panning shifts the question, not the
// filing; a new zoom files everything again.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>
#include <wx/gdicmn.h>

#include "workspace/WorkspaceItem.h"

namespace WorkspaceView {

class TextBounds;

class SceneIndex {
 public:
  using ItemPtr = std::shared_ptr<Item>;

  // The items whose extent may meet `area` (screen) at `view`, in list
  // order. Items appended since the last call are filed first; when the
  // list shrank or the zoom changed, everything is filed again.
  // With `refile` false, items given to Moved are not filed again first:
  // they may come out at their old place as well as at their new one (the
  // caller knows where they are).
  const std::vector<Item*>& Find(const std::vector<ItemPtr>& items, const ViewTransform& view, const wxRect& area,
                                 TextBounds& texts, bool refile = true);
  // The item may paint elsewhere now: it is filed again at the next Find.
  void Moved(Item* item);
  // Anything may have changed (items removed, reordered or edited): the
  // next Find files everything again.
  void Reset();

 private:
  struct Entry {
    wxRect box;               // screen extent before the offsets
    uint32_t generation = 0;  // cell records of older generations are stale
    bool always = false;      // asked on every paint
    bool queued = false;
  };
  struct CellRecord {
    uint32_t order;
    uint32_t generation;
  };

  void Build(const std::vector<ItemPtr>& items, TextBounds& texts);
  void File(uint32_t order, TextBounds& texts);
  bool Collect(const std::vector<ItemPtr>& items, const ViewTransform& view, const wxRect& area);
  template <class Visit>
  void ForCells(const wxRect& box, Visit visit);

  bool m_Valid = false;
  float m_Zoom = 0.0f;
  bool m_Duplicates = false;
  size_t m_Stale = 0;
  std::vector<Item*> m_ByOrder;
  std::vector<Entry> m_Entries;  // by order
  std::unordered_map<const Item*, uint32_t> m_OrderOf;
  std::unordered_map<uint64_t, std::vector<CellRecord>> m_Cells;
  std::vector<CellRecord> m_Always;
  std::vector<uint32_t> m_Queued;
  std::vector<unsigned char> m_Marks;
  std::vector<uint32_t> m_Orders;
  std::vector<Item*> m_Found;
};

}  // namespace WorkspaceView
