#include "app/CommandLine.h"

#include <malloc.h>

int main(int argc, char** argv) {
    // Large buffers (pictures, label textures, sounds) get mappings of their own, handed back to
    // the system when freed. Left to itself the allocator raises this threshold after the first
    // such free, and a zooming camera then leaves the heap full of raster-sized holes.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // One heap for every thread: the graphics driver's drawing threads would each keep a heap of
    // their own at its largest (a windowed session settled some 6 MB higher with them).
    mallopt(M_ARENA_MAX, 1);
    return RunCommandLine(argc, argv);
}
