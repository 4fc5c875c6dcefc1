#pragma once
// The node-graph canvas: a control that owns its items, shows them through a
// pan-and-zoom view over a background colour, a watermark and a grid, and
// lets the user select, move, connect, delete, pan and zoom.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/cursor.h>
#include <wx/region.h>

#include "workspace/WorkspaceFactory.h"
#include "workspace/WorkspaceHost.h"
#include "workspace/WorkspaceItem.h"

namespace WorkspaceView {

enum DragState { Idle = 0, RubberBand = 1, Connecting = 2, Panning = 3, Zooming = 4, Moving = 5 };

class SceneIndex;

}  // namespace WorkspaceView

class wxWorkspaceView : public wxControl {
 public:
  // The canvas owns its items. An item may also be held by another canvas
  // (the animation editor shows its time cursor and end bar on two): it is
  // deleted when the last canvas holding it lets it go, so neither deletes
  // it twice nor keeps it after it is gone.
  using ItemPtr = std::shared_ptr<WorkspaceView::Item>;

  wxWorkspaceView();
  wxWorkspaceView(WorkspaceView::Factory* factory, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                  const wxSize& size, long style);
  ~wxWorkspaceView() override;

  void SetBackgroundBitmap(const wxString& file, int alignment);
  // Set by the frame that hosts the canvas: what a click on an item and the
  // flow edits reach. Members left empty take the process-wide defaults.
  void SetHostCalls(WorkspaceView::HostCalls calls) { m_HostCalls = std::move(calls); }
  void SetFlowCalls(WorkspaceView::FlowCalls calls) { m_FlowCalls = std::move(calls); }
  WorkspaceView::HostCalls Host() const { return WorkspaceView::WithDefaults(m_HostCalls); }
  WorkspaceView::FlowCalls Flow() const { return WorkspaceView::WithDefaults(m_FlowCalls); }
  // Takes ownership; null is ignored.
  void AddItem(WorkspaceView::Item* item);
  // Shares the item with its other holders; null is ignored.
  void AddItem(ItemPtr item);
  WorkspaceView::Item* FindItemByUID(std::string uid);
  // Every item by its UID, as FindItemByUID finds it (the first in list order
  // where several share one), for callers that look up many: one pass over
  // the items instead of one per look-up. The keys are views of the items'
  // own UIDs: use the index only while the items and their UIDs stay as
  // they are.
  std::unordered_map<std::string_view, WorkspaceView::Item*> IndexByUID() const;
  void DeleteSelected();
  void ClearItems();
  void DeselectAll();
  // Where items overlap, the hit tests take the one painted on top; on a
  // timeline canvas (animation mode) the one added first.
  bool HitTestPorts(const wxPoint& graphPoint, WorkspaceView::PortHit& out);
  std::vector<WorkspaceView::Item*> ItemsInRect(const wxRect& graphBox);
  WorkspaceView::Item* ItemAt(const wxRect& graphBox);
  void SelectInRect(const wxRect& graphBox);

  WorkspaceView::ViewTransform View() const { return WorkspaceView::ViewTransform{m_Zoom, m_OffsetX, m_OffsetY}; }
  // Everything `item` paints in the current view (captions and labels beyond
  // its rectangle included), in window pixels.
  wxRect ScreenExtentOf(WorkspaceView::Item& item);
  // Whether `item` is one of this canvas's items.
  bool Holds(const WorkspaceView::Item* item) const;
  // Draws the whole scene at the control's client size.
  void PaintScene(wxDC& dc);
  // Draws what shows in the damaged part of the window; the device is
  // clipped to it, or is a picture that only the damaged part is taken from.
  void PaintScene(wxDC& dc, const wxRegion& damaged);
  // Paints the damaged part of the picture again, as painting it whole would.
  void PaintDamaged(wxBitmap& picture, const wxRegion& damaged);
  // After changing items, hosts refresh the whole canvas: every item is then
  // looked at again by the next paint.
  void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;
  void UpdateCursor();

  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnRightDown(wxMouseEvent& event);
  void OnRightUp(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnMouseWheel(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnEraseBackground(wxEraseEvent& event);

  wxPoint m_LastMousePosition{0, 0};
  wxPoint m_MouseDelta{0, 0};
  std::vector<ItemPtr> m_Items;
  float m_Zoom = 1.0f;
  int m_OffsetX = 0;
  int m_OffsetY = 0;
  int m_BitmapAlignment = 9;
  wxBitmap m_BackgroundBitmap;
  wxCursor m_Cursors[6];
  WorkspaceView::DragState m_DragState = WorkspaceView::Idle;
  wxPoint m_PressOffset{0, 0};
  wxPoint m_PressPosition{0, 0};
  float m_PressZoom = 1.0f;
  float m_MinZoom = 0.014f;
  wxRect m_RubberBand{0, 0, 0, 0};
  std::map<WorkspaceView::Item*, wxRect> m_StartRects;
  WorkspaceView::Factory* m_Factory = nullptr;
  float m_GridStep = 300.0f;
  wxColour m_BackgroundColour{255, 255, 255};
  wxColour m_GridColour{207, 207, 207};
  bool m_FlowMode = false;
  bool m_AnimationMode = false;
  bool m_ResourceMode = false;
  std::string m_SelectedUID = "NULL";
  wxBitmap m_Backing;  // what the window shows, painted again where it was damaged

 private:
  // Whether a hit test takes the item added first rather than the one on top.
  bool EarliestItemFirst() const;
  void DrawBackgroundBitmap(wxDC& dc, const wxSize& size);
  void DrawGrid(wxDC& dc, const wxSize& size);
  void DrawRubberBand(wxDC& dc);
  void DrawIfDamaged(WorkspaceView::Item& item, wxDC& dc, const WorkspaceView::ViewTransform& view,
                     const wxRegion& damaged, const wxRect& area);
  WorkspaceView::TextBounds& Texts();
  WorkspaceView::SceneIndex& Index();
  // Items left the list, or changed in ways the canvas did not follow: the
  // next paint files every item again.
  void ItemsChanged();
  // Repaints the whole window for a change of the view or the selection.
  void RepaintAll();
  // Repaints the parts of the window given (screen rectangles).
  void RepaintAreas(const std::vector<wxRect>& areas);
  wxRect RubberBandArea() const;
  // The graph distance from the press to the pointer of this event.
  wxPoint PressedToGraph(const wxMouseEvent& event) const;
  void MoveSelection(const wxPoint& by);
  // Whether the drag changed any item or the timeline.
  bool DragTimeline();

  WorkspaceView::HostCalls m_HostCalls;
  WorkspaceView::FlowCalls m_FlowCalls;
  void EndConnecting();
  wxPoint GraphPoint(const wxMouseEvent& event) const;
  wxPoint PointerMovement();

  // The cable of the connect gesture, kept by the gesture itself: a Delete or
  // a rebuild in the middle of the gesture takes it out of the list, and the
  // gesture then ends without touching it.
  std::shared_ptr<WorkspaceView::Cable> m_NewCable;
  std::unique_ptr<WorkspaceView::TextBounds> m_TextBounds;
  std::unique_ptr<WorkspaceView::SceneIndex> m_Index;
  bool m_RepaintOnly = false;

  wxDECLARE_DYNAMIC_CLASS(wxWorkspaceView);
  wxDECLARE_EVENT_TABLE();
};
