#pragma once

// Display decisions: the mode for scaled full screen, the monitor's shape,
// and the checks the application may make before it opens its window.

// Picks the display mode for scaled full screen: the nearest aspect first
// (preferAspect) or the nearest size first. The outputs stay unchanged when
// the monitor's aspect is unknown or no mode qualifies.
void ChooseFullscreenMode(float logicalWidth, float logicalHeight, float& width, float& height,
                          bool preferAspect);
// Native width / height from the monitor's EDID, else of the largest mode; 0
// when neither is known.
float GetMonitorAspectRatio();
// The largest display mode, the larger value as width.
void GetLargestDisplayMode(int& width, int& height);
bool IsWidescreenMonitor();
bool IsDisplayModeSupported(int width, int height);
bool IsDisplayMode32Supported(int width, int height);

bool IsPortraitScreen();
// Refuses a portrait screen, or one without a 32-bit mode of the size, with
// an error box; true only when the mode exists.
bool CheckDisplayResolution(int width, int height);
void GetWorkAreaSize(int& width, int& height);
void GetFullScreenClientSize(int& width, int& height);
void GetScreenSize(int& width, int& height);
// MMX and SSE support of the processor; false when neither is reported.
bool GetProcessorFeatures(bool& mmx, bool& sse);
// An NT-family system of major version 6 or later.
bool IsVistaOrLater();
