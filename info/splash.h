#pragma once
// The window shown while the program starts.
namespace qv {
void showSplash();
void closeSplash();
}  // namespace qv
