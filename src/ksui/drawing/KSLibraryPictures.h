#pragma once
// Inside the library: its resource module, whose bitmaps and cursors are drawn
// by code when they are first asked for.
namespace platform {
struct ResourceModule;
}

const platform::ResourceModule& KSLibraryResources();
