#include "editor/FramePattern.h"

#include <wx/intl.h>

#include "editor/Axon.h"
#include "editor/Splash.h"
#include "engine/EngineRoot.h"

// After the toolkit's headers, whose declarations of GTK's types it matches.
#include <gtk/gtk.h>

namespace Torvane_Labs {

void AppendMenuItem(wxMenu* menu, int id, const char* label) {
  menu->Append(wxMenuItem::New(menu, id, wxGetTranslation(label), wxString(), wxITEM_NORMAL, nullptr));
}

wxMenuBar* NewToolMenuBar() {
  auto* bar = new wxMenuBar();
  bar->SetBackgroundColour(wxColour(56, 56, 56, 255));
  bar->SetForegroundColour(wxColour(255, 255, 255, 255));
  return bar;
}

wxBitmap LoadToolBitmap(const std::string& path) {
  wxBitmap bitmap = LoadBitmapQuietly(path.c_str(), wxBITMAP_TYPE_BMP);
  if (!bitmap.IsOk()) bitmap = wxBitmap(16, 16);
  return bitmap;
}

void InsertDockedPane(wxAuiManager& manager, wxWindow* window, const char* name, const char* caption,
                      const std::function<void(wxAuiPaneInfo&)>& beforeInsert,
                      const std::function<void(wxAuiPaneInfo&)>& afterInsert) {
  wxAuiPaneInfo info;
  info.Name(name)
      .Caption(caption)
      .Float()
      .Hide()
      .TopDockable(true)
      .BottomDockable(true)
      .LeftDockable(true)
      .RightDockable(true)
      .CloseButton(true)
      .MaximizeButton(true)
      .DestroyOnClose(false);
  if (beforeInsert) beforeInsert(info);
  manager.InsertPane(window, info, wxAUI_INSERT_PANE);
  manager.Update();
  wxAuiPaneInfo& pane = manager.GetPane(name);
  pane.Dock().Show();
  if (afterInsert) afterInsert(pane);
  manager.Update();
}

void ShowPane(wxAuiManager& manager, const char* name) {
  wxAuiPaneInfo& pane = manager.GetPane(name);
  if (pane.IsOk()) pane.Show();
  manager.Update();
}

void ShowOverMainFrame(wxTopLevelWindow* frame) {
  wxTopLevelWindow* owner = g_EngineRoot ? g_EngineRoot->m_Axon : nullptr;
  GtkWidget* window = frame->GetHandle();
  if (owner && owner != frame && window && owner->GetHandle()) {
    gtk_window_set_transient_for(GTK_WINDOW(window), GTK_WINDOW(owner->GetHandle()));
  }
  // Realised before it is first shown, as the main frame is: a frame that
  // its Show realises waits for the window manager's frame size and then
  // stands at the screen's corner, not where it was centred. Its controls are
  // laid out first, so that GTK never allocates them less than they need.
  if (window && !gtk_widget_get_realized(window)) {
    frame->SendSizeEvent();
    gtk_widget_realize(window);
  }
  frame->Show(true);
}

}  // namespace Torvane_Labs
