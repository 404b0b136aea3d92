#pragma once

// Process-wide sizes of one layout cell, set once from the game configuration.
// blockSize is the cell edge in world units, tileSize the same edge in screen
// pixels; scale = blockSize / tileSize turns screen pixels into world units.
namespace units {

int blockSize();
int tileSize();
double scale();
// Screen pixels per world unit (tileSize / blockSize); 0 until set.
double displayFactor();

void set(int blockSize, int tileSize);

}  // namespace units
