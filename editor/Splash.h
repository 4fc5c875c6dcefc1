#pragma once
class wxWindow;

// The product's face: the splash screens with their sounds, shown by start-up
// before the first frame, and the about box of the editor's Help menu.
void ShowEditorSplash();
void ShowGameSplash();
void ShowAboutBox(wxWindow* parent);

// Loads a picture when its file exists and reads; an invalid bitmap
// otherwise, with no error dialog.
class wxBitmap;
wxBitmap LoadBitmapQuietly(const char* path, int type);
