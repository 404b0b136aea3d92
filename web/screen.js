// Joined to the program's script after Emscripten's SDL layer. That layer reads
// SDL_HWPALETTE on the video mode as a request for 8-bit pixels; the game asks
// for it only as a software surface, so the page's screen keeps the browser's
// own 32-bit pixels, like every other surface there.
var makeSurfaceAsAsked = SDL.makeSurface;
SDL.makeSurface = function(width, height, flags, usePageCanvas) {
  var args = Array.prototype.slice.call(arguments);
  if (usePageCanvas) {
    args[2] = (flags || 0) & ~0x00200000;
  }
  return makeSurfaceAsAsked.apply(SDL, args);
};

// The image loader calls stb_image through a name it puts together when it
// runs; naming the two functions here keeps the optimiser from dropping them.
Module['imageDecoders'] = [Module['_stbi_load'], Module['_stbi_load_from_memory']];

// File handles are numbers into SDL.rwops, 0 standing for none. Freeing the
// last handle also drops that empty first place, after which the next file
// opened got 0 and looked to the program like a failure (the first sound
// effect of a level never loaded). A place that is never freed keeps it.
SDL.rwops[0] = {};
