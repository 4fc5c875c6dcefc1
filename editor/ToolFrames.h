#pragma once
// The docked tool frames of the editor as their common base.
#include "editor/AnimationTechnologyEditorForm.h"
#include "editor/LawMaker.h"
#include "editor/ResourceBrowser.h"

namespace Torvane_Labs {

inline ToolFrame* AsToolFrame(ResourceBrowser* frame) { return frame; }
inline ToolFrame* AsToolFrame(LawMaker* frame) { return frame; }
inline ToolFrame* AsToolFrame(AnimationTechnologyEditorForm* frame) { return frame; }

}  // namespace Torvane_Labs
