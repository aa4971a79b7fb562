#include <malloc.h>

#include "ui/Program.h"

int main(int argc, char** argv) {
  // One heap for all the threads, set before the first of them starts. The few threads the game
  // has allocate little once they run, and the heap of a thread's own, which the sound's loading
  // would get, keeps a few hundred kilobytes of slack apart from the main one's for the run.
  mallopt(M_ARENA_MAX, 1);
  return zelkomi::ui::RunGame(argc, argv);
}
