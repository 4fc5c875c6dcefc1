#pragma once
// The resource browser's node: a framed picture with a caption.
#include <wx/bitmap.h>
#include <wx/image.h>

#include "workspace/WorkspaceItem.h"

namespace WorkspaceView {

class PreviewNode : public Node {
 public:
  PreviewNode(const wxRect& rect, int inputs, int outputs, const wxString& caption);
  WORKSPACE_DRAWN_KIND

  wxBitmap m_Bitmap;  // invalid when the picture could not be read

 private:
  // The picture at the size last drawn, so a repaint at the same zoom does
  // not rescale it.
  const wxBitmap& ScaledPicture(int side);
  wxImage m_Picture;
  wxBitmap m_Scaled;
  int m_ScaledSide = -1;
};

}  // namespace WorkspaceView
