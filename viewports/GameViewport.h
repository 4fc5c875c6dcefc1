#pragma once
// The game's single render view: one render view of the renderer name's kind,
// with a scene of its own for OGRE; no tool bar, keys or camera placement.
#include <string>
#include <wx/aui/framemanager.h>
#include <wx/window.h>

class wxOgreControl;
class wxRichTextCtrl;

namespace Torvane_Labs {

class OpenGLCanvas;

class GameViewport : public wxWindow {
 public:
  GameViewport(std::string name, wxWindow* parent, int ignored, wxWindowID id,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               long style = wxBORDER_SUNKEN | wxTRANSPARENT_WINDOW, const wxValidator& validator = wxDefaultValidator,
               const wxString& windowName = "Control");
  ~GameViewport() override;

  void CreateRenderView();

  OpenGLCanvas* m_GLCanvas = nullptr;
  wxRichTextCtrl* m_TextView = nullptr;
  wxOgreControl* m_OgreControl = nullptr;
  wxAuiManager m_Manager;

 protected:
  wxSize DoGetBestSize() const override;
  void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

 private:
  void OnEraseBackground(wxEraseEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);

  wxDECLARE_EVENT_TABLE();
};

}  // namespace Torvane_Labs
