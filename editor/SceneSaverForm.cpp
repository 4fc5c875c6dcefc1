/*
 * Saves the current map into one of the project's packages from a fixed-size form. CreateControls
 * builds the form hidden and centred, with a package choice, a disabled name field, a hint line
 * and Create and Cancel buttons. ShowPackageHint switches between the normal form and the hint.
 * OnCreate first copies the flow editor's canvas layout into the current flow and then saves the
 * map through the map manager. The flow is marked saved only when the save succeeds. Create and
 * Cancel hide the form with a short slide, and closing the window hides it with a slow one.
 */
#include "editor/SceneSaverForm.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "editor/LawMaker.h"
#include "engine/EngineRoot.h"
#include "engine/MapManager.h"
#include "engine/WideText.h"
#include "engine/flow/FlowManager.h"
#include "workspace/WorkspaceHost.h"

namespace Torvane_Labs {

// Ids 11 and 10 are the buttons' own; no other control in the form uses them.
wxBEGIN_EVENT_TABLE(SceneSaverForm, wxFrame)
  EVT_BUTTON(kSceneSaverCreate, SceneSaverForm::OnCreate)
  EVT_BUTTON(kSceneSaverCancel, SceneSaverForm::OnCancel)
wxEND_EVENT_TABLE()

SceneSaverForm::SceneSaverForm(wxWindow* parent, int id, const wxString& title, const wxPoint& pos,
                               const wxSize& size, long)
    : wxFrame(parent, id, title, pos, size, wxDEFAULT_FRAME_STYLE, "frame") {
  CreateControls();
}

void SceneSaverForm::CreateControls() {
  // A close event with kSceneSaverFrameId goes to OnExit, which hides the form instead of
  // destroying it, so the form can be shown again.
  Connect(kSceneSaverFrameId, wxEVT_CLOSE_WINDOW, wxCloseEventHandler(SceneSaverForm::OnExit));
  WorkspaceView::EnsureImageHandlers();
  auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE,
                            "panel");
  panel->SetSizer(new wxBoxSizer(wxVERTICAL));
  new wxStaticText(panel, wxID_ANY, "Package:", wxPoint(32, 72), wxDefaultSize, 0, "staticText");
  // Starts with no entries; with nothing selected GetStringSelection gives an empty string, which
  // OnCreate treats as having no package.
  m_PackageChoice = new wxComboBox(panel, wxID_ANY, wxString(), wxPoint(160, 72), wxSize(300, 50), 0, nullptr,
                                   wxTE_RIGHT, wxDefaultValidator, "comboBox");
  new wxStaticText(panel, wxID_ANY, "Name:", wxPoint(32, 112), wxDefaultSize, 0, "staticText");
  m_NameText = new wxTextCtrl(panel, wxID_ANY, wxString(), wxPoint(160, 112), wxSize(300, 30), 0,
                              wxDefaultValidator, "text");
  // The user cannot type into it, yet OnCreate still reads its value as the map's name.
  m_NameText->Enable(false);
  m_PackageHint = new wxStaticText(panel, wxID_ANY,
                                   "No package to save into besides \"Application.vpk\": add one in "
                                   "SkriLink\nwith Edit > Add new package file, then choose Save Scene again.",
                                   wxPoint(32, 146), wxDefaultSize, 0, "staticText");
  // Hidden until ShowPackageHint(true) shows it in the gap above the buttons.
  m_PackageHint->Hide();
  m_CreateButton = new wxButton(panel, kSceneSaverCreate, "Create", wxPoint(250, 182), wxSize(100, 35), 0,
                                wxDefaultValidator, "button");
  new wxButton(panel, kSceneSaverCancel, "Cancel", wxPoint(360, 182), wxSize(100, 35), 0, wxDefaultValidator,
               "button");
  // Equal minimum and maximum sizes keep the fixed control positions from being stretched or cut.
  SetSize(wxDefaultCoord, wxDefaultCoord, 520, 280);
  SetMinSize(wxSize(520, 280));
  SetMaxSize(wxSize(520, 280));
  Centre(wxBOTH | wxCENTRE_ON_SCREEN);
  Show(false);
}

void SceneSaverForm::OnCreate(wxCommandEvent&) {
  const std::string package = ToNarrow(m_PackageChoice->GetStringSelection());
  const std::string name = ToNarrow(m_NameText->GetValue());
  // Without a package of the project's own there is nowhere to save into.
  if (!package.empty()) {
    // The scene's flow is saved as the flow editor shows it.
    LawMaker* lawMaker = g_EngineRoot->m_LawMaker;
    FlowSchema* flow = g_EngineRoot->m_FlowManager->m_CurrentFlow;
    // The layout is taken before saving, so the saved flow carries the canvas positions the editor
    // shows.
    if (lawMaker) lawMaker->TakeCanvasLayout(flow);
    // MarkSaved runs only when a flow editor exists and SaveMap returns true; a failed save leaves
    // the flow marked unsaved.
    if (g_EngineRoot->m_MapManager->SaveMap(name, package) && lawMaker) lawMaker->MarkSaved(flow);
  }
  // Hides whether or not anything was saved, sliding away over 144 milliseconds.
  HideWithEffect(wxSHOW_EFFECT_SLIDE_TO_TOP, 144);
}

void SceneSaverForm::ShowPackageHint(bool noPackage) {
  m_CreateButton->Enable(!noPackage);
  m_PackageHint->Show(noPackage);
}

void SceneSaverForm::OnCancel(wxCommandEvent&) { HideWithEffect(wxSHOW_EFFECT_SLIDE_TO_TOP, 144); }

// Closing the window slides it away over 3000 milliseconds, far slower than Create or Cancel.
void SceneSaverForm::OnExit(wxCloseEvent&) { HideWithEffect(wxSHOW_EFFECT_SLIDE_TO_TOP, 3000); }

}  // namespace Torvane_Labs
