#pragma once
// A window that lays out up to four panes in a two-by-two grid, between a
// vertical and a horizontal sash that cross. Either sash, or both at the
// crossing, can be dragged; one pane can be expanded to fill the splitter.
// It takes the style flags of the toolkit's splitter window (wxSP_NOSASH,
// wxSP_3DBORDER) and the native renderer's sash drawing. The panes always
// follow the pointer during a drag, as with wxSP_LIVE_UPDATE: GTK3 draws
// through cairo and has no screen device context to invert a tracker line on.
#include <wx/cursor.h>
#include <wx/event.h>
#include <wx/splitter.h>
#include <wx/window.h>

class wxFourWaySplitter;

// Sent while a sash moves (CHANGING, which a handler can veto) and when a
// move has ended (CHANGED).
class wxFourWaySplitterEvent : public wxNotifyEvent {
 public:
  wxFourWaySplitterEvent(wxEventType type = wxEVT_NULL, wxFourWaySplitter* splitter = nullptr);

  void SetSashPosition(int x, int y);
  void SetSashIdx(int index);
  wxPoint GetSashPosition() const { return wxPoint(m_SashX, m_SashY); }
  int GetSashIdx() const { return m_SashIdx; }

 private:
  int m_SashX = 0;
  int m_SashY = 0;
  int m_SashIdx = 0;

  wxDECLARE_DYNAMIC_CLASS(wxFourWaySplitterEvent);
};

wxDECLARE_EVENT(EVT_COMMAND_FOURWAYSPLITTER_SASH_POINT_CHANGED, wxFourWaySplitterEvent);
wxDECLARE_EVENT(EVT_COMMAND_FOURWAYSPLITTER_SASH_POINT_CHANGING, wxFourWaySplitterEvent);

class wxFourWaySplitter : public wxWindow {
 public:
  wxFourWaySplitter();
  wxFourWaySplitter(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxSP_3DBORDER,
                    const wxString& name = "splitter");
  ~wxFourWaySplitter() override;

  // Places the panes and shows or hides them.
  void LayoutWindows();
  // -1 shows all four panes, 0..3 lets that pane fill the splitter.
  void SetExpandedPane(int index);

  // Panes 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right: children of
  // the splitter that the owner assigns here; the next size event lays them out.
  wxWindow* m_Windows[4] = {nullptr, nullptr, nullptr, nullptr};
  int m_ExpandedPane = -1;

  // The sash and drag state, for callers that show or check it.
  wxPoint GetSashPoint() const { return m_SashPosition; }
  int GetSplitRatioX() const { return m_SplitRatioX; }
  int GetSplitRatioY() const { return m_SplitRatioY; }
  int GetDragMode() const { return m_DragMode; }

 protected:
  void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

 private:
  void Initialise();
  int SashWidth() const;
  int BorderWidth() const;
  void UpdateDragMode(int x, int y);
  void ClampSashPosition(int x, int y);
  void UpdateRatios();
  void DrawSashes(wxDC& dc);
  void RedrawIfHotSensitive(bool isHot);
  bool SendChangingEvent(const wxPoint& point);
  // Moves the dragged sash after the pointer; false when a handler vetoed it.
  bool DragSashTo(const wxPoint& pointer);

  void OnPaint(wxPaintEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnLeaveWindow(wxMouseEvent& event);
  void OnEnterWindow(wxMouseEvent& event);

  wxCursor m_SashCursorWE;
  wxCursor m_SashCursorNS;
  wxCursor m_SashCursorFourWay;
  bool m_IsHot = false;
  wxPoint m_SashPosition;
  int m_SplitRatioX = 5000;
  int m_SplitRatioY = 5000;
  unsigned m_Flags = 0;  // 1: the sash moved during this drag; 2: a drag is in progress
  wxPoint m_DragOffset;
  // The pointer of the drag's last move: a release elsewhere moves once more.
  wxPoint m_LastDragPointer;
  int m_DragMode = 0;

  wxDECLARE_DYNAMIC_CLASS(wxFourWaySplitter);
  wxDECLARE_EVENT_TABLE();
};
