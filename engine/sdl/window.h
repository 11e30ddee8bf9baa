// The window: SDL's video started on a real display, the window opened at
// the desktop's scale and fitted to the desktop, the sampling of its
// upscale, and the drawing path made for it.
#pragma once

struct Backend;
struct SDL_Window;

// Opens the window for the engine's states, with the pointer's position and
// presence as they are now. False with b.error set, and nothing left open,
// when it cannot.
bool OpenWindow(Backend& b);
// Closes the window and the drawing path, and stops the video.
void CloseWindow(Backend& b);

// The window's size in pixels, which differs from its size in points where
// the desktop scales (Wayland).
void WindowSizeInPixels(SDL_Window* window, int* width, int* height);

// The window's size for a drawing area on a desktop whose usable part is
// given: the area itself when it fits with room for the window frame,
// otherwise scaled down with its shape kept. An unknown desktop (0) keeps
// the area's size.
void FitWindowToDesktop(int width, int height, int usableWidth, int usableHeight, int* outWidth,
                        int* outHeight);

// The largest whole factor from `factor` down to 2 at which the drawing
// area fits the desktop's usable part with room for the window frame
// (FitWindowToDesktop keeps it as it is), else 1.
int LargestFittingFactor(int width, int height, int factor, int usableWidth, int usableHeight);

// True when a picture of the logical size fills the pixels exactly at a
// whole factor of 2 or more: then every logical pixel is a square of whole
// pixels, and nearest-neighbour sampling enlarges it without blurring edges.
bool WholeUpscale(int logicalWidth, int logicalHeight, int pixelWidth, int pixelHeight);
