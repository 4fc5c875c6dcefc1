#pragma once
#include <wx/frame.h>

class wxComboBox;
class wxTextCtrl;

namespace Torvane_Labs {

// The small window that saves the current scene into one of the project's
// packages.
class SceneSaverForm : public wxFrame {
 public:
  SceneSaverForm(wxWindow* parent, int id, const wxString& title, const wxPoint& pos, const wxSize& size,
                 long style);
  void CreateControls();
  void OnCreate(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnExit(wxCloseEvent& event);
  // With no package to save into, "Create" is unavailable and a line under
  // the fields says where to add a package.
  void ShowPackageHint(bool noPackage);

  wxComboBox* m_PackageChoice = nullptr;
  wxTextCtrl* m_NameText = nullptr;
  wxWindow* m_CreateButton = nullptr;
  wxWindow* m_PackageHint = nullptr;

 private:
  wxDECLARE_EVENT_TABLE();
};

constexpr int kSceneSaverFrameId = 201;
constexpr int kSceneSaverCreate = 11;
constexpr int kSceneSaverCancel = 10;

}  // namespace Torvane_Labs
