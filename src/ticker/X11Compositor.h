#pragma once

// Whether the desktop composites windows, so that a translucent strip can
// be shown. On X11 a compositing manager owns the _NET_WM_CM_S<screen>
// selection; other platforms (Wayland, offscreen) always can.
bool CompositorRunning();
