#pragma once
// PNG snapshots: the whole frame (every display layer) rendered at stage size into an offscreen
// target, independent of the window's size and of what is on screen.
#include <string>

#include "platform/render/Geometry.h"
#include "platform/render/Pixmap.h"

namespace plat {

class Renderer;
class LayerStack;

// The frame as the layers draw it now, at the renderer's stage size, over `background`.
Pixmap snapshotFrame(Renderer& renderer, const LayerStack& layers, Color background = Color{0, 0, 0, 1});

// snapshotFrame written as PNG; false (and nothing written) when the frame cannot be rendered or
// the file cannot be written.
bool saveFrameSnapshot(Renderer& renderer, const LayerStack& layers, const std::string& pngPath,
                       Color background = Color{0, 0, 0, 1});

} // namespace plat
