/*
 * Lays out up to four child windows in a two-by-two grid split by a crossing pair of sashes that
 * the mouse can drag. The split is kept as ratios in ten-thousandths. LayoutWindows turns the
 * ratios into pane rectangles and the sash position through FourWayLayout, and a drag goes the
 * other way: from pointer, to clamped sash position, to new ratios, and back through
 * LayoutWindows. In m_Flags, 2 marks a drag under way and 1 a drag that moved the sash. Each step
 * of a drag sends a changing event that may veto it, and the release sends one changed event. One
 * pane can instead be expanded over the whole splitter.
 */
#include "wxOgre/wxFourWaySplitter.h"

#include <wx/dcclient.h>
#include <wx/renderer.h>
#include <wx/toplevel.h>

#include "wxOgre/FourWayLayout.h"
#include "wxOgre/WindowRoom.h"

wxDEFINE_EVENT(EVT_COMMAND_FOURWAYSPLITTER_SASH_POINT_CHANGED, wxFourWaySplitterEvent);
wxDEFINE_EVENT(EVT_COMMAND_FOURWAYSPLITTER_SASH_POINT_CHANGING, wxFourWaySplitterEvent);

wxIMPLEMENT_DYNAMIC_CLASS(wxFourWaySplitterEvent, wxNotifyEvent);
wxIMPLEMENT_DYNAMIC_CLASS(wxFourWaySplitter, wxWindow);

wxFourWaySplitterEvent::wxFourWaySplitterEvent(wxEventType type, wxFourWaySplitter* splitter)
    : wxNotifyEvent(type, splitter ? splitter->GetId() : 0) {
  SetEventObject(splitter);
}

void wxFourWaySplitterEvent::SetSashPosition(int x, int y) {
  // Only the two sash events carry a position.
  wxASSERT(GetEventType() == EVT_COMMAND_FOURWAYSPLITTER_SASH_POINT_CHANGED ||
           GetEventType() == EVT_COMMAND_FOURWAYSPLITTER_SASH_POINT_CHANGING);
  m_SashX = x;
  m_SashY = y;
}

void wxFourWaySplitterEvent::SetSashIdx(int index) {
  wxASSERT(GetEventType() == EVT_COMMAND_FOURWAYSPLITTER_SASH_POINT_CHANGED ||
           GetEventType() == EVT_COMMAND_FOURWAYSPLITTER_SASH_POINT_CHANGING);
  m_SashIdx = index;
}

wxBEGIN_EVENT_TABLE(wxFourWaySplitter, wxWindow)
  EVT_PAINT(wxFourWaySplitter::OnPaint)
  EVT_MOTION(wxFourWaySplitter::OnMotion)
  EVT_SIZE(wxFourWaySplitter::OnSize)
  EVT_LEFT_DOWN(wxFourWaySplitter::OnLeftDown)
  EVT_LEFT_UP(wxFourWaySplitter::OnLeftUp)
  EVT_LEAVE_WINDOW(wxFourWaySplitter::OnLeaveWindow)
  EVT_ENTER_WINDOW(wxFourWaySplitter::OnEnterWindow)
wxEND_EVENT_TABLE()

wxFourWaySplitter::wxFourWaySplitter() { Initialise(); }

wxFourWaySplitter::wxFourWaySplitter(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                     long style, const wxString& name)
    : wxWindow(parent, id, pos, size, style, name) {
  Initialise();
}

wxFourWaySplitter::~wxFourWaySplitter() = default;

void wxFourWaySplitter::Initialise() {
  m_SashCursorWE = wxCursor(wxCURSOR_SIZEWE);
  m_SashCursorNS = wxCursor(wxCURSOR_SIZENS);
  m_SashCursorFourWay = wxCursor(wxCURSOR_SIZING);
  LayoutWindows();
}

int wxFourWaySplitter::SashWidth() const {
  if (HasFlag(wxSP_NOSASH)) return 0;
  // With wxSP_NOSASH the width is 0, so panes sit apart by their borders alone and no drag mode is
  // ever found wider than the 5-pixel margin.
  return wxRendererNative::Get().GetSplitterParams(this).widthSash;
}

int wxFourWaySplitter::BorderWidth() const { return wxRendererNative::Get().GetSplitterParams(this).border; }

