#pragma once

// The reader's window, in a module of its own: the GUI libraries it needs take longer to load
// than the whole start of a hidden reader may last, so only a reader with a window loads them.

// The module's file name without its suffix, and its one entry point.
inline constexpr const char* kReaderWindowModule = "tamrix_window";
inline constexpr const char* kReaderWindowEntry = "VelmorReaderWindowMain";

// Runs the reader with its window until the user ends it; the program's exit code.
using ReaderWindowEntry = int (*)(int* argc, char** argv);
