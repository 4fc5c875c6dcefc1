/*
 * Files each item's screen extent, taken at the index's zoom with zero offsets, under every
 * 256-pixel cell it touches, and answers a paint by reading only the cells its area covers. Moved
 * queues an item, and the next Find with refile set files it again under a new generation. Records
 * of older generations stay in the cells and are skipped, until enough pile up to force a full
 * rebuild. Collect dedups hits with m_Marks and returns them in list order. It reports failure
 * when a filed pointer no longer sits at its order, and Find then rebuilds.
 */
#include "workspace/SceneIndex.h"

#include <algorithm>
#include <climits>

#include "workspace/ItemPainter.h"

namespace WorkspaceView {

namespace {

// Cells are square in screen pixels, so that a window always covers a few of
// them whatever the zoom.
constexpr int kCell = 256;
// An item spread over more cells than this is asked on every paint instead.
constexpr long long kMaxCells = 1024;

// Floor division for negatives: -1 and -256 give cell -1, -257 gives -2.
int CellOf(int coordinate) { return coordinate >= 0 ? coordinate / kCell : -((-coordinate - 1) / kCell) - 1; }

// Each signed index goes through uint32_t, so negative cells get distinct keys instead of
// sign-extending over the other half.
uint64_t CellKey(int cx, int cy) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cy);
}

}  // namespace

template <class Visit>
void SceneIndex::ForCells(const wxRect& box, Visit visit) {
  // The right and bottom edges are the last pixel inside, so a box 256 wide at x 0 touches only
  // cell 0.
  const int left = CellOf(box.x), right = CellOf(box.x + box.width - 1);
  const int top = CellOf(box.y), bottom = CellOf(box.y + box.height - 1);
  for (int cy = top; cy <= bottom; ++cy) {
    for (int cx = left; cx <= right; ++cx) visit(CellKey(cx, cy));
  }
}

void SceneIndex::Reset() {
  m_Valid = false;
  m_Queued.clear();
}

void SceneIndex::Moved(Item* item) {
  if (!m_Valid) return;
  const auto found = m_OrderOf.find(item);
  if (found == m_OrderOf.end()) return;  // not filed yet: it will be when it is
  // A pointer listed twice maps to only one of its orders, so refiling it would leave the other
  // copy stale; everything is rebuilt instead.
  if (m_Duplicates) {
    Reset();
    return;
  }
  Entry& entry = m_Entries[found->second];
  // The queued flag keeps each order in m_Queued at most once.
  if (entry.queued) return;
  entry.queued = true;
  m_Queued.push_back(found->second);
}

void SceneIndex::Build(const std::vector<ItemPtr>& items, TextBounds& texts) {
  m_ByOrder.clear();
  m_Entries.clear();
  m_OrderOf.clear();
  m_Cells.clear();
  m_Always.clear();
  m_Queued.clear();
  m_Duplicates = false;
  m_Stale = 0;
  m_Valid = true;
  for (size_t i = 0; i < items.size(); ++i) {
    m_ByOrder.push_back(items[i].get());
    m_Entries.emplace_back();
    File(static_cast<uint32_t>(i), texts);
  }
}

void SceneIndex::File(uint32_t order, TextBounds& texts) {
  Item* item = m_ByOrder[order];
  // A failed emplace means the same pointer sits at two orders.
  if (!m_OrderOf.emplace(item, order).second) m_Duplicates = true;
  Entry& entry = m_Entries[order];
  // Zero offsets keep the filing valid under panning; only a zoom change forces refiling.
  entry.box = item->CachedScreenExtent(ViewTransform{m_Zoom, 0, 0}, texts);
  // Key marks can change unseen, and some extents cannot be filed: such
  // items are asked every time, with their extent taken afresh.
  const long long cells = entry.box.IsEmpty() ? 0
                          : (static_cast<long long>(entry.box.width) / kCell + 2) *
                                (static_cast<long long>(entry.box.height) / kCell + 2);
  // The cell count is an upper bound per axis: a box 1000 by 300 gives (3+2)*(1+2) = 15, well
  // under the limit.
  entry.always = item->m_KeyMarks != nullptr || entry.box.width >= INT_MAX / 2 || entry.box.height >= INT_MAX / 2 ||
                 cells > kMaxCells;
  const CellRecord record{order, entry.generation};
  if (entry.always) m_Always.push_back(record);
  // An empty extent is filed in no cell and can never be found unless it is always asked.
  if (entry.always || entry.box.IsEmpty()) return;
  ForCells(entry.box, [&](uint64_t key) { m_Cells[key].push_back(record); });
}