void wxFourWaySplitter::LayoutWindows() {
  const wxSize size = GetSize();
  const int border = BorderWidth();
  // -1 means the grid; any other index shows that pane alone.
  if (m_ExpandedPane != -1) {
    for (int i = 0; i < 4; ++i) {
      if (!m_Windows[i]) continue;
      if (i == m_ExpandedPane) {
        const wxRect pane = FourWayLayout::ExpandedPane(size, border);
        m_Windows[i]->SetSize(pane);
        // As in the grid: a pane without room is hidden until it has some.
        m_Windows[i]->Show(!pane.IsEmpty());
      } else {
        // The other panes are hidden so that none shows through the expanded one.
        m_Windows[i]->Hide();
      }
    }
    return;
  }
  wxRect panes[4];
  // The sash position is refreshed only here, so while a pane is expanded it keeps its last grid
  // value.
  m_SashPosition = FourWayLayout::GridPanes(size, SashWidth(), border, m_SplitRatioX, m_SplitRatioY, panes);
  for (int i = 0; i < 4; ++i) {
    if (!m_Windows[i]) continue;
    m_Windows[i]->SetSize(panes[i], wxSIZE_AUTO);
    // GTK does not give a widget an empty allocation: it would stay where it
    // last was, over the other panes and the sashes. A pane without room is
    // hidden until a sash gives it some again.
    m_Windows[i]->Show(!panes[i].IsEmpty());
  }
}

void wxFourWaySplitter::DoSetSize(int x, int y, int width, int height, int sizeFlags) {
  wxWindow::DoSetSize(x, y, width, height, sizeFlags);
  // A splitter laid out into nothing takes its panes off the screen with it.
  FollowRoom(this);
}

void wxFourWaySplitter::SetExpandedPane(int index) {
  // Values outside -1 to 3 and a repeat of the current index are ignored.
  if (index == m_ExpandedPane || index < -1 || index > 3) return;
  m_ExpandedPane = index;
  LayoutWindows();
}

void wxFourWaySplitter::UpdateDragMode(int x, int y) {
  m_DragMode = FourWayLayout::DragModeAt(wxPoint(x, y), m_SashPosition, SashWidth());
}

void wxFourWaySplitter::ClampSashPosition(int x, int y) {
  m_SashPosition = FourWayLayout::ClampSash(wxPoint(x, y), GetSize(), SashWidth());
}

void wxFourWaySplitter::UpdateRatios() {
  const wxSize size = GetSize();
  const int sash = SashWidth();
  // Width 505 with sash 5 leaves span 500, so sash x 250 gives ratio 5000.
  m_SplitRatioX = FourWayLayout::RatioOf(m_SashPosition.x, size.x, sash);
  m_SplitRatioY = FourWayLayout::RatioOf(m_SashPosition.y, size.y, sash);
  LayoutWindows();
}

void wxFourWaySplitter::DrawSashes(wxDC& dc) {
  const wxColour background = GetBackgroundColour();
  dc.SetBrush(wxBrush(background, wxBRUSHSTYLE_SOLID));
  dc.SetPen(wxPen(background, 1, wxPENSTYLE_SOLID));
  // Clears to the background brush before the sashes are drawn over it.
  dc.Clear();
  wxRendererNative& renderer = wxRendererNative::Get();
  if (HasFlag(wxSP_3DBORDER)) renderer.DrawSplitterBorder(this, dc, GetClientRect(), 0);
  if (HasFlag(wxSP_NOSASH)) return;
  const int flags = m_IsHot ? static_cast<int>(wxCONTROL_CURRENT) : 0;
  // The wxVERTICAL sash is the upright one at x; the wxHORIZONTAL one lies at y.
  renderer.DrawSplitterSash(this, dc, GetClientSize(), m_SashPosition.x, wxVERTICAL, flags);
  renderer.DrawSplitterSash(this, dc, GetClientSize(), m_SashPosition.y, wxHORIZONTAL, flags);
}

void wxFourWaySplitter::RedrawIfHotSensitive(bool isHot) {
  // Renderers that draw no hot state get no repaint for it.
  if (!wxRendererNative::Get().GetSplitterParams(this).isHotSensitive) return;
  m_IsHot = isHot;
  // GTK3 draws in paint events only.
  Refresh(false);
}

bool wxFourWaySplitter::SendChangingEvent(const wxPoint& point) {
  wxFourWaySplitterEvent event(EVT_COMMAND_FOURWAYSPLITTER_SASH_POINT_CHANGING, this);
  event.SetSashIdx(m_DragMode);
  event.SetSashPosition(point.x, point.y);
  GetEventHandler()->ProcessEvent(event);
  // True unless a handler called Veto on the event.
  return event.IsAllowed();
}

void wxFourWaySplitter::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  DrawSashes(dc);
}

