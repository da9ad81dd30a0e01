#include "app/CommandLine.h"

#include <malloc.h>

int main(int argc, char** argv) {
    // Large buffers (pictures, label textures, sounds) get mappings of their own, handed back to
    // the system when freed. Left to itself the allocator raises this threshold after the first
    // such free, and a zooming camera then leaves the heap full of raster-sized holes.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    return RunCommandLine(argc, argv);
}
