#pragma once
// The animation timeline editor: two timeline canvases in animation mode (the
// curve line above, the ruler below) sharing the time cursor and the end bar,
// the track list, the processor tree, and the play, pause, stop and reverse
// commands of the animation manager.
#include <string>
#include <wx/treectrl.h>

#include "editor/ToolFrame.h"

class wxPropertyGrid;
class wxWorkspaceView;

namespace WorkspaceView {
class BasicWorkspaceFactory;
}  // namespace WorkspaceView

namespace Torvane_Labs {

// The track list and the processor tree.
class AnimationTechnologyEditorTreeCtrl : public wxTreeCtrl {
 public:
  AnimationTechnologyEditorTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                    long style);

  void FillTracks();
  void FillProcessor();
  void OnLeftDClick(wxMouseEvent& event);

  wxTreeItemId m_RemoteItem, m_ProcessorRoot, m_TracksRoot;
  std::string m_SelectedName = "NULL";

 protected:
  void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

 private:
  void OnRightDown(wxMouseEvent&) {}

  wxDECLARE_EVENT_TABLE();
};

class AnimationTechnologyEditorForm : public ToolFrame {
 public:
  AnimationTechnologyEditorForm(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                const wxSize& size, long style);
  ~AnimationTechnologyEditorForm() override;

  // Handlers.
  void OnClose(wxCommandEvent& event);
  void OnShowProportions(wxCommandEvent& event);
  void OnShowTrackList(wxCommandEvent& event);
  void OnShowNodes(wxCommandEvent& event);
  void OnShowProcessor(wxCommandEvent& event);
  void OnPlay(wxCommandEvent& event);
  void OnPause(wxCommandEvent& event);
  void OnStop(wxCommandEvent& event);
  void OnReverse(wxCommandEvent& event);
  void OnNullMessage(wxCommandEvent& event);

  AnimationTechnologyEditorTreeCtrl* m_TrackList = nullptr;
  AnimationTechnologyEditorTreeCtrl* m_Processor = nullptr;
  WorkspaceView::BasicWorkspaceFactory* m_Factory = nullptr;
  wxWorkspaceView* m_RulerView = nullptr;
  wxWorkspaceView* m_CurveView = nullptr;
  wxPropertyGrid* m_Proportions = nullptr;

 protected:
  void OnCloseFrame() override;

 private:
  void CreateMenuBar();
  void CreateToolBar();
  void CreateTimelineView();
  void PlaceDefaultTimeline();
  void CreateTrackList();
  void CreateProcessor();
  void CreateProportions();
  void AddSidePane(wxWindow* window, const char* name, const char* caption, int position, bool shown, bool bestSize);
  // Keeps the other canvas in step with the items both hold (see the .cpp).
  void ShareTimelineWith(wxWorkspaceView* canvas, wxWorkspaceView* other);
  void OnCloseEvent(wxCloseEvent&) { OnCloseFrame(); }
  void DoNothing(wxCommandEvent&) {}
  void SkipSize(wxSizeEvent& event) { event.Skip(); }
  void SkipErase(wxEraseEvent& event) { event.Skip(); }

  wxDECLARE_EVENT_TABLE();
};

// Command ids of the animation editor.
enum AnimationTechnologyId {
  kAnimationShowProportions = 2,
  kAnimationShowTrackList = 3,  // the Edit menu's "Delete"
  kAnimationShowNodes = 4,      // View "AnimationTechnology Nodes" and the tool "AddKey"
  kAnimationShowProcessor = 5,  // the View menu's "Tracks"
  kAnimationUnused = 6,
  kAnimationPlay = 7,
  kAnimationPause = 8,
  kAnimationStop = 9,
  kAnimationReverse = 10,
  kAnimationSave = 11,
  kAnimationOpen = 12,
  kAnimationNullMessage = 14,
  kAnimationAddTrack = 15,
  kAnimationDeleteTool = 17,
};

}  // namespace Torvane_Labs