void wxFourWaySplitter::OnSize(wxSizeEvent& event) {
  wxTopLevelWindow* top = wxDynamicCast(wxGetTopLevelParent(this), wxTopLevelWindow);
  // While the frame is minimised the panes keep their last layout, and the event goes on to other
  // handlers.
  if (top && top->IsIconized()) {
    event.Skip();
    return;
  }
  LayoutWindows();
  Refresh(true);
}

void wxFourWaySplitter::OnLeftDown(wxMouseEvent& event) {
  if (!IsEnabled()) return;
  // The capture keeps motion coming while the pointer is outside, and it is held even when no sash
  // is hit; OnLeftUp releases it.
  if (!HasCapture()) CaptureMouse();
  UpdateDragMode(event.GetX(), event.GetY());
  if (m_DragMode == 0) return;
  // Keeps the grab point. With the pointer at (105,52) and the sash at (100,50) the offset is
  // (5,2), so the sash follows the pointer instead of jumping its corner onto it.
  m_DragOffset = event.GetPosition() - m_SashPosition;
  m_LastDragPointer = event.GetPosition();
  m_Flags |= 2;
}

bool wxFourWaySplitter::DragSashTo(const wxPoint& pointer) {
  m_LastDragPointer = pointer;
  const wxPoint old = m_SashPosition;
  if (m_DragMode == FourWayLayout::kBoth) {
    const wxPoint wanted = pointer - m_DragOffset;
    // At the crossing both coordinates follow; the branches below move only x for the upright sash
    // or only y for the level one.
    ClampSashPosition(wanted.x, wanted.y);
  } else if (m_DragMode == FourWayLayout::kVertical) {
    ClampSashPosition(pointer.x - m_DragOffset.x, m_SashPosition.y);
  } else if (m_DragMode == FourWayLayout::kHorizontal) {
    ClampSashPosition(m_SashPosition.x, pointer.y - m_DragOffset.y);
  }
  // On a veto the old position is restored before UpdateRatios, so the ratios and the layout never
  // saw the refused one.
  if (!SendChangingEvent(m_SashPosition)) {
    m_SashPosition = old;
    return false;
  }
  if (m_SashPosition != old) {
    UpdateRatios();
    Refresh(false);
    // Records a real move; OnLeftUp sends the changed event only when this is set.
    m_Flags |= 1;
  }
  return true;
}

void wxFourWaySplitter::OnMotion(wxMouseEvent& event) {
  if (HasFlag(wxSP_NOSASH)) return;
  const wxPoint pointer = event.GetPosition();
  // A vetoed step leaves the cursor as it is and does not pass the event on.
  if ((m_Flags & 2) && !DragSashTo(pointer)) return;
  // A drag keeps its sash while the pointer runs ahead of a sash held at an
  // edge; only between drags does the sash under the pointer count.
  if (!(m_Flags & 2)) UpdateDragMode(pointer.x, pointer.y);
  switch (m_DragMode) {
    case FourWayLayout::kBoth: SetCursor(m_SashCursorFourWay); break;
    case FourWayLayout::kVertical: SetCursor(m_SashCursorWE); break;
    case FourWayLayout::kHorizontal: SetCursor(m_SashCursorNS); break;
    // Mode 0, off every sash.
    default: SetCursor(*wxSTANDARD_CURSOR); break;
  }
  event.Skip();
}

void wxFourWaySplitter::OnLeftUp(wxMouseEvent& event) {
  if (!IsEnabled()) return;
  // A fast drag may end before the toolkit reports the last motion: the
  // sash goes to where the button was released.
  if ((m_Flags & 2) && !HasFlag(wxSP_NOSASH) && event.GetPosition() != m_LastDragPointer) {
    DragSashTo(event.GetPosition());
  }
  if (HasCapture()) ReleaseMouse();
  // Both flags are cleared even when no event follows; the copy keeps them for the test below.
  const unsigned flags = m_Flags;
  m_Flags &= ~3u;
  if ((flags & 2) && (flags & 1)) {
    wxFourWaySplitterEvent changed(EVT_COMMAND_FOURWAYSPLITTER_SASH_POINT_CHANGED, this);
    changed.SetSashIdx(m_DragMode);
    changed.SetSashPosition(m_SashPosition.x, m_SashPosition.y);
    GetEventHandler()->ProcessEvent(changed);
  }
  // The next motion hit-tests afresh, with no sash held.
  m_DragMode = 0;
}

void wxFourWaySplitter::OnEnterWindow(wxMouseEvent&) { RedrawIfHotSensitive(true); }

void wxFourWaySplitter::OnLeaveWindow(wxMouseEvent&) {
  // The pointer leaves with no sash under it.
  SetCursor(*wxSTANDARD_CURSOR);
  RedrawIfHotSensitive(false);
}