const std::vector<Item*>& SceneIndex::Find(const std::vector<ItemPtr>& items, const ViewTransform& view,
                                           const wxRect& area, TextBounds& texts, bool refile) {
  // Each refile leaves its old records in the cells, so once stale refiles exceed four per item
  // plus 1024 a rebuild drops them.
  if (!m_Valid || m_Zoom != view.m_Zoom || items.size() < m_ByOrder.size() || m_Stale > 4 * m_ByOrder.size() + 1024) {
    m_Zoom = view.m_Zoom;
    Build(items, texts);
  } else {
    for (size_t i = m_ByOrder.size(); i < items.size(); ++i) {
      m_ByOrder.push_back(items[i].get());
      m_Entries.emplace_back();
      File(static_cast<uint32_t>(i), texts);
    }
  }
  for (uint32_t order : m_Queued) {
    // Without refile the queue is kept whole for a later Find.
    if (!refile) break;
    Entry& entry = m_Entries[order];
    entry.queued = false;
    m_Stale += 1;
    ++entry.generation;  // its old cell records no longer count
    // Erased first so that File's emplace does not take the item for a duplicate.
    m_OrderOf.erase(m_ByOrder[order]);
    File(order, texts);
  }
  if (refile) m_Queued.clear();
  // A false result means the list was reordered or replaced without Reset; the rebuilt index is
  // then asked again.
  if (!Collect(items, view, area)) {
    Build(items, texts);
    Collect(items, view, area);
  }
  return m_Found;
}

bool SceneIndex::Collect(const std::vector<ItemPtr>& items, const ViewTransform& view, const wxRect& area) {
  m_Found.clear();
  m_Orders.clear();
  const size_t count = m_ByOrder.size();
  // The marks stay all zero between calls, since the loop below clears each one it set.
  if (m_Marks.size() < count) m_Marks.resize(count, 0);
  auto mark = [&](uint32_t order) {
    if (m_Marks[order]) return;
    m_Marks[order] = 1;
    m_Orders.push_back(order);
  };
  for (const CellRecord& record : m_Always) {
    if (m_Entries[record.order].generation == record.generation) mark(record.order);
  }
  if (!area.IsEmpty()) {
    // Moves the screen area back into the offset-free space the extents were filed in.
    const wxRect shifted(area.x - view.m_OffsetX, area.y - view.m_OffsetY, area.width, area.height);
    ForCells(shifted, [&](uint64_t key) {
      const auto cell = m_Cells.find(key);
      if (cell == m_Cells.end()) return;
      for (const CellRecord& record : cell->second) {
        if (m_Entries[record.order].generation == record.generation) mark(record.order);
      }
    });
  }
  // List order: sorting a few, or reading the marks when they are many.
  if (m_Orders.size() * 16 < count) {
    std::sort(m_Orders.begin(), m_Orders.end());
  } else {
    m_Orders.clear();
    for (uint32_t order = 0; order < count; ++order) {
      if (m_Marks[order]) m_Orders.push_back(order);
    }
  }
  bool inStep = true;
  for (uint32_t order : m_Orders) {
    m_Marks[order] = 0;
    Item* item = m_ByOrder[order];
    if (order >= items.size() || items[order].get() != item) inStep = false;
    m_Found.push_back(item);
  }
  return inStep;
}

}  // namespace WorkspaceView
