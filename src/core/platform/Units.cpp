/*
 * Keeps the process-wide cell sizes in file-local variables and works out the pixel-to-world scale
 * once, when they are set.
 */
#include "core/platform/Units.h"

namespace units {
namespace {
int block = 0;
int tile = 0;
double worldPerPixel = 0.0;
}  // namespace

int blockSize() { return block; }
int tileSize() { return tile; }
double scale() { return worldPerPixel; }
double displayFactor() { return worldPerPixel != 0.0 ? 1.0 / worldPerPixel : 0.0; }

void set(int blockSize, int tileSize)
{
    block = blockSize;
    tile = tileSize;
    // A block size of 32 with a tile size of 16 gives 2.0.
    worldPerPixel = tileSize != 0 ? blockSize * (1.0 / tileSize) : 0.0;
}

}  // namespace units
