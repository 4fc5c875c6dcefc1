#pragma once
// One of the editor's four views ("Top", "Side", "Perspective", "Face"): a tool
// bar with the projection, maximise and full-screen tools and the statistics
// line, above the render view that the renderer name chooses.
#include <chrono>
#include <functional>
#include <string>
#include <wx/aui/framemanager.h>
#include <wx/window.h>

class wxOgreControl;
class wxRichTextCtrl;
class wxTextCtrl;

namespace Torvane_Labs {

class OpenGLCanvas;

class AxonViewport : public wxWindow {
 public:
  AxonViewport(std::string name, wxWindow* parent, int ignored, wxWindowID id,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               long style = wxBORDER_SUNKEN | wxTRANSPARENT_WINDOW, const wxValidator& validator = wxDefaultValidator,
               const wxString& windowName = "Control");
  ~AxonViewport() override;

  void CreateToolBar();
  void CreateRenderView();

  // The editor timer's poll, for the view under the pointer only: the
  // statistics line, then the held keys Escape, Q, E, W and S.
  void UpdateViewport();

  // Ends the full-viewport view from this view: its tool bar comes back, then
  // the frame's panes and border.
  void LeaveFullViewport();
  // The view's tool bar pane, shown or hidden.
  void ShowToolBar(bool show);
  // The render view of the renderer in use (null with none).
  wxWindow* RenderView() const;

  void OnViewMode(wxCommandEvent& event);
  void OnMaximise(wxCommandEvent& event);
  void OnFullScreen(wxCommandEvent& event);
  void OnMouseWheel(wxMouseEvent& event);

  OpenGLCanvas* m_GLCanvas = nullptr;
  wxTextCtrl* m_StatisticsText = nullptr;
  std::string m_Name;
  wxOgreControl* m_OgreControl = nullptr;
  wxRichTextCtrl* m_TextView = nullptr;
  wxAuiManager m_Manager;
  // Whether the pointer may be over the view: set when it enters or moves
  // over the view or a window in it, cleared once the desktop answers that
  // it is elsewhere. While it is clear the timer's poll asks the desktop
  // nothing. It starts set: where the pointer is at the start is unknown.
  mutable bool m_PointerMayBeOver = true;
  // The desktop's last answer that the pointer is over the view, and when it
  // came. A pointer event on the view or in it drops the answer, so that the
  // next poll asks again; a resting pointer is asked about only now and then.
  mutable bool m_PointerSeenOver = false;
  mutable std::chrono::steady_clock::time_point m_PointerSeenAt;

  // The editor frame's full-viewport switch (Axon::SetFullViewport), which the
  // frame installs here: on with FULLSCREEN, off with Escape.
  static std::function<void(bool full)> ms_SetFullViewport;

  // What UpdateViewport reads from the desktop; tests put their own in.
  struct PollInput {
    std::function<bool(int keyCode)> keyDown;         // a key held now
    std::function<bool()> applicationActive;          // the program has the focus
    std::function<bool(const wxWindow*)> pointerOver;  // the pointer is over the window or a child
  };
  static PollInput ms_Input;
  static PollInput DesktopInput();

 protected:
  wxSize DoGetBestSize() const override;

 private:
  void OnEraseBackground(wxEraseEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void ApplyZoom();
  void WatchPointer(wxWindow* window);

  wxDECLARE_EVENT_TABLE();
};

}  // namespace Torvane_Labs
