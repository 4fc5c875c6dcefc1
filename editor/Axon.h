#pragma once
#include <string>
#include <wx/aui/aui.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include "editor/KeptLayoutManager.h"

class wxSlider;
class wxPropertyGrid;
class wxScrollEvent;
class wxFourWaySplitter;
class wxAuiToolBar;
class wxPropertyGridEvent;

namespace Torvane_Labs {

class wxWorldTreeCtrl;
class AxonViewport;
class ToolFrame;

// The editor's main frame: world tree and property page on the left, the four
// views in the centre, the tool frames docked on the right, two tool bars, and
// the timer whose ticks drive the engine clock.
class Axon : public wxFrame {
 public:
  Axon(wxWindow* parent, int id, const wxString& title, const wxPoint& pos, const wxSize& size, long style);
  ~Axon() override;

  void DockToolFrames();
  void SetFullViewport(bool full);
  void SetProjectTitle(std::string name);
  void SetCurrentSelection(std::string text);
  void ShowSelectionProportions(std::string selection);
  void OnProportionsChanged(wxPropertyGridEvent& event);
  // The lines in front of a question that name what leaving the open project
  // drops unsaved ("" when nothing): its created scenes and every changed
  // flow, or, when the project is only read again, the world flow alone.
  std::string LeavingLosses(bool reopening) const;
  // The world tree and the package explorer after a project changed.
  void RefreshProjectViews();

  // Commands.
  void OnNewProject(wxCommandEvent& event);
  void OnOpenProject(wxCommandEvent& event);
  void OnSaveProject(wxCommandEvent& event);
  void OnNewScene(wxCommandEvent& event);
  void SceneSaver(wxCommandEvent& event);
  void OnExit(wxCommandEvent& event);
  void RunSimulation(wxCommandEvent& event);
  void PauseSimulation(wxCommandEvent& event);
  void StopSimulation(wxCommandEvent& event);
  void RunExe(wxCommandEvent& event);
  void OnTimer(wxTimerEvent& event);
  void OnFarClipSlider(wxScrollEvent& event);
  void OnShowWorldExplorer(wxCommandEvent& event);
  void OnShowProportions(wxCommandEvent& event);
  void OnShowSkriLink(wxCommandEvent& event);
  void OnShowLawMaker(wxCommandEvent& event);
  void OnShowAnimationTechnology(wxCommandEvent& event);
  void OnAbout(wxCommandEvent& event);
  void OnCycleViewport(wxCommandEvent& event);

  wxTimer* m_Timer = nullptr;
  wxSlider* m_FarClipSlider = nullptr;
  wxPropertyGrid* m_Proportions = nullptr;
  KeptLayoutManager m_Manager;
  wxWorldTreeCtrl* m_WorldTree = nullptr;
  AxonViewport* m_Viewports[4] = {nullptr, nullptr, nullptr, nullptr};
  wxFourWaySplitter* m_Splitter = nullptr;

 private:
  void InitFrame();
  void CreateMenuBar();
  void CreateToolBars();
  void AddToolBarPane(wxWindow* bar, const char* name, const char* caption);
  void FitFarClipSlider();
  void OnSize(wxSizeEvent& event);
  void CreateViewports();
  void PlaceViewportCameras();
  void DockToolFrame(ToolFrame* frame, const char* name, const char* caption, int position);
  void OnCloseWindow(wxCloseEvent& event);
  void ShowPane(const char* name);
  // Escape in the full-viewport view, whichever render view has the keys.
  void OnCharHook(wxKeyEvent& event);
  // The tool bars and the border of the normal layout, with the side panes
  // left as they are.
  void RestoreBars();
  bool m_FullViewport = false;
  bool CurrentProjectExists() const;
  // The open project's scenes created and not saved, named for a warning (""
  // when none).
  std::string UnsavedScenesText() const;
  // The flows changed and not saved, named for a warning ("" when none):
  // every one, or only the world flow.
  std::string UnsavedFlowsText(bool worldOnly) const;
  // Before a project is opened or made: asks, when that drops unsaved scenes
  // or flow edits, as the exit question does; true to go on.
  bool ConfirmLeavingProject(bool reopening, const std::string& question, const std::string& caption);
  // The title, selection, page and status line once a project is opened.
  void ShowOpenedProject(const std::string& name);

  wxDECLARE_EVENT_TABLE();
};

// Command ids of the main frame.
enum AxonId {
  kAxonProjectsTool = 1,
  kAxonNewProject = 2,
  kAxonOpenProject = 3,
  kAxonSaveProject = 4,
  kAxonNewScene = 5,
  kAxonSaveScene = 7,
  kAxonTimer = 18,
  kAxonShowWorldExplorer = 19,
  kAxonShowProportions = 20,
  kAxonShowSkriLink = 21,
  kAxonShowLawMaker = 22,
  kAxonShowAnimationTechnology = 23,
  kAxonCycleViewport = 25,
  kAxonExit = 26,
  kAxonSimulation = 27,
  kAxonPause = 28,
  kAxonStop = 29,
  kAxonRunExe = 30,
  kAxonAbout = 32,
  kAxonProportions = 34,
  kAxonFarClipSlider = 35,
};

// The frame's own id, which its close binding uses.
constexpr int kAxonFrameId = 20;

}  // namespace Torvane_Labs
