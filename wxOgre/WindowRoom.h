#pragma once
// A window that GTK would leave where it last was when its layout gives it no
// room: the toolkit passes an empty size on to GTK as no allocation at all, so
// the widget keeps its last one and goes on covering what lies beside it (a
// native window, such as OGRE's or the OpenGL canvas's, over every pane in
// its way).
class wxWindow;

// Takes the window off the screen while its size is empty and puts it back,
// to be drawn again, once it has room. For the window's own DoSetSize, after
// the toolkit's: GTK neither allocates nor reports sizes to a window it does
// not show, so only the toolkit's own sizing sees the room come back. The
// window's shown state (Show, IsShown) stays its owner's: a docking manager
// that shows its panes again brings back no window without room.
void FollowRoom(wxWindow* window);
