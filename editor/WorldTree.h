#pragma once
#include <string>
#include <wx/treectrl.h>

class wxPropertyGrid;
class VelmoranWorld;
class VelmoranScene;

namespace Torvane_Labs {

// The World Explorer: the current project's world and its scenes. A double
// click selects the world or a scene and shows its page.
class wxWorldTreeCtrl : public wxTreeCtrl {
 public:
  wxWorldTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
  void RefreshWorldTree();
  void OnLeftDClick(wxMouseEvent& event);

  wxTreeItemId m_RootItem;
  std::string m_Selection = "NULL";

 private:
  void OnRightDown(wxMouseEvent&) {}
  wxDECLARE_EVENT_TABLE();
};

void FillWorldProportions(wxPropertyGrid* grid, VelmoranWorld* world);
void FillSceneProportions(wxPropertyGrid* grid, VelmoranScene* scene);
void ApplyWorldProportions(wxPropertyGrid* grid, VelmoranWorld* world);
void ApplySceneProportions(wxPropertyGrid* grid, VelmoranScene* scene);

}  // namespace Torvane_Labs
