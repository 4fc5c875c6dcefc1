#pragma once
// The pieces every top-level frame of the editor is built from.
#include <functional>
#include <string>
#include <wx/aui/aui.h>
#include <wx/bitmap.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

#include "engine/RuntimeLayout.h"

namespace Torvane_Labs {

// Appends a menu item with a translated label and no help text.
void AppendMenuItem(wxMenu* menu, int id, const char* label);

// The menu bar of a tool frame: light text on the dark strip it becomes.
wxMenuBar* NewToolMenuBar();

// A tool bitmap (a BMP file); a missing or unreadable file gives a blank
// 16 x 16 picture and no error dialog.
wxBitmap LoadToolBitmap(const std::string& path);

// The inserted-pane recipe: created floating and hidden, then docked and shown.
// `beforeInsert` adjusts the info before insertion, `afterInsert` the docked pane.
void InsertDockedPane(wxAuiManager& manager, wxWindow* window, const char* name, const char* caption,
                      const std::function<void(wxAuiPaneInfo&)>& beforeInsert,
                      const std::function<void(wxAuiPaneInfo&)>& afterInsert);

// Shows one of the editor's own frames (the scene saver, the importer, the
// package list) and keeps it above the main frame: the window manager then
// raises it, and every box it shows, together with the main frame. Without
// that, a click on the main frame raised it over a box that still held the
// program, which looked frozen until the box was found.
void ShowOverMainFrame(wxTopLevelWindow* frame);

// A "show" command: the named pane is shown; a pane that does not exist is ignored.
void ShowPane(wxAuiManager& manager, const char* name);

}  // namespace Torvane_Labs
