#pragma once

namespace tramvelo {

// The application id the desktop entry and the AppStream metainfo are named after.
inline constexpr const char* kAppId = "org.tramvelo.Tramvelo";

// Tells the toolkit who the program is, before the first window exists: its name (the X11
// window class the desktop entry's StartupWMClass names), its version, its desktop entry
// (the Wayland app id and the task bar's grouping) and the window icon. Needs the
// application object.
void applyDesktopIdentity();

} // namespace tramvelo
