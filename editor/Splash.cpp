#include "editor/Splash.h"

#include <wx/aboutdlg.h>
#include <wx/bitmap.h>
#include <wx/generic/aboutdlgg.h>
#include <wx/image.h>
#include <wx/app.h>
#include <wx/splash.h>

#include "editor/Sound.h"
#include "engine/RuntimeLayout.h"
#include "workspace/WorkspaceHost.h"

namespace {

std::string SplashFolder() { return std::string(kEditorResources) + "Splash/"; }

void ShowSplash(const char* image, const char* sound) {
  WorkspaceView::EnsureImageHandlers();
  const std::string folder = SplashFolder();
  const wxBitmap bitmap = LoadBitmapQuietly((folder + image).c_str(), wxBITMAP_TYPE_JPEG);
  // A missing picture shows no splash at all rather than an empty box.
  if (bitmap.IsOk()) {
    new wxSplashScreen(bitmap, wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT, 1440, nullptr, wxID_ANY,
                       wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE | wxSTAY_ON_TOP);
    // GTK maps and paints a window only from its event loop, which start-up
    // reaches after all frames are built: let the splash show its picture now,
    // or it stays an empty box for as long as start-up takes.
    wxYield();
  }
  PlaySoundAsync(folder + sound);
}

}  // namespace

wxBitmap LoadBitmapQuietly(const char* path, int type) {
  const wxImage image = WorkspaceView::LoadPictureQuietly(path, static_cast<wxBitmapType>(type));
  return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

void ShowEditorSplash() { ShowSplash("EditorSplash.jpg", "EditorSplash.wav"); }

void ShowGameSplash() { ShowSplash("GameSplash.jpg", "GameSplash.wav"); }

void ShowAboutBox(wxWindow* parent) {
  WorkspaceView::EnsureImageHandlers();
  wxAboutDialogInfo info;
  const wxBitmap icon = LoadBitmapQuietly((SplashFolder() + "About.jpg").c_str(), wxBITMAP_TYPE_JPEG);
  if (icon.IsOk()) {
    wxIcon image;
    image.CopyFromBitmap(icon);
    info.SetIcon(image);
  }
  info.SetName("Velmoran Game Engine");
  info.SetVersion("Generation: 2.5\nVersion: 10 \nPath: 1\nUpdate: -\n");
  info.SetDescription("The editor and player of the Velmoran game engine: worlds, scenes, flows and packages.");
  info.SetCopyright("(C) Torvane Labs");
  info.SetLicence("Velmoran Game Engine is distributed by Torvane Labs under the terms of its licence agreement.");
  info.AddDeveloper("The Velmoran team at Torvane Labs");
  info.SetWebSite("https://velmoran.example/");
  // The generic dialog, shown modally: the native box on GTK is not modal.
  wxGenericAboutDialog dialog(info, parent);
  dialog.ShowModal();
}
